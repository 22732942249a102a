// Feeds arbitrary server bytes through the SMTP reply reader in two chunks: every emitted line
// must be well formed, and an over-long line must stop the reader for good.
#include "email_kit/src/impl/SmtpLineReader.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split
        = bytes.isEmpty() ? 0 : qsizetype(quint8(bytes.at(0))) * bytes.size() / 256;

    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadWrite);
    email_kit_impl::SmtpLineReader reader(&buffer, nullptr);
    int lines = 0;
    int overlong = 0;
    QObject::connect(
        &reader, &email_kit_impl::SmtpLineReader::ready, [&](const email_kit_impl::SmtpLine& line) {
            check(overlong == 0);
            check(line.isValid());
            check(line.code() >= 200 && line.code() <= 599);
            check(line.isLast() || !line.keyword().isEmpty());
            check(!line.keyword().contains(QLatin1Char(' ')));
            ++lines;
        });
    QObject::connect(&reader, &email_kit_impl::SmtpLineReader::overlongLine, [&] { ++overlong; });

    for (const QByteArray& chunk : { bytes.left(split), bytes.mid(split) }) {
        const qint64 readPosition = buffer.pos();
        buffer.seek(stream.size());
        buffer.write(chunk);
        buffer.seek(readPosition);
        emit buffer.readyRead();
        check(overlong <= 1);
        // Without an over-long line nothing more than one line's worth stays unread.
        check(overlong == 1
            || buffer.bytesAvailable() <= email_kit_impl::SmtpLineReader::MaxLineLength);
    }
    check(lines <= bytes.count('\n'));

    const qsizetype end = bytes.indexOf('\n');
    QByteArray first = end < 0 ? bytes : bytes.left(end);
    const email_kit_impl::SmtpLine parsed = email_kit_impl::SmtpLineReader::parseLine(first);
    check(!parsed.isValid() || (parsed.code() >= 200 && parsed.code() <= 599));
    return 0;
}
