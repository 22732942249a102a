/*
 * Wraps the push notification options of the server in an event and converts it to and from an
 * argument list. The options class turns itself into bytes and back, and these bytes are the only
 * element. The event answers no request, so it carries neither a request id nor an error.
 */
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Passing true marks the event as null; the options are left at their defaults and say nothing
// about the server.
ServerPushNotificationOptionsChangedEvent::ServerPushNotificationOptionsChangedEvent()
    : NetworkMessage(NetworkMessageType::ServerPushNotificationOptionsChangedEvent, true)
{ }

ServerPushNotificationOptionsChangedEvent::ServerPushNotificationOptionsChangedEvent(
    const ServerPushNotificationOptions& serverPushNotificationOptions)
    : NetworkMessage(NetworkMessageType::ServerPushNotificationOptionsChangedEvent, false)
    , m_serverPushNotificationOptions(serverPushNotificationOptions)
{ }

ServerPushNotificationOptionsChangedEvent::~ServerPushNotificationOptionsChangedEvent() = default;

ArgList ServerPushNotificationOptionsChangedEvent::toArgs() const
{
    ArgList args;
    // The event carries the full options and not just what changed, so a receiver can replace its
    // copy without merging.
    args.appendByteArray(m_serverPushNotificationOptions.toByteArray());
    return args;
}

ServerPushNotificationOptionsChangedEvent ServerPushNotificationOptionsChangedEvent::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray serverPushNotificationOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        // The mask covers position 0, which is the options element, so a failed decode does not
        // write the options to the log.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 0 });
        return ServerPushNotificationOptionsChangedEvent();
    }
    // Only bytes that the reader returned without an error get this far; reading them is left to
    // the options class.
    const ServerPushNotificationOptions serverPushNotificationOptions
        = ServerPushNotificationOptions::fromByteArray(serverPushNotificationOptionsElement);
    return ServerPushNotificationOptionsChangedEvent(serverPushNotificationOptions);
}

QString ServerPushNotificationOptionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // The label names the call because the value is the text made by the options class, not the
    // raw member.
    helper.append(QStringLiteral("m_serverPushNotificationOptions.toString()"),
        m_serverPushNotificationOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
