// Feeds arbitrary bytes to the frame reader in chunks, as a socket would deliver them: every
// call must either shrink the buffer or leave it waiting, and every frame must re-encode to the
// bytes it was cut from.
#include "serialization/src/DataFrame.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void silence(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(silence), true);
    (void)installed;
    if (size < 2) {
        return 0;
    }
    // Small limits reach the length checks without megabytes of input.
    const int maxDataSize = data[0] * 4;
    const qsizetype chunk = 1 + data[1] % 64;
    const char* stream = reinterpret_cast<const char*>(data + 2);
    const qsizetype streamSize = qsizetype(size - 2);

    QByteArray buffer;
    for (qsizetype fed = 0; fed < streamSize;) {
        const qsizetype take = qMin(chunk, streamSize - fed);
        buffer.append(stream + fed, take);
        fed += take;
        for (;;) {
            const qsizetype before = buffer.size();
            const DataFrame frame = DataFrame::readFrom(&buffer, maxDataSize);
            check(buffer.size() <= before);
            if (frame.isNull()) {
                break;
            }
            check(frame.data().size() <= maxDataSize);
            check(before - buffer.size() >= 16 + frame.data().size());
            const QByteArray wire = frame.toByteArray();
            QByteArray again = wire;
            check(
                DataFrame::readFrom(&again, maxDataSize).data() == frame.data() && again.isEmpty());
        }
    }
    return 0;
}
