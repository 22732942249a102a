#pragma once

#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/directory_server_options/SetDirectoryServerOptionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers the stored directory-server options without the administrator's bind password.
class DirectoryServerOptionsRequestHandler : public RequestHandler
{
public:
    explicit DirectoryServerOptionsRequestHandler(
        const client_server_protocol::DirectoryServerOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::DirectoryServerOptionsRequest m_request;
};

/// Stores the request's directory-server options; the administrator's bind password is the
/// request's only when it asks to change it, the stored one otherwise.
class SetDirectoryServerOptionsRequestHandler : public RequestHandler
{
public:
    explicit SetDirectoryServerOptionsRequestHandler(
        const client_server_protocol::SetDirectoryServerOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetDirectoryServerOptionsRequest m_request;
};

} // namespace network_message_processor_impl
