# Decoding received frames end to end: unframe, decode into the concrete class, dispatch.
add_benchmark(protocol_factory_benchmark
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/protocol_factory/MessageDecoderBenchmark.cpp
    DEPS client_server_protocol_factory)
