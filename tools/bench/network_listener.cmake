# The protocol decision on a header block that arrives a line per segment: fed as it arrives,
# and looked at whole again at every segment, for the cost per byte as the block grows.
add_benchmark(network_listener_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_listener/ProtocolResolverBenchmark.cpp
    DEPS qtaux_network)
