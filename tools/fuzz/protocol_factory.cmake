# The message decoder over every class of the registry, with cloning of what it decodes.
add_fuzzer(message_decoder_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/protocol_factory/MessageDecoderFuzzer.cpp
    DEPS client_server_protocol_factory)
