/*
 * Carries the set of user ids whose thumbnails are wanted, sent as the request id followed by one
 * list element. The ids travel as a single argument, so no separate count is written, unlike in
 * UserThumbnailsResponse.
 */
#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserThumbnailsRequest::UserThumbnailsRequest()
    : Request(NetworkMessageType::UserThumbnailsRequest)
{ }

UserThumbnailsRequest::UserThumbnailsRequest(int requestId, const FlatSet<qint64>& userIds)
    : Request(NetworkMessageType::UserThumbnailsRequest, requestId)
    , m_userIds(userIds)
{ }

UserThumbnailsRequest::~UserThumbnailsRequest() = default;

ArgList UserThumbnailsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64List(m_userIds);
    return args;
}

UserThumbnailsRequest UserThumbnailsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // The conversion runs before the error check, so it also receives whatever a failed read
    // returns; the set is dropped in that case.
    const FlatSet<qint64> userIds = FlatSet<qint64>(reader.nextInt64List());
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserThumbnailsRequest();
    }
    return UserThumbnailsRequest(requestId, userIds);
}

QString UserThumbnailsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // Just the size is logged, which keeps the line short however many ids are requested.
    helper.append(QStringLiteral("m_userIds.size()"), qint64(m_userIds.size()));
    return helper.toString();
}

} // namespace client_server_protocol
