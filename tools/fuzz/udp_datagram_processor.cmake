# Fuzz target of the UDP relay: every datagram anyone on the network can send it.
add_fuzzer(udp_datagram_processor_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/udp_datagram_processor/UdpDatagramFuzzer.cpp
    DEPS udp_datagram_processor udp_datagram_test_client)
