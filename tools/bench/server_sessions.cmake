# The engine-event fan-out through the whole server: a new text message in a room of 1,000
# users, each with one session on its own TLS connection, until the last socket has the event.
add_benchmark(server_sessions_bench QT_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_sessions/ServerSessionsBench.cpp
    DEPS server engine tcp_connection_test_client test_support)
