# Server-side reactions that keep other parts in step with sessions and engine changes: the idle
# detector of cloud instances, the UDP relay's feeder, the password-change watcher, the session
# info watcher, the session preserver, the intercom-permission watcher and the coalescing sender
# of data-sync events.
list(APPEND SERVER_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/src/CanUsersChangePasswordChangeWatcher.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/CanUsersChangePasswordChangeWatcher.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/DataSyncRequiredEventSender.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/DataSyncRequiredEventSender.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/OrlimoServerIdleDetector.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/OrlimoServerIdleDetector.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UdpDatagramProcessorHandler.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UdpDatagramProcessorHandler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionInfoWatcher.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionInfoWatcher.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionPreserver.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionPreserver.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UsersIntercomPermissionsChangeWatcher.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UsersIntercomPermissionsChangeWatcher.cpp
)

list(APPEND SERVER_sync_watchers_TEST_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/CanUsersChangePasswordChangeWatcherTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/DataSyncRequiredEventSenderTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/OrlimoServerIdleDetectorTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/UdpDatagramProcessorHandlerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/UserSessionInfoWatcherTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/UserSessionPreserverTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/UsersIntercomPermissionsChangeWatcherTest.cpp
)
