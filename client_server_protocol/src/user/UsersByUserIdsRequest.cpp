/*
 * Converts a request for a set of users, named by their ids, to and from its argument list.
 * toArgs() writes the request id and then the user ids, and fromArgs() must read them back in that
 * order, because the elements are told apart by position. A failed read ends in the
 * default-constructed message.
 */
#include "client_server_protocol/src/user/UsersByUserIdsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UsersByUserIdsRequest::UsersByUserIdsRequest()
    : Request(NetworkMessageType::UsersByUserIdsRequest)
{ }

UsersByUserIdsRequest::UsersByUserIdsRequest(int requestId, const FlatSet<qint64>& userIds)
    : Request(NetworkMessageType::UsersByUserIdsRequest, requestId)
    , m_userIds(userIds)
{ }

UsersByUserIdsRequest::~UsersByUserIdsRequest() = default;

ArgList UsersByUserIdsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64List(m_userIds);
    return args;
}

UsersByUserIdsRequest UsersByUserIdsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Goes through a plain list because that is the form on the wire. The set is built before the
    // error check, but is dropped if a read failed.
    const FlatSet<qint64> userIds = FlatSet<qint64>(reader.nextInt64List());
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UsersByUserIdsRequest();
    }
    return UsersByUserIdsRequest(requestId, userIds);
}

QString UsersByUserIdsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userIds"), m_userIds);
    return helper.toString();
}

} // namespace client_server_protocol
