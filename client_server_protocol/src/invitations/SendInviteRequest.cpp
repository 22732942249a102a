/*
 * Packs an invite request as request id, room id and recipient user id, and unpacks it by the same
 * positions. The request id is held by the base class, so toArgs and toString fetch it through
 * requestId(), while the other two are fields of this class.
 */
#include "client_server_protocol/src/invitations/SendInviteRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SendInviteRequest::SendInviteRequest()
    : Request(NetworkMessageType::SendInviteRequest)
    , m_roomId(0)
    , m_recipientUserId(0)
{ }

// Room and recipient are both qint64, so swapping them at a call site still compiles.
SendInviteRequest::SendInviteRequest(int requestId, qint64 roomId, qint64 recipientUserId)
    : Request(NetworkMessageType::SendInviteRequest, requestId)
    , m_roomId(roomId)
    , m_recipientUserId(recipientUserId)
{ }

SendInviteRequest::~SendInviteRequest() = default;

ArgList SendInviteRequest::toArgs() const
{
    ArgList args;
    // The request id is written as 32 bits and the other two as 64, and fromArgs reads the same
    // widths. Request 7 for room 12 and recipient 34 becomes the list 7, 12, 34.
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_recipientUserId);
    return args;
}

QString SendInviteRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_recipientUserId"), m_recipientUserId);
    return helper.toString();
}

SendInviteRequest SendInviteRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 recipientUserId = 0;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
        || !args.getInt64(2, &recipientUserId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SendInviteRequest();
    }
    return SendInviteRequest(requestId, roomId, recipientUserId);
}

} // namespace client_server_protocol
