# Framing, compression and the entity serializers of the protocol core.
add_benchmark(protocol_core_benchmark
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/protocol_core/ProtocolCoreBenchmark.cpp
    DEPS client_server_protocol)
