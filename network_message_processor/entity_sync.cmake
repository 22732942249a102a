# The entity synchronisation handlers: the user and room picture checksums, the fetch of one
# user or room picture, and rooms and users by id.
list(APPEND NMP_SOURCES
    entity_sync/src/impl/AllUserPicturesChecksumCache.cpp
    entity_sync/src/impl/AllUserPicturesChecksumCache.h
    entity_sync/src/impl/EntitySyncRequestHandlers.cpp
    entity_sync/src/impl/PictureResponse.h
    entity_sync/src/impl/RoomPictureRequestHandler.cpp
    entity_sync/src/impl/RoomPictureRequestHandler.h
    entity_sync/src/impl/RoomPicturesChecksumRequestHandler.cpp
    entity_sync/src/impl/RoomPicturesChecksumRequestHandler.h
    entity_sync/src/impl/RoomsByRoomIdsRequestHandler.cpp
    entity_sync/src/impl/RoomsByRoomIdsRequestHandler.h
    entity_sync/src/impl/UserPictureRequestHandler.cpp
    entity_sync/src/impl/UserPictureRequestHandler.h
    entity_sync/src/impl/UserPicturesChecksumRequestHandler.cpp
    entity_sync/src/impl/UserPicturesChecksumRequestHandler.h
    entity_sync/src/impl/UsersByUserIdsRequestHandler.cpp
    entity_sync/src/impl/UsersByUserIdsRequestHandler.h
)
list(APPEND NMP_HANDLER_AREAS EntitySync)
list(APPEND NMP_TEST_SOURCES
    entity_sync/tests/EntitySyncRequestHandlersTest.cpp
)
