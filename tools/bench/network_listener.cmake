# The protocol decision on a header block that arrives a line per segment: fed as it arrives,
# and looked at whole again at every segment, for the cost per byte as the block grows.
add_benchmark(network_listener_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_listener/ProtocolResolverBenchmark.cpp
    DEPS qtaux_network)

# What flooding peers cost the listener's process (CPU per second, another client's ping); run
# by hand: network_peer_cost <keyupdate|keyupdate-once|headerlines|idle> [seconds].
add_executable(network_peer_cost ${CMAKE_CURRENT_LIST_DIR}/network_listener/PeerCostMeasure.cpp)
target_link_libraries(network_peer_cost PRIVATE orlimo_options qtaux_network OpenSSL::SSL)
