/*
 * Carries an attachment id and the state the attachment should take, with the state sent as one
 * signed byte. toArgs() narrows the state's number, and fromArgs() passes the received number to
 * AttachmentState::fromInt() to get a state again. A list that cannot be read becomes a
 * default-constructed request.
 */
#include "client_server_protocol/src/attachment/update/UpdateAttachmentStateRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Initial only fills the field. A failed decode also ends here, so the state alone does not tell
// such a request from one that really asks for Initial.
UpdateAttachmentStateRequest::UpdateAttachmentStateRequest()
    : Request(NetworkMessageType::UpdateAttachmentStateRequest)
    , m_attachmentId(0)
    , m_attachmentState(AttachmentState::Initial)
{ }

UpdateAttachmentStateRequest::UpdateAttachmentStateRequest(
    int requestId, qint64 attachmentId, const AttachmentState& attachmentState)
    : Request(NetworkMessageType::UpdateAttachmentStateRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_attachmentState(attachmentState)
{ }

UpdateAttachmentStateRequest::~UpdateAttachmentStateRequest() = default;

ArgList UpdateAttachmentStateRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    // State numbers have to stay within -128 to 127: 5 arrives as 5, but 200 would wrap to -56.
    args.appendInt8(static_cast<qint8>(m_attachmentState.value()));
    return args;
}

QString UpdateAttachmentStateRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_attachmentState.name()"), m_attachmentState.name());
    return helper.toString();
}

UpdateAttachmentStateRequest UpdateAttachmentStateRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 attachmentId = reader.nextInt64();
    const qint8 attachmentStateValue = reader.nextInt8();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UpdateAttachmentStateRequest();
    }
    // Converted only after the error check, so a value from a failed read does not reach
    // fromInt().
    const AttachmentState attachmentState = AttachmentState::fromInt(attachmentStateValue);
    return UpdateAttachmentStateRequest(requestId, attachmentId, attachmentState);
}

} // namespace client_server_protocol
