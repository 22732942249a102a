/*
 * Declares the reply that hands over the push notification options with the request ID and a
 * ResponseError; the receiving side rebuilds it through fromArgs() and reads the options from the
 * accessor.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"

class ArgList;

namespace client_server_protocol {

class ServerPushNotificationOptionsResponse : public Response
{
public:
    ServerPushNotificationOptionsResponse();
    ServerPushNotificationOptionsResponse(int requestId, const ResponseError& error,
        const ServerPushNotificationOptions& serverPushNotificationOptions);
    ~ServerPushNotificationOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static ServerPushNotificationOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    // The reference points into this message and must not outlive it. After a failed decode it
    // shows default-constructed options.
    const ServerPushNotificationOptions& serverPushNotificationOptions() const
    {
        return m_serverPushNotificationOptions;
    }

private:
    ServerPushNotificationOptions m_serverPushNotificationOptions;
};

} // namespace client_server_protocol
