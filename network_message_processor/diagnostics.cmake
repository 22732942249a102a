# The diagnostics area's handlers: the TCP round-trip probe, served before and after login.
set(nmp_diag ${CMAKE_CURRENT_SOURCE_DIR}/diagnostics)
list(APPEND NMP_SOURCES
    ${nmp_diag}/src/impl/DiagnosticsRequestHandlers.cpp
    ${nmp_diag}/src/impl/TcpPingRequestHandler.h
    ${nmp_diag}/src/impl/TcpPingRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Diagnostics)
list(APPEND NMP_TEST_SOURCES
    ${nmp_diag}/tests/TcpPingRequestHandlerTest.cpp
)
