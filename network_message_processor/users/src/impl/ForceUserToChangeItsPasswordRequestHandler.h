#pragma once

#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Gives a user a fresh temporary password that must be changed at the next login and answers
/// it to the administrator; refused while users come from a directory server. The password is
/// stretched on the engine's password pool and the refusals are checked again when it is back.
/// Holds its connection meanwhile.
class ForceUserToChangeItsPasswordRequestHandler : public RequestHandler
{
public:
    explicit ForceUserToChangeItsPasswordRequestHandler(
        const client_server_protocol::ForceUserToChangeItsPasswordRequest& request);

    void startAndDeleteLater() override;

private:
    /// The refusal for the state as it is now; null when the reset may go ahead.
    client_server_protocol::Response* refusal() const;
    void resetWith(const QString& temporaryPassword, const QString& storedPasswordHash);

    client_server_protocol::ForceUserToChangeItsPasswordRequest m_request;
};

} // namespace network_message_processor_impl
