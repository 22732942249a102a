#pragma once

#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The thumbnails of the users asked for: one entry per id, empty for a user without a usable
/// picture and for an unknown id. The entries run from the lowest id for as long as they fit one
/// frame and at most MaxThumbnailsMadePerAnswer of them need a picture decoded; the client asks
/// again for the ids past the last one.
class UserThumbnailsRequestHandler : public RequestHandler
{
public:
    // A thumbnail not yet cached costs a picture's decoding, scaling and encoding, about a
    // millisecond each, on the thread that serves everyone: a few per answer keep the answer
    // within about ten milliseconds however many the client asks for.
    static constexpr int MaxThumbnailsMadePerAnswer = 8;

    explicit UserThumbnailsRequestHandler(
        const client_server_protocol::UserThumbnailsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UserThumbnailsRequest m_request;
};

} // namespace network_message_processor_impl
