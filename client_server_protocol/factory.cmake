# The message factory: decoding, cloning and error responses over every message class.
set(CSP_FACTORY_SOURCES
    src/core/NetworkMessageFactory.cpp
    src/impl/ErrorResponseTypeList.h
    src/impl/NetworkMessageTypeList.h
)
add_component(client_server_protocol_factory
    SOURCES ${CSP_FACTORY_SOURCES}
    PUBLIC_DEPS client_server_protocol client_server_protocol_session_messages
        client_server_protocol_user_messages client_server_protocol_room_messages)

set(CSP_FACTORY_TEST_SOURCES
    tests/factory/ErrorOnlyResponseTest.cpp
    tests/factory/ErrorResponseTest.cpp
    tests/factory/MessageCloningTest.cpp
    tests/factory/MessageDecodingTest.cpp
    tests/factory/PeerMessageBoundsTest.cpp
    tests/factory/MessageRegistryTest.cpp
    tests/factory/MessageSeeds.h
)
add_component_test(client_server_protocol_factory_tests
    SOURCES ${CSP_FACTORY_TEST_SOURCES}
    DEPS client_server_protocol_factory)
if(TARGET client_server_protocol_factory_tests)
    # The registry test compares the committed seeds with what the writer writes.
    target_compile_definitions(client_server_protocol_factory_tests PRIVATE
        CSP_MESSAGE_SEED_DIR="${PROJECT_SOURCE_DIR}/tools/fuzz/seeds/message_decoder_fuzzer")
endif()

# `cmake --build <dir> --target message_decoder_fuzzer_seeds` writes the fuzz seeds of every
# message type into tools/fuzz/seeds/message_decoder_fuzzer/.
add_executable(write_message_seeds EXCLUDE_FROM_ALL tests/factory/WriteMessageSeeds.cpp
    tests/factory/MessageSeeds.h)
target_link_libraries(write_message_seeds PRIVATE orlimo_options client_server_protocol_factory)
add_custom_target(message_decoder_fuzzer_seeds
    COMMAND write_message_seeds ${PROJECT_SOURCE_DIR}/tools/fuzz/seeds/message_decoder_fuzzer
    COMMENT "Writing the message decoder's fuzz seeds")
