# The entity synchronisation handlers: the user and room picture checksums, the fetch of one
# user or room picture, and rooms and users by id.
set(nmp_es ${CMAKE_CURRENT_SOURCE_DIR}/entity_sync)
list(APPEND NMP_SOURCES
    ${nmp_es}/src/impl/AllUserPicturesChecksumCache.cpp
    ${nmp_es}/src/impl/AllUserPicturesChecksumCache.h
    ${nmp_es}/src/impl/EntitySyncRequestHandlers.cpp
    ${nmp_es}/src/impl/PictureResponse.h
    ${nmp_es}/src/impl/RoomPictureRequestHandler.cpp
    ${nmp_es}/src/impl/RoomPictureRequestHandler.h
    ${nmp_es}/src/impl/RoomPicturesChecksumRequestHandler.cpp
    ${nmp_es}/src/impl/RoomPicturesChecksumRequestHandler.h
    ${nmp_es}/src/impl/RoomsByRoomIdsRequestHandler.cpp
    ${nmp_es}/src/impl/RoomsByRoomIdsRequestHandler.h
    ${nmp_es}/src/impl/UserPictureRequestHandler.cpp
    ${nmp_es}/src/impl/UserPictureRequestHandler.h
    ${nmp_es}/src/impl/UserPicturesChecksumRequestHandler.cpp
    ${nmp_es}/src/impl/UserPicturesChecksumRequestHandler.h
    ${nmp_es}/src/impl/UsersByUserIdsRequestHandler.cpp
    ${nmp_es}/src/impl/UsersByUserIdsRequestHandler.h
)
list(APPEND NMP_HANDLER_AREAS EntitySync)
list(APPEND NMP_TEST_SOURCES
    ${nmp_es}/tests/EntitySyncRequestHandlersTest.cpp
)
