# The UDP relay: Opus frames relayed per second from one talker to 10 and to 100 listeners,
# each sealed per listener and written to a real socket on 127.0.0.1.
add_benchmark(udp_datagram_processor_bench QT_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/udp_datagram_processor/UdpDatagramProcessorBench.cpp
    DEPS udp_datagram_processor udp_datagram_test_client)
