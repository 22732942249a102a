// The message factory: decoding a received frame into its concrete class, copying any message
// for another thread, and the typed error response of a denied request. All three are driven by
// the one registry list, expanded here into tables indexed directly by type number.
#include "client_server_protocol/src/core/NetworkMessage.h"

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "client_server_protocol/src/impl/ErrorResponseTypeList.h"
#include "client_server_protocol/src/impl/NetworkMessageTypeList.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

#include <array>
#include <memory>
#include <type_traits>
#include <utility>

namespace client_server_protocol {

namespace {

// Type numbers run from 0 to the largest one of the registry; every number without a class has
// an empty row.
constexpr int largestTypeNumber()
{
    int largest = 0;
#define CSP_LARGEST(number, ClassName) largest = number > largest ? number : largest;
    CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_LARGEST)
#undef CSP_LARGEST
    return largest;
}

constexpr int kRowCount = largestTypeNumber() + 1;

using DecodeFunction = NetworkMessage* (*)(const ArgList& args);
using CloneFunction = NetworkMessage* (*)(const NetworkMessage& message);
using ErrorResponseFunction = Response* (*)(int requestId, const ResponseError& error);

struct MessageClassRow
{
    const char* className = nullptr;
    DecodeFunction decode = nullptr;
    CloneFunction clone = nullptr;
};

template <typename Message> NetworkMessage* decodeAs(const ArgList& args, const char* className)
{
    // Built in place: the classes declare their destructors, so they have no implicit move and
    // a named temporary would be copied field by field.
    std::unique_ptr<Message> message(new Message(Message::fromArgs(args)));
    if (message->isNull()) {
        qCritical() << "Cannot create" << className << "from QByteArray";
        return nullptr;
    }
    return message.release();
}

template <typename Message> NetworkMessage* cloneAs(const NetworkMessage& message)
{
    // The stored type always names the object's own class, so the downcast is exact.
    return new Message(static_cast<const Message&>(message));
}

template <typename ResponseClass>
Response* errorResponseAs(int requestId, const ResponseError& error)
{
    return new ResponseClass(requestId, error);
}

// An error-only response names itself in its text form by the type table's name of the type it
// is made with, so that type must be the one that bears the class's name.
template <typename Message> constexpr bool isOfItsOwnType(NetworkMessageType::Value namedType)
{
    if constexpr (std::is_base_of_v<ErrorOnlyResponseBase, Message>) {
        return Message::MessageType == namedType;
    } else {
        return true;
    }
}

// Each class is checked against the type table at compile time: its number must be the one
// that the type table gives its name (true by construction while the registry is the type table
// itself, and kept for a registry that ever leaves a type out), no number may be listed twice,
// and an error-only response must be made with the type of its own name.
#define CSP_CHECK_ROW(number, ClassName)                                                           \
    static_assert(number == NetworkMessageType::ClassName, #ClassName " has the wrong number");    \
    static_assert(isOfItsOwnType<ClassName>(NetworkMessageType::ClassName),                        \
        #ClassName " is made with the type of another name");
CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_CHECK_ROW)
#undef CSP_CHECK_ROW

#define CSP_DECODER(number, ClassName)                                                             \
    NetworkMessage* decode##ClassName(const ArgList& args)                                         \
    {                                                                                              \
        return decodeAs<ClassName>(args, #ClassName);                                              \
    }
CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_DECODER)
#undef CSP_DECODER

constexpr std::array<MessageClassRow, kRowCount> makeMessageClassRows()
{
    std::array<MessageClassRow, kRowCount> rows {};
#define CSP_ROW(number, ClassName)                                                                 \
    if (rows[number].className != nullptr) {                                                       \
        throw "duplicate type number";                                                             \
    }                                                                                              \
    rows[number] = MessageClassRow { #ClassName, &decode##ClassName, &cloneAs<ClassName> };
    CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_ROW)
#undef CSP_ROW
    return rows;
}

constexpr std::array<MessageClassRow, kRowCount> kMessageClassRows = makeMessageClassRows();

constexpr std::array<ErrorResponseFunction, kRowCount> makeErrorResponseRows()
{
    std::array<ErrorResponseFunction, kRowCount> rows {};
    // A request listed twice would lose its first response without a word: refused at compile
    // time. The list's length is pinned by the tests' own list, not here.
#define CSP_ERROR_ROW(RequestClass, ResponseClass)                                                 \
    if (rows[NetworkMessageType::RequestClass] != nullptr) {                                       \
        throw "a request is listed twice among the error responses";                               \
    }                                                                                              \
    rows[NetworkMessageType::RequestClass] = &errorResponseAs<ResponseClass>;
    CLIENT_SERVER_PROTOCOL_ERROR_RESPONSES(CSP_ERROR_ROW)
#undef CSP_ERROR_ROW
    return rows;
}

constexpr std::array<ErrorResponseFunction, kRowCount> kErrorResponseRows = makeErrorResponseRows();

const MessageClassRow* findRow(int typeValue)
{
    if (typeValue < 0 || typeValue >= kRowCount || kMessageClassRows[typeValue].decode == nullptr) {
        return nullptr;
    }
    return &kMessageClassRows[typeValue];
}

} // namespace

NetworkMessage* NetworkMessage::createFromByteArray(const QByteArray& serializedNetworkMessage)
{
    return createFromByteArray(QByteArray(serializedNetworkMessage));
}

NetworkMessage* NetworkMessage::createFromByteArray(QByteArray&& serializedNetworkMessage)
{
    return createFromByteArray(
        std::move(serializedNetworkMessage), NetworkMessageFrame::kMaxUncompressedArgsDataSize);
}

NetworkMessage* NetworkMessage::createFromByteArray(
    QByteArray&& serializedNetworkMessage, qint64 maxUncompressedArgsDataSize)
{
    // The frame reader logs every refusal of the head and the body itself.
    NetworkMessageType type;
    ArgList args;
    if (!NetworkMessageFrame::read(
            std::move(serializedNetworkMessage), &type, &args, maxUncompressedArgsDataSize)) {
        return nullptr;
    }
    const int typeValue = type.value();
    const MessageClassRow* row = findRow(typeValue);
    if (row == nullptr) {
        qCritical() << "Unhandled case:" << QString::number(typeValue);
        return nullptr;
    }
    return row->decode(args);
}

NetworkMessage* NetworkMessage::clone() const
{
    // The stored type is a signed 16-bit number in the log: 0xFFFF is written as -1.
    const int typeValue = qint16(m_networkMessageType.value());
    if (typeValue == NetworkMessageType::Unknown) {
        qCritical() << "Unknown is unexpected";
        return nullptr;
    }
    if (typeValue == NetworkMessageType::NetworkMessageWithCompressedArgsDataMark) {
        qCritical() << "NetworkMessageWithCompressedArgsDataMark is unexpected";
        return nullptr;
    }
    const MessageClassRow* row = findRow(typeValue);
    if (row == nullptr) {
        qCritical() << "Unhandled case:" << QString::number(typeValue);
        return nullptr;
    }
    return row->clone(*this);
}

QSharedPointer<Response> NetworkMessage::createErrorResponse(
    const Request& request, const ResponseError& error)
{
    const int typeValue = request.type().value();
    if (typeValue < 0 || typeValue >= kRowCount || kErrorResponseRows[typeValue] == nullptr) {
        return QSharedPointer<Response>();
    }
    return QSharedPointer<Response>(kErrorResponseRows[typeValue](request.requestId(), error));
}

} // namespace client_server_protocol
