# The diagnostics area's handlers: the TCP round-trip probe (served before and after login),
# the ping reports, the server's health, its crash reports and simulated crashes, the clearing
# of the storage cache and the per-session echo switches.
list(APPEND NMP_SOURCES
    diagnostics/src/impl/DiagnosticsRequestHandlers.cpp
    diagnostics/src/impl/ClearStorageCacheRequestHandler.h
    diagnostics/src/impl/ClearStorageCacheRequestHandler.cpp
    diagnostics/src/impl/PingReportRequestHandlers.h
    diagnostics/src/impl/PingReportRequestHandlers.cpp
    diagnostics/src/impl/ServerCrashReportRequestHandlers.h
    diagnostics/src/impl/ServerCrashReportRequestHandlers.cpp
    diagnostics/src/impl/ServerHealthRequestHandler.h
    diagnostics/src/impl/ServerHealthRequestHandler.cpp
    diagnostics/src/impl/SetUserSessionDiagnosticSettingsRequestHandler.h
    diagnostics/src/impl/SetUserSessionDiagnosticSettingsRequestHandler.cpp
    diagnostics/src/impl/TcpPingRequestHandler.h
    diagnostics/src/impl/TcpPingRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Diagnostics)
list(APPEND NMP_TEST_SOURCES
    diagnostics/tests/DiagnosticsCrashReportsTest.cpp
    diagnostics/tests/DiagnosticsRequestHandlersTest.cpp
    diagnostics/tests/TcpPingRequestHandlerTest.cpp
)
