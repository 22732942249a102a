# Presence, intercom summaries, remote-control allowances and the scalable-video layer choice:
# the per-user and per-session bookkeeping that the request handlers and the engine-event
# fan-out consult.
list(APPEND SERVER_SOURCES
    src/IntercomSummaryManager.h
    src/IntercomSummaryManager.cpp
    src/PresenceStatusManager.h
    src/PresenceStatusManager.cpp
    src/RemoteControlAccessKeeper.h
    src/RemoteControlAccessKeeper.cpp
    src/SvcVideoQualityManager.h
    src/SvcVideoQualityManager.cpp
    src/SvcVideoStreamData.h
    src/SvcVideoStreamData.cpp
)

list(APPEND SERVER_session_bookkeeping_TEST_SOURCES
    tests/IntercomSummaryManagerTest.cpp
    tests/PresenceStatusManagerTest.cpp
    tests/RemoteControlAccessKeeperTest.cpp
    tests/SvcVideoQualityManagerTest.cpp
    tests/SvcVideoStreamDataTest.cpp
)
