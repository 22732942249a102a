/*
 * Asks for an attachment to be moved to a different text message. The argument list holds the
 * request id, the attachment id and the target message id, and fromArgs reads them in that order.
 * The message the attachment belongs to now is not part of the request. A list that cannot be read
 * is logged and gives a default request.
 */
#include "client_server_protocol/src/attachment/move_to_another_text_message/MoveAttachmentToAnotherTextMessageRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

MoveAttachmentToAnotherTextMessageRequest::MoveAttachmentToAnotherTextMessageRequest()
    : Request(NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest)
    , m_attachmentIdToBeMoved(0)
    , m_textMessageIdToMoveInto(0)
{ }

// Both ids are qint64, so the compiler does not notice swapped arguments: to move attachment 5
// into message 9, pass 5 and then 9 after the request id.
MoveAttachmentToAnotherTextMessageRequest::MoveAttachmentToAnotherTextMessageRequest(
    int requestId, qint64 attachmentIdToBeMoved, qint64 textMessageIdToMoveInto)
    : Request(NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest, requestId)
    , m_attachmentIdToBeMoved(attachmentIdToBeMoved)
    , m_textMessageIdToMoveInto(textMessageIdToMoveInto)
{ }

MoveAttachmentToAnotherTextMessageRequest::~MoveAttachmentToAnotherTextMessageRequest() = default;

ArgList MoveAttachmentToAnotherTextMessageRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The same order as in fromArgs. Changing it on one side only would still decode without an
    // error, but with the attachment and the message exchanged.
    args.appendInt64(m_attachmentIdToBeMoved);
    args.appendInt64(m_textMessageIdToMoveInto);
    return args;
}

QString MoveAttachmentToAnotherTextMessageRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_attachmentIdToBeMoved"), m_attachmentIdToBeMoved);
    helper.append(QStringLiteral("m_textMessageIdToMoveInto"), m_textMessageIdToMoveInto);
    return helper.toString();
}

MoveAttachmentToAnotherTextMessageRequest MoveAttachmentToAnotherTextMessageRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 attachmentIdToBeMoved = reader.nextInt64();
    const qint64 textMessageIdToMoveInto = reader.nextInt64();
    // A list that stops before the target id is refused here as a whole, so no move into message 0
    // is made up from it.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return MoveAttachmentToAnotherTextMessageRequest();
    }
    return MoveAttachmentToAnotherTextMessageRequest(
        requestId, attachmentIdToBeMoved, textMessageIdToMoveInto);
}

} // namespace client_server_protocol
