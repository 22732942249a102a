# Public-room memberships and personal room permissions, the basic permissions, the web client
# options and the users-to-rooms chart.
set(nmp_memberships ${CMAKE_CURRENT_SOURCE_DIR}/memberships)
list(APPEND NMP_SOURCES
    ${nmp_memberships}/src/impl/MembershipsRequestHandlers.cpp
    ${nmp_memberships}/src/impl/AddUserToPublicRoomRequestHandler.h
    ${nmp_memberships}/src/impl/AddUserToPublicRoomRequestHandler.cpp
    ${nmp_memberships}/src/impl/AddUserToPublicRoomsRequestHandler.h
    ${nmp_memberships}/src/impl/AddUserToPublicRoomsRequestHandler.cpp
    ${nmp_memberships}/src/impl/RemoveUserFromPublicRoomRequestHandler.h
    ${nmp_memberships}/src/impl/RemoveUserFromPublicRoomRequestHandler.cpp
    ${nmp_memberships}/src/impl/SetPersonalRoomPermissionsRequestHandler.h
    ${nmp_memberships}/src/impl/SetPersonalRoomPermissionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/BasicGlobalPermissionsRequestHandler.h
    ${nmp_memberships}/src/impl/BasicGlobalPermissionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/SetBasicGlobalPermissionsRequestHandler.h
    ${nmp_memberships}/src/impl/SetBasicGlobalPermissionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/BasicPublicRoomPermissionsRequestHandler.h
    ${nmp_memberships}/src/impl/BasicPublicRoomPermissionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/SetBasicPublicRoomPermissionsRequestHandler.h
    ${nmp_memberships}/src/impl/SetBasicPublicRoomPermissionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/BasicPrivateRoomPermissionsRequestHandler.h
    ${nmp_memberships}/src/impl/BasicPrivateRoomPermissionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/SetBasicPrivateRoomPermissionsRequestHandler.h
    ${nmp_memberships}/src/impl/SetBasicPrivateRoomPermissionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/WebClientOptionsRequestHandler.h
    ${nmp_memberships}/src/impl/WebClientOptionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/SetWebClientOptionsRequestHandler.h
    ${nmp_memberships}/src/impl/SetWebClientOptionsRequestHandler.cpp
    ${nmp_memberships}/src/impl/UsersToRoomsChartRequestHandler.h
    ${nmp_memberships}/src/impl/UsersToRoomsChartRequestHandler.cpp
    ${nmp_memberships}/src/impl/CreateUsersToRoomsChartResponseTask.h
    ${nmp_memberships}/src/impl/CreateUsersToRoomsChartResponseTask.cpp
)
list(APPEND NMP_HANDLER_AREAS Memberships)
list(APPEND NMP_TEST_SOURCES
    ${nmp_memberships}/tests/MembershipRequestHandlersTest.cpp
)
