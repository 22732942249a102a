/*
 * Carries thumbnails keyed by user id, flattened into a list: request id, pair count, then id and
 * bytes for each pair in turn. fromArgs addresses the elements by index instead of through
 * ArgReader and stops at the first bad pair. Such a failure discards the pairs already read, so
 * the caller gets the null response and not a partial map.
 */
#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

UserThumbnailsResponse::UserThumbnailsResponse()
    : Response(NetworkMessageType::UserThumbnailsResponse)
{ }

UserThumbnailsResponse::UserThumbnailsResponse(
    int requestId, const QMap<qint64, QByteArray>& userThumbnails)
    : Response(NetworkMessageType::UserThumbnailsResponse, requestId, ResponseError())
    , m_userThumbnails(userThumbnails)
{ }

UserThumbnailsResponse::~UserThumbnailsResponse() = default;

ArgList UserThumbnailsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(qint32(m_userThumbnails.size()));
    // QMap iterates in ascending key order, so equal maps give their pairs in the same order.
    for (auto it = m_userThumbnails.cbegin(); it != m_userThumbnails.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendByteArray(it.value());
    }
    return args;
}

UserThumbnailsResponse UserThumbnailsResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint32 count = 0;
    if (!args.getInt32(0, &requestId) || !args.getInt32(1, &count)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserThumbnailsResponse();
    }
    // The count comes off the wire: nothing is reserved from it, and a count beyond the elements
    // fails at the first missing pair.
    QMap<qint64, QByteArray> userThumbnails;
    // The 64-bit index keeps 2 + 2 * i from overflowing when the count is large. Pairs start at
    // element 2: i = 0 reads 2 and 3, i = 1 reads 4 and 5, so two pairs need six elements in all.
    for (qint64 i = 0; i < count; ++i) {
        qint64 userId = 0;
        QByteArray thumbnail;
        if (!args.getInt64(2 + 2 * i, &userId) || !args.getByteArray(3 + 2 * i, &thumbnail)) {
            qCritical() << "Wrong args:" << args.toStringBounded();
            return UserThumbnailsResponse();
        }
        // A repeated user id replaces the earlier thumbnail, leaving fewer entries than the count.
        userThumbnails.insert(userId, thumbnail);
    }
    return UserThumbnailsResponse(requestId, userThumbnails);
}

QString UserThumbnailsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_userThumbnails.count()"), qint64(m_userThumbnails.count()));
    return helper.toString();
}

} // namespace client_server_protocol
