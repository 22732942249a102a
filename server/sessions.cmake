# User sessions: the session, its pool and expiry, the helpers around them, the connection
# selector that addresses events to sessions, and the fan-out of engine events and server
# settings to the clients.
list(APPEND SERVER_SOURCES
    src/ConnectionSelector.h
    src/ConnectionSelector.cpp
    src/EngineEventHandler.h
    src/EngineEventHandler.cpp
    src/ServerPropertyChangedEngineEventHandler.h
    src/ServerPropertyChangedEngineEventHandler.cpp
    src/UserSession.h
    src/UserSession.cpp
    src/UserSessionExpirer.h
    src/UserSessionExpirer.cpp
    src/UserSessionPool.h
    src/UserSessionPool.cpp
    src/UserSessionUtil.h
    src/UserSessionUtil.cpp
)

list(APPEND SERVER_sessions_TEST_SOURCES
    tests/ConnectionSelectorTest.cpp
    tests/EngineEventHandlerTest.cpp
    tests/ServerPropertyChangedEngineEventHandlerTest.cpp
    tests/UserSessionExpirerTest.cpp
    tests/UserSessionPoolTest.cpp
    tests/UserSessionTest.cpp
)
