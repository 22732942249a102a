/*
 * Codes the request for presence statuses, made of a request id and a set of user ids. toArgs
 * writes both elements, even when the set is empty, while fromArgs also accepts a list that ends
 * after the id.
 */
#include "client_server_protocol/src/presence_status/PresenceStatusesRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

PresenceStatusesRequest::PresenceStatusesRequest()
    : Request(NetworkMessageType::PresenceStatusesRequest)
{ }

PresenceStatusesRequest::PresenceStatusesRequest(int requestId, const FlatSet<long long>& userIds)
    : Request(NetworkMessageType::PresenceStatusesRequest, requestId)
    , m_userIds(userIds)
{ }

ArgList PresenceStatusesRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64List(m_userIds);
    return args;
}

PresenceStatusesRequest PresenceStatusesRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    QList<qint64> userIds;
    // Without this test a missing id list would count as a read error. A list with just 5 gives
    // request 5 with no user ids, the same as 5 followed by an empty list.
    if (reader.hasNext())
        userIds = reader.nextInt64List();
    // An id list that is present but cannot be read still makes the whole request null.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return PresenceStatusesRequest();
    }
    return PresenceStatusesRequest(requestId, FlatSet<long long>(userIds));
}

QString PresenceStatusesRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userIds"), m_userIds);
    return helper.toString();
}

} // namespace client_server_protocol
