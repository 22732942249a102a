# Presence, intercom summaries, remote-control allowances and the scalable-video layer choice:
# the per-user and per-session bookkeeping that the request handlers and the engine-event
# fan-out consult.
list(APPEND SERVER_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/src/IntercomSummaryManager.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/IntercomSummaryManager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/PresenceStatusManager.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/PresenceStatusManager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/RemoteControlAccessKeeper.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/RemoteControlAccessKeeper.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/SvcVideoQualityManager.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/SvcVideoQualityManager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/SvcVideoStreamData.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/SvcVideoStreamData.cpp
)

list(APPEND SERVER_session_bookkeeping_TEST_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/IntercomSummaryManagerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/PresenceStatusManagerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/RemoteControlAccessKeeperTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/SvcVideoQualityManagerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/SvcVideoStreamDataTest.cpp
)
