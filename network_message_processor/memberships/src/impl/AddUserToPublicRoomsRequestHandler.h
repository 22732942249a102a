#pragma once

#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Adds a user to several public rooms as a plain member and answers every requested room id,
/// ascending.
class AddUserToPublicRoomsRequestHandler : public RequestHandler
{
public:
    explicit AddUserToPublicRoomsRequestHandler(
        const client_server_protocol::AddUserToPublicRoomsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::AddUserToPublicRoomsRequest m_request;
};

} // namespace network_message_processor_impl
