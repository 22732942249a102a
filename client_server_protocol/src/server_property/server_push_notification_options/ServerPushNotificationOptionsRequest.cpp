/*
 * Builds, encodes and decodes the request for the push notification options, whose only content is
 * the request ID. toArgs() writes a one-element list and fromArgs() reads it back; a list that
 * does not decode is logged and yields the default-constructed request, so the caller gets a
 * message either way.
 */
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ServerPushNotificationOptionsRequest::ServerPushNotificationOptionsRequest()
    : Request(NetworkMessageType::ServerPushNotificationOptionsRequest)
{ }

ServerPushNotificationOptionsRequest::ServerPushNotificationOptionsRequest(int requestId)
    : Request(NetworkMessageType::ServerPushNotificationOptionsRequest, requestId)
{ }

ServerPushNotificationOptionsRequest::~ServerPushNotificationOptionsRequest() = default;

ArgList ServerPushNotificationOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

ServerPushNotificationOptionsRequest ServerPushNotificationOptionsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Read failures are collected in the reader, so the ID counts only once this check has passed.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ServerPushNotificationOptionsRequest();
    }
    return ServerPushNotificationOptionsRequest(requestId);
}

QString ServerPushNotificationOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The key text matters: TestPushNotificationRequest avoids "m_isNull" so that its null form
    // still prints all entries.
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
