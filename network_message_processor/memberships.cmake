# Public-room memberships and personal room permissions, the basic permissions, the web client
# options and the users-to-rooms chart.
list(APPEND NMP_SOURCES
    memberships/src/impl/MembershipsRequestHandlers.cpp
    memberships/src/impl/AddUserToPublicRoomRequestHandler.h
    memberships/src/impl/AddUserToPublicRoomRequestHandler.cpp
    memberships/src/impl/AddUserToPublicRoomsRequestHandler.h
    memberships/src/impl/AddUserToPublicRoomsRequestHandler.cpp
    memberships/src/impl/RemoveUserFromPublicRoomRequestHandler.h
    memberships/src/impl/RemoveUserFromPublicRoomRequestHandler.cpp
    memberships/src/impl/SetPersonalRoomPermissionsRequestHandler.h
    memberships/src/impl/SetPersonalRoomPermissionsRequestHandler.cpp
    memberships/src/impl/BasicGlobalPermissionsRequestHandler.h
    memberships/src/impl/BasicGlobalPermissionsRequestHandler.cpp
    memberships/src/impl/SetBasicGlobalPermissionsRequestHandler.h
    memberships/src/impl/SetBasicGlobalPermissionsRequestHandler.cpp
    memberships/src/impl/BasicPublicRoomPermissionsRequestHandler.h
    memberships/src/impl/BasicPublicRoomPermissionsRequestHandler.cpp
    memberships/src/impl/SetBasicPublicRoomPermissionsRequestHandler.h
    memberships/src/impl/SetBasicPublicRoomPermissionsRequestHandler.cpp
    memberships/src/impl/BasicPrivateRoomPermissionsRequestHandler.h
    memberships/src/impl/BasicPrivateRoomPermissionsRequestHandler.cpp
    memberships/src/impl/SetBasicPrivateRoomPermissionsRequestHandler.h
    memberships/src/impl/SetBasicPrivateRoomPermissionsRequestHandler.cpp
    memberships/src/impl/WebClientOptionsRequestHandler.h
    memberships/src/impl/WebClientOptionsRequestHandler.cpp
    memberships/src/impl/SetWebClientOptionsRequestHandler.h
    memberships/src/impl/SetWebClientOptionsRequestHandler.cpp
    memberships/src/impl/UsersToRoomsChartRequestHandler.h
    memberships/src/impl/UsersToRoomsChartRequestHandler.cpp
    memberships/src/impl/CreateUsersToRoomsChartResponseTask.h
    memberships/src/impl/CreateUsersToRoomsChartResponseTask.cpp
)
list(APPEND NMP_HANDLER_AREAS Memberships)
list(APPEND NMP_TEST_SOURCES
    memberships/tests/MembershipRequestHandlersTest.cpp
)
