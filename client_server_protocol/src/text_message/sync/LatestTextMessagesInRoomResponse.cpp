/*
 * Carries messages of one room and their attachments as five positional arguments. The order is
 * request id, room id, packed messages, an empty placeholder and packed attachments. fromArgs()
 * works in two stages: it takes the byte arrays from the list, then has the message and attachment
 * serializers unpack them. Failure at either stage is logged and gives a default response, so no
 * caller receives messages without the attachments that were sent with them.
 */
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomResponse.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>
#include <limits>

using client_server_protocol_impl::TextMessageSerializer;

using client_server_protocol_impl::AttachmentSerializer;

namespace client_server_protocol {

LatestTextMessagesInRoomResponse::LatestTextMessagesInRoomResponse()
    : Response(NetworkMessageType::LatestTextMessagesInRoomResponse)
    , m_roomId(0)
{ }

// There is no parameter for an error; the base gets a default ResponseError, and the argument list
// has no element for one.
LatestTextMessagesInRoomResponse::LatestTextMessagesInRoomResponse(int requestId, qint64 roomId,
    const TextMessageSet& textMessages, const AttachmentSet& attachments)
    : Response(NetworkMessageType::LatestTextMessagesInRoomResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_textMessages(textMessages)
    , m_attachments(attachments)
{ }

LatestTextMessagesInRoomResponse::~LatestTextMessagesInRoomResponse() = default;

ArgList LatestTextMessagesInRoomResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendByteArray(TextMessageSerializer::toByteArray(
        m_textMessages, std::numeric_limits<int>::max(), nullptr));
    // An always empty element that clients skip; the attachments follow it.
    args.appendByteArray(QByteArray());
    // Lands at index 4 because of the placeholder before it. Without that element the attachments
    // would move to index 3 and fromArgs() would fail to find them.
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachments));
    return args;
}

QString LatestTextMessagesInRoomResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_textMessages.size()"), m_textMessages.size());
    helper.append(QStringLiteral("m_attachments.size()"), m_attachments.attachments().size());
    return helper.toString();
}

LatestTextMessagesInRoomResponse LatestTextMessagesInRoomResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    QByteArray serializedTextMessages;
    QByteArray serializedAttachments;
    // The indexes go from 2 to 4 on purpose: index 3 is the placeholder and is not read, so its
    // content has no effect on decoding.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getByteArray(2, &serializedTextMessages)
        || !args.getByteArray(4, &serializedAttachments)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return LatestTextMessagesInRoomResponse();
    }
    TextMessageSet textMessages;
    AttachmentSet attachments;
    // Attachments are unpacked only after the messages were read successfully. Both results stay
    // in locals until then, so a failure in the second step also drops the messages already read.
    if (!TextMessageSerializer::fromByteArray(serializedTextMessages, &textMessages)
        || !AttachmentSerializer::fromByteArray(serializedAttachments, &attachments)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return LatestTextMessagesInRoomResponse();
    }
    return LatestTextMessagesInRoomResponse(requestId, roomId, textMessages, attachments);
}

} // namespace client_server_protocol
