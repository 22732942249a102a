// Feeds arbitrary bytes to the message decoder as a TCP worker or the UDP relay would. What
// decodes must be of its type, not null, printable, and must clone and re-encode to itself.
#include "client_server_protocol/src/core/NetworkMessage.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeinfo>

using namespace client_server_protocol;

namespace {

void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) { }

void check(bool condition)
{
    if (!condition) {
        abort();
    }
}

bool isSameClass(const NetworkMessage& first, const NetworkMessage& second)
{
    return typeid(first) == typeid(second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        qInstallMessageHandler(discardMessages);
        return true;
    }();
    (void)installed;

    const QByteArray frame
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::unique_ptr<NetworkMessage> message(NetworkMessage::createFromByteArray(frame));
    if (!message) {
        return 0;
    }
    check(!message->isNull());
    check(message->type() == NetworkMessage::type(frame));
    (void)message->toString();

    const QByteArray encoded = message->toByteArray(false);
    const std::unique_ptr<NetworkMessage> copy(message->clone());
    check(copy != nullptr);
    check(isSameClass(*copy, *message));
    check(copy->toByteArray(false) == encoded);

    // What the system writes, it reads back to the same message.
    for (const bool isCompressionAllowed : { false, true }) {
        const std::unique_ptr<NetworkMessage> reread(
            NetworkMessage::createFromByteArray(message->toByteArray(isCompressionAllowed)));
        check(reread != nullptr);
        check(isSameClass(*reread, *message));
        check(reread->toByteArray(false) == encoded);
    }
    return 0;
}
