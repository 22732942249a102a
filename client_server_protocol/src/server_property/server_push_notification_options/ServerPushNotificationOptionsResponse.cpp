/*
 * Carries the push notification options to the side that asked for them, along with a
 * ResponseError. The list has a fixed order of request ID, error, options, the last two packed as
 * byte arrays by their own types. fromArgs() must read in the order toArgs() writes, and it
 * unpacks the options only after the reader reports no error.
 */
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ServerPushNotificationOptionsResponse::ServerPushNotificationOptionsResponse()
    : Response(NetworkMessageType::ServerPushNotificationOptionsResponse)
{ }

ServerPushNotificationOptionsResponse::ServerPushNotificationOptionsResponse(int requestId,
    const ResponseError& error, const ServerPushNotificationOptions& serverPushNotificationOptions)
    : Response(NetworkMessageType::ServerPushNotificationOptionsResponse, requestId, error)
    , m_serverPushNotificationOptions(serverPushNotificationOptions)
{ }

ServerPushNotificationOptionsResponse::~ServerPushNotificationOptionsResponse() = default;

ArgList ServerPushNotificationOptionsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendByteArray(m_serverPushNotificationOptions.toByteArray());
    return args;
}

ServerPushNotificationOptionsResponse ServerPushNotificationOptionsResponse::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Runs before hasError() is checked, so fromByteArray() also gets whatever a failed read
    // returned; the early return below then drops that result.
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    const QByteArray serverPushNotificationOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        // Indexes count from 0: the ID is 0, the error 1 and the options 2, so only the options
        // are masked. Adding an element ahead of them means moving this index too.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 2 });
        return ServerPushNotificationOptionsResponse();
    }
    const ServerPushNotificationOptions serverPushNotificationOptions
        = ServerPushNotificationOptions::fromByteArray(serverPushNotificationOptionsElement);
    return ServerPushNotificationOptionsResponse(requestId, error, serverPushNotificationOptions);
}

QString ServerPushNotificationOptionsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_serverPushNotificationOptions.toString()"),
        m_serverPushNotificationOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
