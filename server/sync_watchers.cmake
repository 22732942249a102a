# Server-side reactions that keep other parts in step with sessions and engine changes: the idle
# detector of cloud instances, the UDP relay's feeder, the password-change watcher, the session
# info watcher, the session preserver, the intercom-permission watcher and the coalescing sender
# of data-sync events.
list(APPEND SERVER_SOURCES
    src/CanUsersChangePasswordChangeWatcher.h
    src/CanUsersChangePasswordChangeWatcher.cpp
    src/DataSyncRequiredEventSender.h
    src/DataSyncRequiredEventSender.cpp
    src/OrlimoServerIdleDetector.h
    src/OrlimoServerIdleDetector.cpp
    src/UdpDatagramProcessorHandler.h
    src/UdpDatagramProcessorHandler.cpp
    src/UserSessionInfoWatcher.h
    src/UserSessionInfoWatcher.cpp
    src/UserSessionPreserver.h
    src/UserSessionPreserver.cpp
    src/UsersIntercomPermissionsChangeWatcher.h
    src/UsersIntercomPermissionsChangeWatcher.cpp
)

list(APPEND SERVER_sync_watchers_TEST_SOURCES
    tests/CanUsersChangePasswordChangeWatcherTest.cpp
    tests/DataSyncRequiredEventSenderTest.cpp
    tests/OrlimoServerIdleDetectorTest.cpp
    tests/UdpDatagramProcessorHandlerTest.cpp
    tests/UserSessionInfoWatcherTest.cpp
    tests/UserSessionPreserverTest.cpp
    tests/UsersIntercomPermissionsChangeWatcherTest.cpp
)
