// Feeds arbitrary server bytes to the LDAP decoders: the receive buffer is cut into frames in two
// chunks as the client does, every frame is decoded, and every BER list is read at every index
// with every reader, nested lists included.
#include "ldap/src/Asn1ArgList.h"
#include "ldap/src/impl/LDAPFrame.h"
#include "ldap/src/impl/LDAPMessage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

void readAll(const Asn1ArgList& list, int depth)
{
    QByteArray whole;
    for (qint64 i = 0; i < list.size(); ++i) {
        QByteArray raw;
        check(list.getByteArray(i, true, &raw));
        whole += raw;
        bool flag = false;
        int number = 0;
        QString text;
        QByteArray bytes;
        list.getBool(i, &flag);
        list.getInteger(i, &number);
        list.getEnumerated(i, &number);
        list.getOctetString(i, &text);
        list.getOctetString(i, &bytes);
        list.getByteArray(i, false, &bytes);
        for (int n : { 0, 3, 7 }) {
            list.getSimpleChoice(i, n, &number);
            list.getSimpleChoice(i, n, &text);
        }
        if (depth < 8) {
            Asn1ArgList nested;
            if (list.getSequence(i, &nested) || list.getSet(i, &nested)
                || list.getSequenceChoice(i, 0, &nested) || list.getSequenceChoice(i, 3, &nested)) {
                readAll(nested, depth + 1);
            }
        }
    }
    // The elements are the list's bytes, back to back, with nothing left over.
    check(whole == list.toByteArray());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QtMessageHandler installed = qInstallMessageHandler(quiet);
    (void)installed;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    Asn1ArgList list;
    if (Asn1ArgList::fromByteArray(bytes, &list)) {
        readAll(list, 0);
    }

    const qsizetype split
        = bytes.isEmpty() ? 0 : qsizetype(quint8(bytes.at(0))) * bytes.size() / 256;
    QByteArray buffer;
    for (const QByteArray& chunk : { bytes.left(split), bytes.mid(split) }) {
        buffer += chunk;
        for (;;) {
            const qsizetype before = buffer.size();
            ldap_impl::LDAPFrame frame;
            const auto cut = ldap_impl::LDAPFrame::cut(&buffer, &frame, 4096);
            if (cut != ldap_impl::LDAPFrame::CutResult::Cut) {
                check(frame.isNull());
                check(buffer.size() <= before);
                break;
            }
            check(!frame.isNull());
            check(buffer.size() < before);
            const std::unique_ptr<ldap_impl::LDAPMessage> message(
                ldap_impl::LDAPMessage::createFromByteArray(frame.contents()));
            if (message && !message->isNull()) {
                check(message->type() >= 0 && message->type() <= 15);
            }
        }
    }
    return 0;
}
