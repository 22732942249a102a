# The room area's handlers: creating, cloning, renaming and deleting rooms, clearing their
# history, their property flags, specific permissions and pictures, and the membership flags
# (moderator, archived, pinned, muted).
set(nmp_rooms ${CMAKE_CURRENT_SOURCE_DIR}/rooms)
list(APPEND NMP_SOURCES
    ${nmp_rooms}/src/impl/RoomsRequestHandlers.cpp
    ${nmp_rooms}/src/impl/RoomChanges.h
    ${nmp_rooms}/src/impl/RoomChanges.cpp
    ${nmp_rooms}/src/impl/CreatePublicRoomRequestHandler.h
    ${nmp_rooms}/src/impl/CreatePublicRoomRequestHandler.cpp
    ${nmp_rooms}/src/impl/CreatePrivateRoomRequestHandler.h
    ${nmp_rooms}/src/impl/CreatePrivateRoomRequestHandler.cpp
    ${nmp_rooms}/src/impl/ClonePublicRoomRequestHandler.h
    ${nmp_rooms}/src/impl/ClonePublicRoomRequestHandler.cpp
    ${nmp_rooms}/src/impl/DeleteRoomRequestHandler.h
    ${nmp_rooms}/src/impl/DeleteRoomRequestHandler.cpp
    ${nmp_rooms}/src/impl/RenamePublicRoomRequestHandler.h
    ${nmp_rooms}/src/impl/RenamePublicRoomRequestHandler.cpp
    ${nmp_rooms}/src/impl/ClearChatHistoryRequestHandler.h
    ${nmp_rooms}/src/impl/ClearChatHistoryRequestHandler.cpp
    ${nmp_rooms}/src/impl/RoomPropertyFlagRequestHandlers.h
    ${nmp_rooms}/src/impl/RoomPropertyFlagRequestHandlers.cpp
    ${nmp_rooms}/src/impl/SetSpecificRoomPermissionsRequestHandler.h
    ${nmp_rooms}/src/impl/SetSpecificRoomPermissionsRequestHandler.cpp
    ${nmp_rooms}/src/impl/SetRoomPictureRequestHandler.h
    ${nmp_rooms}/src/impl/SetRoomPictureRequestHandler.cpp
    ${nmp_rooms}/src/impl/MembershipFlagRequestHandlers.h
    ${nmp_rooms}/src/impl/MembershipFlagRequestHandlers.cpp
)
list(APPEND NMP_HANDLER_AREAS Rooms)
list(APPEND NMP_TEST_SOURCES
    ${nmp_rooms}/tests/RoomsServerFixture.h
    ${nmp_rooms}/tests/RoomsServerFixture.cpp
    ${nmp_rooms}/tests/RoomRequestHandlersTest.cpp
    ${nmp_rooms}/tests/MembershipFlagRequestHandlersTest.cpp
)
