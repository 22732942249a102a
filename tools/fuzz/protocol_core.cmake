# Message-frame decoding of the protocol core: the head, the bounded decompression and the body.
add_fuzzer(message_frame_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/protocol_core/MessageFrameFuzzer.cpp
    DEPS client_server_protocol)
