# The user, user picture, room, room picture and membership engines, and the stored form of
# password hashes.
list(APPEND ENGINE_SOURCES
    src/PasswordHashing.cpp
    src/PasswordHashing.h
    src/PasswordWorkPool.cpp
    src/PasswordWorkPool.h
    src/impl/RoomEngineImpl.cpp
    src/impl/RoomEngineImpl.h
    src/impl/RoomPictureEngineImpl.cpp
    src/impl/RoomPictureEngineImpl.h
    src/impl/UserEngineImpl.cpp
    src/impl/UserEngineImpl.h
    src/impl/UserPictureEngineImpl.cpp
    src/impl/UserPictureEngineImpl.h
    src/impl/UserToRoomRelationEngineImpl.cpp
    src/impl/UserToRoomRelationEngineImpl.h
)
list(APPEND ENGINE_TEST_SOURCES
    tests/PasswordHashingTest.cpp
    tests/PasswordWorkPoolTest.cpp
    tests/RoomEngineTest.cpp
    tests/RoomPictureEngineTest.cpp
    tests/UserEnginePasswordTest.cpp
    tests/UserEngineTest.cpp
    tests/UserPictureEngineTest.cpp
    tests/UserToRoomRelationEngineTest.cpp
    tests/UsersRoomsTestFixture.h
)

