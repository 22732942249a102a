/*
 * Carries the notification options as one nested byte array behind the request id. The options
 * class defines what is inside that array, so this message keeps its two-value layout when the
 * options gain a field. Decoding therefore has two stages: the outer list is checked here, and the
 * inner bytes are left to UserPushNotificationOptions.
 */
#include "client_server_protocol/src/push_notifications/SetUserPushNotificationOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserPushNotificationOptionsRequest::SetUserPushNotificationOptionsRequest()
    : Request(NetworkMessageType::SetUserPushNotificationOptionsRequest)
{ }

SetUserPushNotificationOptionsRequest::SetUserPushNotificationOptionsRequest(
    int requestId, const UserPushNotificationOptions& userPushNotificationOptions)
    : Request(NetworkMessageType::SetUserPushNotificationOptionsRequest, requestId)
    , m_userPushNotificationOptions(userPushNotificationOptions)
{ }

ArgList SetUserPushNotificationOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_userPushNotificationOptions.toByteArray());
    return args;
}

SetUserPushNotificationOptionsRequest SetUserPushNotificationOptionsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedOptions = reader.nextByteArray();
    // Covers the outer list alone: a missing or wrongly typed value ends here, while an array with
    // unreadable content passes.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetUserPushNotificationOptionsRequest();
    }
    // The request id is kept even if the bytes give default options, so the sender can still get a
    // reply to its own request.
    return SetUserPushNotificationOptionsRequest(
        requestId, UserPushNotificationOptions::fromByteArray(serializedOptions));
}

QString SetUserPushNotificationOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userPushNotificationOptions.toString()"),
        m_userPushNotificationOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
