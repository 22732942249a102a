# Protocol core: message base classes, frame, type table, generic events and the serializers
# that write model entities into message bodies.
set(CSP_CORE_SOURCES
    src/core/ErrorOnlyResponse.cpp
    src/core/ErrorOnlyResponse.h
    src/core/NetworkMessage.cpp
    src/core/NetworkMessage.h
    src/core/NetworkMessageFrame.cpp
    src/core/NetworkMessageFrame.h
    src/core/NetworkMessageType.cpp
    src/core/NetworkMessageType.h
    src/core/NetworkMessageTypeTable.h
    src/core/Request.cpp
    src/core/Request.h
    src/core/Response.cpp
    src/core/Response.h
    src/core/ResponseError.cpp
    src/core/ResponseError.h
    src/DataSyncRequiredEvent.cpp
    src/DataSyncRequiredEvent.h
    src/ServerErrorEvent.cpp
    src/ServerErrorEvent.h
    src/UdpCryptKeyChangedEvent.cpp
    src/UdpCryptKeyChangedEvent.h
    src/impl/AttachmentSerializer.cpp
    src/impl/AttachmentSerializer.h
    src/impl/AudioFrameSerializer.cpp
    src/impl/AudioFrameSerializer.h
    src/impl/EntitySerializer.h
    src/impl/EntitySyncArgs.cpp
    src/impl/EntitySyncArgs.h
    src/impl/NetworkMessageUtil.cpp
    src/impl/NetworkMessageUtil.h
    src/impl/PictureSerializer.h
    src/impl/RoomPictureSerializer.cpp
    src/impl/RoomPictureSerializer.h
    src/impl/RoomSerializer.cpp
    src/impl/RoomSerializer.h
    src/impl/ServerHealthSerializer.cpp
    src/impl/ServerHealthSerializer.h
    src/impl/SvcVideoFrameSerializer.cpp
    src/impl/SvcVideoFrameSerializer.h
    src/impl/TextMessageSerializer.cpp
    src/impl/TextMessageSerializer.h
    src/impl/UserPictureSerializer.cpp
    src/impl/UserPictureSerializer.h
    src/impl/UserSerializer.cpp
    src/impl/UserSerializer.h
    src/impl/UserSessionInfoSerializer.cpp
    src/impl/UserSessionInfoSerializer.h
    src/impl/VideoFrameSerializer.cpp
    src/impl/VideoFrameSerializer.h
)
add_component(client_server_protocol
    SOURCES ${CSP_CORE_SOURCES}
    PUBLIC_DEPS serialization prime model model_messages
    PRIVATE_DEPS ZLIB::ZLIB)

set(CSP_CORE_TEST_SOURCES
    tests/core/AttachmentSerializerTest.cpp
    tests/core/EntitySerializerLogTest.cpp
    tests/core/EntitySerializersTest.cpp
    tests/core/GenericEventsTest.cpp
    tests/core/MediaSerializersTest.cpp
    tests/core/MessageBaseTest.cpp
    tests/core/NetworkMessageFrameTest.cpp
    tests/core/NetworkMessageTypeTest.cpp
    tests/core/NetworkMessageUtilTest.cpp
    tests/core/RawIdArrayTest.cpp
    tests/core/TextMessageSerializerTest.cpp
    tests/core/WireTypeTable.h
)
add_component_test(client_server_protocol_tests
    SOURCES ${CSP_CORE_TEST_SOURCES}
    DEPS client_server_protocol)
