// Feeds arbitrary bytes to the message-frame reader as a TCP worker or the UDP relay would, and
// checks that what decodes writes back to a frame that decodes to the same body.
#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "serialization/src/ArgList.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

using namespace client_server_protocol;

namespace {

void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) { }

void check(bool condition)
{
    if (!condition) {
        abort();
    }
}

// Decodes the arguments as one concrete message, then writes it with and without compression
// allowed; both frames must read back to the same type and arguments. Arguments that do not make
// up a valid message give a null one, which is skipped.
template <typename Message> void roundTrip(const ArgList& args)
{
    const Message message = Message::fromArgs(args);
    if (message.isNull()) {
        return;
    }
    (void)message.toString();
    for (const bool isCompressionAllowed : { false, true }) {
        const QByteArray frame = message.toByteArray(isCompressionAllowed);
        NetworkMessageType type;
        ArgList reread;
        check(NetworkMessageFrame::read(frame, &type, &reread));
        check(type == message.type());
        // The comparison is with the message's own arguments, not with those of the input, so an
        // input that the message would write differently still passes.
        check(reread.data() == message.toArgs().data());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The initializer of a function-local static runs once, so the handler is installed on the
    // first input only.
    static const bool installed = [] {
        qInstallMessageHandler(discardMessages);
        return true;
    }();
    (void)installed;

    // fromRawData does not copy, so the frame is valid only while the fuzzer's buffer is, that is,
    // during this call.
    const QByteArray frame
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // The type is peeked before the full read, and the two must agree for a frame that reads
    // successfully.
    const NetworkMessageType peeked = NetworkMessage::type(frame);
    NetworkMessageType type;
    ArgList args;
    if (!NetworkMessageFrame::read(frame, &type, &args)) {
        return 0;
    }
    check(type == peeked);
    check(type != NetworkMessageType::Unknown);
    // The mark of a compressed frame must not come out of a successful read as the message type.
    check(type != NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);
    (void)args.toString();
    QByteArray errorBytes;
    // Argument 1 is tried as bytes whatever the message type; if it reads, decoding and printing
    // it as an error must merely not crash.
    if (args.getByteArray(1, &errorBytes)) {
        (void)ResponseError::fromByteArray(errorBytes).toString();
    }
    // Only these three types are round-tripped; the others end with the checks above. Covering
    // another type takes its include and a case here.
    switch (type.value()) {
    case NetworkMessageType::DataSyncRequiredEvent:
        roundTrip<DataSyncRequiredEvent>(args);
        break;
    case NetworkMessageType::ServerErrorEvent:
        roundTrip<ServerErrorEvent>(args);
        break;
    case NetworkMessageType::UdpCryptKeyChangedEvent:
        roundTrip<UdpCryptKeyChangedEvent>(args);
        break;
    default:
        break;
    }
    return 0;
}
