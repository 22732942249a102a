# The binary-protocol transport over real TLS on 127.0.0.1: ping round trips per second over
# 100 connections with 1, 2, 4 and all worker threads, memory per idle connection, and the
# round trips of a client whose worker thread also sends large answers.
add_benchmark(tcp_connection_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tcp_connection/TcpConnectionBench.cpp
    DEPS tcp_connection test_support client_server_protocol_room_messages)
