#pragma once

#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationError.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"
#include "model/users_rooms/src/UserProperties.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Creates the account a prospective user asks for, when self-registration is open and, where
/// the options ask for it, his address carries a live verification code. Needs no login and does
/// not log the new user in. Every refusal is an error value; validator texts are not sent.
///
/// The password is stretched on the engine's password pool; the refusals are checked again
/// when it is back. Holds its connection meanwhile. A stretch that fails, or a store that raises
/// once it is back, is answered as an account that cannot be created.
class UserSelfRegistrationRequestHandler : public RequestHandler
{
public:
    explicit UserSelfRegistrationRequestHandler(
        const client_server_protocol::UserSelfRegistrationRequest& request);

    void startAndDeleteLater() override;

private:
    /// The refusal for the state as it is now, NoError when the account may be created; then
    /// *properties holds its properties.
    client_server_protocol::UserSelfRegistrationError refusal(UserProperties* properties) const;
    client_server_protocol::UserSelfRegistrationError registerUser(
        const QString& storedPasswordHash) const;
    void answer(client_server_protocol::UserSelfRegistrationError error);

    client_server_protocol::UserSelfRegistrationRequest m_request;
};

} // namespace network_message_processor_impl
