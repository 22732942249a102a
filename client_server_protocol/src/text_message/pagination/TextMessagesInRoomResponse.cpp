/*
 * Carries a page of messages with their attachments and comment counts, as six positional
 * arguments. The three collections are each packed into a byte array of their own and nested in
 * the outer list: the message and attachment serializers handle two of them, the static
 * toByteArray() and fromByteArray() the third. fromArgs() first reads the outer elements and then
 * unpacks the collections one by one. It builds the response only when every step has succeeded;
 * otherwise it logs the arguments and returns a default response.
 */
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomResponse.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>
#include <limits>

using client_server_protocol_impl::TextMessageSerializer;

using client_server_protocol_impl::AttachmentSerializer;

namespace client_server_protocol {

TextMessagesInRoomResponse::TextMessagesInRoomResponse()
    : Response(NetworkMessageType::TextMessagesInRoomResponse)
    , m_roomId(0)
    , m_parentMessageId(0)
{ }

// Takes no error: the base gets a default ResponseError, and toArgs() writes no error element, so
// this layout cannot transport one.
TextMessagesInRoomResponse::TextMessagesInRoomResponse(int requestId, qint64 roomId,
    qint64 parentMessageId, const TextMessageSet& textMessages, const AttachmentSet& attachments,
    const QMap<qint64, qint32>& commentCountByMessageId)
    : Response(NetworkMessageType::TextMessagesInRoomResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_parentMessageId(parentMessageId)
    , m_textMessages(textMessages)
    , m_attachments(attachments)
    , m_commentCountByMessageId(commentCountByMessageId)
{ }

TextMessagesInRoomResponse::~TextMessagesInRoomResponse() = default;

QByteArray TextMessagesInRoomResponse::toByteArray(
    const QMap<qint64, qint32>& commentCountByMessageId)
{
    ArgList args;
    // The leading count tells the reader how many pairs follow. With the entries 7 -> 2 and 9 -> 5
    // the elements are 2, 7, 2, 9, 5.
    args.appendInt32(static_cast<qint32>(commentCountByMessageId.size()));
    // QMap iterates in ascending key order, so equal maps give the same sequence of elements.
    for (auto it = commentCountByMessageId.cbegin(); it != commentCountByMessageId.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendInt32(it.value());
    }
    return args.data();
}

bool TextMessagesInRoomResponse::fromByteArray(
    const QByteArray& bytes, QMap<qint64, qint32>* commentCountByMessageId)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args))
        return false;
    qint32 count = 0;
    // A negative count is refused here; otherwise the loop would not run at all and the bytes
    // would pass as an empty map. A count of 0 is valid and leaves the map as it was.
    if (!args.getInt32(0, &count) || count < 0)
        return false;
    // The 64-bit index keeps 2 * i + 2 from overflowing for large counts, as it can exceed the
    // 32-bit range. A count larger than the actual data ends the loop at the first missing
    // element.
    for (qint64 i = 0; i < count; ++i) {
        qint64 textMessageId = 0;
        qint32 commentCount = 0;
        // Index 0 holds the count, so pair i starts at 2 * i + 1. For i = 1 that is index 3 for
        // the id and 4 for its count, the 9 and 5 of the list 2, 7, 2, 9, 5.
        if (!args.getInt64(2 * i + 1, &textMessageId) || !args.getInt32(2 * i + 2, &commentCount))
            return false;
        // The map is not cleared first, so earlier entries stay, and a repeated id keeps the count
        // read last.
        commentCountByMessageId->insert(textMessageId, commentCount);
    }
    return true;
}

ArgList TextMessagesInRoomResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_parentMessageId);
    args.appendByteArray(TextMessageSerializer::toByteArray(
        m_textMessages, std::numeric_limits<int>::max(), nullptr));
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachments));
    args.appendByteArray(toByteArray(m_commentCountByMessageId));
    return args;
}

QString TextMessagesInRoomResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_parentMessageId"), m_parentMessageId);
    helper.append(QStringLiteral("m_textMessages.size()"), m_textMessages.size());
    // Collections appear in the text by size only, which keeps it short however large the page is.
    helper.append(QStringLiteral("m_attachments.size()"), m_attachments.attachments().size());
    helper.append(
        QStringLiteral("m_commentCountByMessageId.size()"), m_commentCountByMessageId.size());
    return helper.toString();
}

TextMessagesInRoomResponse TextMessagesInRoomResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 parentMessageId = 0;
    QByteArray textMessagesValue;
    QByteArray attachmentsValue;
    QByteArray commentCountByMessageIdValue;
    // This checks just the outer list; whether the three byte arrays hold readable content is
    // found out below.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getInt64(2, &parentMessageId) || !args.getByteArray(3, &textMessagesValue)
        || !args.getByteArray(4, &attachmentsValue)
        || !args.getByteArray(5, &commentCountByMessageIdValue)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagesInRoomResponse();
    }
    TextMessageSet textMessages;
    if (!TextMessageSerializer::fromByteArray(textMessagesValue, &textMessages)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagesInRoomResponse();
    }
    AttachmentSet attachments;
    if (!AttachmentSerializer::fromByteArray(attachmentsValue, &attachments)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagesInRoomResponse();
    }
    QMap<qint64, qint32> commentCountByMessageId;
    // A partly filled map does no harm here, because this local is discarded on failure.
    if (!fromByteArray(commentCountByMessageIdValue, &commentCountByMessageId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagesInRoomResponse();
    }
    return TextMessagesInRoomResponse(
        requestId, roomId, parentMessageId, textMessages, attachments, commentCountByMessageId);
}

} // namespace client_server_protocol
