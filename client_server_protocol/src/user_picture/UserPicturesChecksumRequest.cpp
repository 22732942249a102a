/*
 * Converts a request whose sole content is its request id to and from a list of one element; the
 * message type goes to the base class and not into the list.
 */
#include "client_server_protocol/src/user_picture/UserPicturesChecksumRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Built without a request id; fromArgs returns it when the id cannot be read.
UserPicturesChecksumRequest::UserPicturesChecksumRequest()
    : Request(NetworkMessageType::UserPicturesChecksumRequest)
{ }

UserPicturesChecksumRequest::UserPicturesChecksumRequest(int requestId)
    : Request(NetworkMessageType::UserPicturesChecksumRequest, requestId)
{ }

UserPicturesChecksumRequest::~UserPicturesChecksumRequest() = default;

ArgList UserPicturesChecksumRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

UserPicturesChecksumRequest UserPicturesChecksumRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Has to come before requestId is used: a failed read is reported by the reader, not by the
    // value it returned.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserPicturesChecksumRequest();
    }
    return UserPicturesChecksumRequest(requestId);
}

QString UserPicturesChecksumRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
