/*
 * Declares the handler that answers with a room pictures checksum, and offers the same computation
 * as a static function.
 */
#pragma once

#include "client_server_protocol/src/room_picture/RoomPicturesChecksumRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The checksum of the pictures of the requester's rooms.
class RoomPicturesChecksumRequestHandler : public RequestHandler
{
public:
    explicit RoomPicturesChecksumRequestHandler(
        const client_server_protocol::RoomPicturesChecksumRequest& request);

    client_server_protocol::Response* handle() override;

    // Takes the user and the server as parameters, so it can be called without a request or a
    // handler object.
    static QByteArray roomPicturesChecksum(qint64 userId, OrlimoServer* server);

private:
    client_server_protocol::RoomPicturesChecksumRequest m_request;
};

} // namespace network_message_processor_impl
