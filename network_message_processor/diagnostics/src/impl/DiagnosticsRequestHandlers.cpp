// The diagnostics handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/diagnostics/src/impl/TcpPingRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

void addDiagnosticsRequestHandlers(RequestHandlerTables& tables)
{
    tables.sessionFree.insert(NetworkMessageType::TcpPingRequest,
        &createRequestHandler<TcpPingRequestHandler, TcpPingRequest>);
}

} // namespace network_message_processor_impl
