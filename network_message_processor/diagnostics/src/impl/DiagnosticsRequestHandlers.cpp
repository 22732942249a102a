// The diagnostics handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/diagnostics/src/impl/ClearStorageCacheRequestHandler.h"
#include "network_message_processor/diagnostics/src/impl/PingReportRequestHandlers.h"
#include "network_message_processor/diagnostics/src/impl/ServerCrashReportRequestHandlers.h"
#include "network_message_processor/diagnostics/src/impl/ServerHealthRequestHandler.h"
#include "network_message_processor/diagnostics/src/impl/SetUserSessionDiagnosticSettingsRequestHandler.h"
#include "network_message_processor/diagnostics/src/impl/TcpPingRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Fills two tables that map a message type to the function creating its handler. The key, the
// handler class and the request class of one entry must belong together: the function pointers
// share one type whatever they create, so a key paired with another request's handler would still
// compile.
void addDiagnosticsRequestHandlers(RequestHandlerTables& tables)
{
    // Goes into the session-free table because a probe may arrive before login; the handler itself
    // copes with a connection that has no session id.
    tables.sessionFree.insert(NetworkMessageType::TcpPingRequest,
        &createRequestHandler<TcpPingRequestHandler, TcpPingRequest>);
    tables.loggedIn.insert(NetworkMessageType::PingScoresRequest,
        &createRequestHandler<PingScoresRequestHandler, PingScoresRequest>);
    tables.loggedIn.insert(NetworkMessageType::PingTimesRequest,
        &createRequestHandler<PingTimesRequestHandler, PingTimesRequest>);
    // Being in this table says no more than that a login is needed. Health, crash reports, the
    // simulated crash and cache clearing are for administrators as well, a rule this registration
    // does not express.
    tables.loggedIn.insert(NetworkMessageType::ServerHealthRequest,
        &createRequestHandler<ServerHealthRequestHandler, ServerHealthRequest>);
    tables.loggedIn.insert(NetworkMessageType::ServerCrashReportsRequest,
        &createRequestHandler<ServerCrashReportsRequestHandler, ServerCrashReportsRequest>);
    tables.loggedIn.insert(NetworkMessageType::DeleteServerCrashReportsRequest,
        &createRequestHandler<DeleteServerCrashReportsRequestHandler,
            DeleteServerCrashReportsRequest>);
    tables.loggedIn.insert(NetworkMessageType::SimulateServerCrashRequest,
        &createRequestHandler<SimulateServerCrashRequestHandler, SimulateServerCrashRequest>);
    tables.loggedIn.insert(NetworkMessageType::ClearStorageCacheRequest,
        &createRequestHandler<ClearStorageCacheRequestHandler, ClearStorageCacheRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetUserSessionDiagnosticSettingsRequest,
        &createRequestHandler<SetUserSessionDiagnosticSettingsRequestHandler,
            SetUserSessionDiagnosticSettingsRequest>);
}

} // namespace network_message_processor_impl
