/*
 * Carries a nudge for a set of users in one room as request id, room id and user id list. toArgs
 * appends the three in that order and fromArgs reads them back in sequence, so both must change
 * together.
 */
#include "client_server_protocol/src/nudge/SendNudgeRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SendNudgeRequest::SendNudgeRequest()
    : Request(NetworkMessageType::SendNudgeRequest)
    , m_roomId(0)
{ }

SendNudgeRequest::SendNudgeRequest(int requestId, qint64 roomId, const FlatSet<long long>& userIds)
    : Request(NetworkMessageType::SendNudgeRequest, requestId)
    , m_roomId(roomId)
    , m_userIds(userIds)
{ }

ArgList SendNudgeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64List(m_userIds);
    return args;
}

SendNudgeRequest SendNudgeRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    // Each read takes the next argument, so the order of these statements is the wire order.
    // Passing the calls straight to the constructor would leave their order unspecified in C++.
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const QList<qint64> userIds = reader.nextInt64List();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SendNudgeRequest();
    }
    // The wire form is a plain list, while the message stores a FlatSet, hence the explicit
    // conversion once the reads are known to have succeeded.
    return SendNudgeRequest(requestId, roomId, FlatSet<long long>(userIds));
}

QString SendNudgeRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_userIds"), m_userIds);
    return helper.toString();
}

} // namespace client_server_protocol
