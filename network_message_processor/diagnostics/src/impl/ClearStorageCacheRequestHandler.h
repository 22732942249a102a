#pragma once

#include "client_server_protocol/src/diagnostics/ClearStorageCacheRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Empties the storage cache's in-memory tables and answers with the process's memory use
/// before and after. Administrators only.
class ClearStorageCacheRequestHandler : public RequestHandler
{
public:
    explicit ClearStorageCacheRequestHandler(
        const client_server_protocol::ClearStorageCacheRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::ClearStorageCacheRequest m_request;
};

} // namespace network_message_processor_impl
