/*
 * Converts a request for one user's picture to and from a flat list of three elements: request id,
 * user id and a last-modified time. toArgs and fromArgs agree by position alone, so a change to
 * one needs the same change in the other.
 */
#include "client_server_protocol/src/user_picture/UserPictureRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserPictureRequest::UserPictureRequest()
    : Request(NetworkMessageType::UserPictureRequest)
{ }

UserPictureRequest::UserPictureRequest(
    int requestId, qint64 userId, qint64 userPictureLastModifiedUtcMillis)
    : Request(NetworkMessageType::UserPictureRequest, requestId)
    , m_userId(userId)
    , m_userPictureLastModifiedUtcMillis(userPictureLastModifiedUtcMillis)
{ }

UserPictureRequest::~UserPictureRequest() = default;

ArgList UserPictureRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // This element and the next are both 64-bit integers, so swapping them on one side would still
    // decode, with id and time exchanged.
    args.appendInt64(m_userId);
    args.appendInt64(m_userPictureLastModifiedUtcMillis);
    return args;
}

UserPictureRequest UserPictureRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    // Each value is read in its own statement because the reader moves forward with every call.
    // C++ does not fix the evaluation order of constructor arguments, so nesting the reads in the
    // final return could mix them up.
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    const qint64 userPictureLastModifiedUtcMillis = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserPictureRequest();
    }
    return UserPictureRequest(requestId, userId, userPictureLastModifiedUtcMillis);
}

QString UserPictureRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(
        QStringLiteral("m_userPictureLastModifiedUtcMillis"), m_userPictureLastModifiedUtcMillis);
    return helper.toString();
}

} // namespace client_server_protocol
