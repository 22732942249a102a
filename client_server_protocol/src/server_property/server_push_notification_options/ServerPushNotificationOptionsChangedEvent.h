/*
 * Declares the event that hands receivers the server's push notification options as a whole.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"

// Declared outside the namespace because ArgList is a global type. The declaration is enough for
// the signatures below; code that calls them needs the full header.
class ArgList;

namespace client_server_protocol {

class ServerPushNotificationOptionsChangedEvent : public NetworkMessage
{
public:
    ServerPushNotificationOptionsChangedEvent();
    ServerPushNotificationOptionsChangedEvent(
        const ServerPushNotificationOptions& serverPushNotificationOptions);
    ~ServerPushNotificationOptionsChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static ServerPushNotificationOptionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    // Returns a reference into the event, so copy the options if they must outlive it.
    const ServerPushNotificationOptions& serverPushNotificationOptions() const
    {
        return m_serverPushNotificationOptions;
    }

private:
    ServerPushNotificationOptions m_serverPushNotificationOptions;
};

} // namespace client_server_protocol
