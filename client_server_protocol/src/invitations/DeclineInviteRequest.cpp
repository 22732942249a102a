/*
 * Builds, prints and codes the request to decline an invitation. Its arguments are positional:
 * request id, room id, sender's user id. toArgs writes them in that order and fromArgs looks them
 * up at indexes 0, 1 and 2. The message type is not among them; the constructors fix it.
 */
#include "client_server_protocol/src/invitations/DeclineInviteRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

DeclineInviteRequest::DeclineInviteRequest()
    : Request(NetworkMessageType::DeclineInviteRequest)
    , m_roomId(0)
    , m_senderUserId(0)
{ }

DeclineInviteRequest::DeclineInviteRequest(int requestId, qint64 roomId, qint64 senderUserId)
    : Request(NetworkMessageType::DeclineInviteRequest, requestId)
    , m_roomId(roomId)
    , m_senderUserId(senderUserId)
{ }

DeclineInviteRequest::~DeclineInviteRequest() = default;

ArgList DeclineInviteRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_senderUserId);
    return args;
}

QString DeclineInviteRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_senderUserId"), m_senderUserId);
    return helper.toString();
}

DeclineInviteRequest DeclineInviteRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 senderUserId = 0;
    // The getters run left to right and stop at the first that fails, so one missing or mistyped
    // argument rejects the whole message. The caller then gets a default request with both ids 0,
    // not a partly filled one.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getInt64(2, &senderUserId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return DeclineInviteRequest();
    }
    return DeclineInviteRequest(requestId, roomId, senderUserId);
}

} // namespace client_server_protocol
