# The session area's handlers: handshake, connection init, logout, the session options, the
# web-API token renewal and the login against the local database or the directory server.
list(APPEND NMP_SOURCES
    handshake_login/src/impl/HandshakeLoginLogoutRequestHandlers.cpp
    handshake_login/src/impl/HandshakeRequestHandler.h
    handshake_login/src/impl/HandshakeRequestHandler.cpp
    handshake_login/src/impl/InitConnectionRequestHandler.h
    handshake_login/src/impl/InitConnectionRequestHandler.cpp
    handshake_login/src/impl/LogoutRequestHandler.h
    handshake_login/src/impl/LogoutRequestHandler.cpp
    handshake_login/src/impl/RenewWebApiAccessTokenRequestHandler.h
    handshake_login/src/impl/RenewWebApiAccessTokenRequestHandler.cpp
    handshake_login/src/impl/RequesterSessionSetting.h
    handshake_login/src/impl/SetPushNotificationEncryptionKeyRequestHandler.h
    handshake_login/src/impl/SetPushNotificationEncryptionKeyRequestHandler.cpp
    handshake_login/src/impl/SetUserPushNotificationOptionsRequestHandler.h
    handshake_login/src/impl/SetUserPushNotificationOptionsRequestHandler.cpp
    handshake_login/src/impl/login/LoginAdmission.h
    handshake_login/src/impl/login/LoginAdmission.cpp
    handshake_login/src/impl/login/LoginGate.h
    handshake_login/src/impl/login/LoginGate.cpp
    handshake_login/src/impl/login/LoginRequestHandler.h
    handshake_login/src/impl/login/LoginRequestHandler.cpp
    handshake_login/src/impl/login/LoginThrottle.h
    handshake_login/src/impl/login/LoginThrottle.cpp
    handshake_login/src/impl/login/LoginViaLocalDatabaseRoutine.h
    handshake_login/src/impl/login/LoginViaLocalDatabaseRoutine.cpp
    handshake_login/src/impl/login/LoginViaDirectoryServerRoutine.h
    handshake_login/src/impl/login/LoginViaDirectoryServerRoutine.cpp
)
list(APPEND NMP_HANDLER_AREAS HandshakeLoginLogout)
list(APPEND NMP_TEST_SOURCES
    handshake_login/tests/LoginServerFixture.h
    handshake_login/tests/LoginServerFixture.cpp
    handshake_login/tests/SessionRequestHandlersTest.cpp
    handshake_login/tests/LoginTest.cpp
    handshake_login/tests/DirectoryLoginTest.cpp
    handshake_login/tests/LoginAdmissionTest.cpp
    handshake_login/tests/LoginGateTest.cpp
    handshake_login/tests/LoginThrottleTest.cpp
    handshake_login/tests/LoginCrowdTest.cpp
)
# A flood of failed logins beside other users' work, for half a minute.
list(APPEND NMP_SLOW_TEST_SOURCES
    handshake_login/tests/LoginServerFixture.h
    handshake_login/tests/LoginServerFixture.cpp
    handshake_login/tests/LoginFloodTest.cpp
)
