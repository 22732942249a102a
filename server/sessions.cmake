# User sessions: the session, its pool and expiry, the helpers around them, the connection
# selector that addresses events to sessions, and the fan-out of engine events and server
# settings to the clients.
list(APPEND SERVER_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/src/ConnectionSelector.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/ConnectionSelector.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/EngineEventHandler.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/EngineEventHandler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/ServerPropertyChangedEngineEventHandler.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/ServerPropertyChangedEngineEventHandler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSession.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSession.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionExpirer.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionExpirer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionPool.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionPool.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionUtil.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/UserSessionUtil.cpp
)

list(APPEND SERVER_sessions_TEST_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/ConnectionSelectorTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/EngineEventHandlerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/ServerPropertyChangedEngineEventHandlerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/UserSessionExpirerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/UserSessionPoolTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/UserSessionTest.cpp
)
