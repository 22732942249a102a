/*
 * Sends new push notification options as a two-element list, the request ID followed by the
 * options packed into one byte array. On the receiving side fromArgs() takes the elements in the
 * same order, checks the reader once for both, then unpacks the options. The matching response is
 * declared next to this class in the header and needs no code here.
 */
#include "client_server_protocol/src/server_property/server_push_notification_options/SetServerPushNotificationOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetServerPushNotificationOptionsRequest::SetServerPushNotificationOptionsRequest()
    : Request(NetworkMessageType::SetServerPushNotificationOptionsRequest)
{ }

SetServerPushNotificationOptionsRequest::SetServerPushNotificationOptionsRequest(
    int requestId, const ServerPushNotificationOptions& serverPushNotificationOptions)
    : Request(NetworkMessageType::SetServerPushNotificationOptionsRequest, requestId)
    , m_serverPushNotificationOptions(serverPushNotificationOptions)
{ }

SetServerPushNotificationOptionsRequest::~SetServerPushNotificationOptionsRequest() = default;

ArgList SetServerPushNotificationOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_serverPushNotificationOptions.toByteArray());
    return args;
}

SetServerPushNotificationOptionsRequest SetServerPushNotificationOptionsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serverPushNotificationOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        // Masks element 1, the options, because they can hold a private key; element 0, the
        // request ID, stays readable in the log.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 1 });
        return SetServerPushNotificationOptionsRequest();
    }
    // hasError() covers reading the list, not the content of the options bytes: whatever
    // fromByteArray() makes of them goes into the request.
    const ServerPushNotificationOptions serverPushNotificationOptions
        = ServerPushNotificationOptions::fromByteArray(serverPushNotificationOptionsElement);
    return SetServerPushNotificationOptionsRequest(requestId, serverPushNotificationOptions);
}

QString SetServerPushNotificationOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The null state is not printed, so a request from a failed decode shows up here with its
    // default ID and options.
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_serverPushNotificationOptions.toString()"),
        m_serverPushNotificationOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
