# The diagnostics area's handlers: the TCP round-trip probe (served before and after login),
# the ping reports, the server's health, its crash reports and simulated crashes, the clearing
# of the storage cache and the per-session echo switches.
set(nmp_diag ${CMAKE_CURRENT_SOURCE_DIR}/diagnostics)
list(APPEND NMP_SOURCES
    ${nmp_diag}/src/impl/DiagnosticsRequestHandlers.cpp
    ${nmp_diag}/src/impl/ClearStorageCacheRequestHandler.h
    ${nmp_diag}/src/impl/ClearStorageCacheRequestHandler.cpp
    ${nmp_diag}/src/impl/PingReportRequestHandlers.h
    ${nmp_diag}/src/impl/PingReportRequestHandlers.cpp
    ${nmp_diag}/src/impl/ServerCrashReportRequestHandlers.h
    ${nmp_diag}/src/impl/ServerCrashReportRequestHandlers.cpp
    ${nmp_diag}/src/impl/ServerHealthRequestHandler.h
    ${nmp_diag}/src/impl/ServerHealthRequestHandler.cpp
    ${nmp_diag}/src/impl/SetUserSessionDiagnosticSettingsRequestHandler.h
    ${nmp_diag}/src/impl/SetUserSessionDiagnosticSettingsRequestHandler.cpp
    ${nmp_diag}/src/impl/TcpPingRequestHandler.h
    ${nmp_diag}/src/impl/TcpPingRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Diagnostics)
list(APPEND NMP_TEST_SOURCES
    ${nmp_diag}/tests/DiagnosticsCrashReportsTest.cpp
    ${nmp_diag}/tests/DiagnosticsRequestHandlersTest.cpp
    ${nmp_diag}/tests/TcpPingRequestHandlerTest.cpp
)
