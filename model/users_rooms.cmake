# Users, rooms, memberships, presence, entity paging and session snapshots.
list(APPEND MODEL_SOURCES
    src/EntitySetAlgorithms.h
    src/UserStatus.h src/UserStatus.cpp
    src/UserPropertyKey.h src/UserPropertyKey.cpp
    src/UserProperties.h src/UserProperties.cpp
    src/User.h src/User.cpp
    src/UserSet.h src/UserSet.cpp
    src/UserList.h src/UserList.cpp
    src/UserPictureProperties.h src/UserPictureProperties.cpp
    src/UserPicture.h src/UserPicture.cpp
    src/RoomType.h src/RoomType.cpp
    src/RoomProperties.h src/RoomProperties.cpp
    src/Room.h src/Room.cpp
    src/RoomSet.h src/RoomSet.cpp
    src/RoomPictureProperties.h src/RoomPictureProperties.cpp
    src/RoomPicture.h src/RoomPicture.cpp
    src/UserToRoomRelationProperties.h src/UserToRoomRelationProperties.cpp
    src/UserToRoomRelation.h src/UserToRoomRelation.cpp
    src/UserToRoomRelationSet.h src/UserToRoomRelationSet.cpp
    src/UserToRoomRelationBundle.h src/UserToRoomRelationBundle.cpp
    src/EntityIdRange.h src/EntityIdRange.cpp
    src/EntityPage.h src/EntityPage.cpp
    src/EntityPageList.h src/EntityPageList.cpp
    src/EntityIdToLastModifiedMap.h src/EntityIdToLastModifiedMap.cpp
    src/EntityType.h src/EntityType.cpp
    src/UsersToRoomsChart.h src/UsersToRoomsChart.cpp
    src/PresenceStatus.h src/PresenceStatus.cpp
    src/ClientType.h src/ClientType.cpp
    src/UserSessionSnapshotProperties.h src/UserSessionSnapshotProperties.cpp
    src/UserSessionSnapshot.h src/UserSessionSnapshot.cpp
    src/UserSearchFilter.h src/UserSearchFilter.cpp
)
list(APPEND MODEL_DEPS internationalization)

macro(model_tests_users_rooms)
    add_component_test(model_users_rooms_tests
        SOURCES
            tests/users_rooms/UserTest.cpp
            tests/users_rooms/UserPropertiesTest.cpp
            tests/users_rooms/EntitySetsTest.cpp
            tests/users_rooms/RoomTest.cpp
            tests/users_rooms/UserToRoomRelationTest.cpp
            tests/users_rooms/EntityPagingTest.cpp
            tests/users_rooms/PresenceStatusClientTypeTest.cpp
            tests/users_rooms/UserSessionSnapshotTest.cpp
            tests/users_rooms/UserSearchFilterTest.cpp
        DEPS model)
endmacro()
list(APPEND MODEL_TEST_HOOKS users_rooms)
