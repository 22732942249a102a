# The user, user picture, user session snapshot, room, room picture and membership tables.
add_component(storage_users_rooms
    SOURCES
        src/RoomDao.h
        src/RoomPictureDao.h
        src/UserDao.h
        src/UserPictureDao.h
        src/UserSessionSnapshotDao.h
        src/UserToRoomRelationDao.h
        src/impl/PictureTable.h
        src/impl/RoomDaoImpl.cpp
        src/impl/RoomDaoImpl.h
        src/impl/RoomPictureDaoImpl.cpp
        src/impl/RoomPictureDaoImpl.h
        src/impl/UserDaoImpl.cpp
        src/impl/UserDaoImpl.h
        src/impl/UserPictureDaoImpl.cpp
        src/impl/UserPictureDaoImpl.h
        src/impl/UserSessionSnapshotDaoImpl.cpp
        src/impl/UserSessionSnapshotDaoImpl.h
        src/impl/UserToRoomRelationDaoImpl.cpp
        src/impl/UserToRoomRelationDaoImpl.h
    PUBLIC_DEPS storage_core
    PRIVATE_DEPS SQLite::SQLite3
)

add_component_test(storage_users_rooms_tests
    SOURCES
        tests/PictureDaoTest.cpp
        tests/RoomDaoTest.cpp
        tests/UserDaoTest.cpp
        tests/UserSessionSnapshotDaoTest.cpp
        tests/UserToRoomRelationDaoTest.cpp
    DEPS storage_users_rooms
)
