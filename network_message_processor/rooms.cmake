# The room area's handlers: creating, cloning, renaming and deleting rooms, clearing their
# history, their property flags, specific permissions and pictures, and the membership flags
# (moderator, archived, pinned, muted).
list(APPEND NMP_SOURCES
    rooms/src/impl/RoomsRequestHandlers.cpp
    rooms/src/impl/RoomChanges.h
    rooms/src/impl/RoomChanges.cpp
    rooms/src/impl/CreatePublicRoomRequestHandler.h
    rooms/src/impl/CreatePublicRoomRequestHandler.cpp
    rooms/src/impl/CreatePrivateRoomRequestHandler.h
    rooms/src/impl/CreatePrivateRoomRequestHandler.cpp
    rooms/src/impl/ClonePublicRoomRequestHandler.h
    rooms/src/impl/ClonePublicRoomRequestHandler.cpp
    rooms/src/impl/DeleteRoomRequestHandler.h
    rooms/src/impl/DeleteRoomRequestHandler.cpp
    rooms/src/impl/RenamePublicRoomRequestHandler.h
    rooms/src/impl/RenamePublicRoomRequestHandler.cpp
    rooms/src/impl/ClearChatHistoryRequestHandler.h
    rooms/src/impl/ClearChatHistoryRequestHandler.cpp
    rooms/src/impl/RoomPropertyFlagRequestHandlers.h
    rooms/src/impl/RoomPropertyFlagRequestHandlers.cpp
    rooms/src/impl/SetSpecificRoomPermissionsRequestHandler.h
    rooms/src/impl/SetSpecificRoomPermissionsRequestHandler.cpp
    rooms/src/impl/SetRoomPictureRequestHandler.h
    rooms/src/impl/SetRoomPictureRequestHandler.cpp
    rooms/src/impl/MembershipFlagRequestHandlers.h
    rooms/src/impl/MembershipFlagRequestHandlers.cpp
)
list(APPEND NMP_HANDLER_AREAS Rooms)
list(APPEND NMP_TEST_SOURCES
    rooms/tests/RoomsServerFixture.h
    rooms/tests/RoomsServerFixture.cpp
    rooms/tests/RoomRequestHandlersTest.cpp
    rooms/tests/MembershipFlagRequestHandlersTest.cpp
)
