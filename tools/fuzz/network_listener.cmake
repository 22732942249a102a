# Fuzz targets of the main-port listener: the protocol decision on a peer's first bytes.
add_fuzzer(network_protocol_resolver_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_listener/ProtocolResolverFuzzer.cpp
    DEPS qtaux_network)
