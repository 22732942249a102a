#pragma once

#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Creates one active, non-administrator user from a checked name and password, and answers
/// with the user as stored, without its password hash. The password is stretched on the
/// engine's password pool; the name is checked again when the stretch is back. Holds its
/// connection meanwhile.
class CreateUserRequestHandler : public RequestHandler
{
public:
    explicit CreateUserRequestHandler(const client_server_protocol::CreateUserRequest& request);

    void startAndDeleteLater() override;

private:
    /// The refusal for the state as it is now; null when the request may go ahead.
    client_server_protocol::Response* refusal() const;
    void createWith(const QString& storedPasswordHash);

    client_server_protocol::CreateUserRequest m_request;
};

} // namespace network_message_processor_impl
