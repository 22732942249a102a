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
)
add_component_test(client_server_protocol_factory_tests
    SOURCES ${CSP_FACTORY_TEST_SOURCES}
    DEPS client_server_protocol_factory)
