#pragma once

#include "client_server_protocol/src/user_picture/UserPicturesChecksumRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The checksums of the pictures of the users who share a room with the requester and of all
/// users, against which a client decides whether to fetch pictures.
class UserPicturesChecksumRequestHandler : public RequestHandler
{
public:
    explicit UserPicturesChecksumRequestHandler(
        const client_server_protocol::UserPicturesChecksumRequest& request);

    client_server_protocol::Response* handle() override;

    static QByteArray byMutualRoomsUserPicturesChecksum(qint64 userId, OrlimoServer* server);
    static QByteArray allUserPicturesChecksum(OrlimoServer* server);

private:
    client_server_protocol::UserPicturesChecksumRequest m_request;
};

} // namespace network_message_processor_impl
