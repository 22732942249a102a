# The session area's handlers: handshake, connection init, logout, the session options, the
# web-API token renewal and the login against the local database or the directory server.
set(nmp_hl ${CMAKE_CURRENT_SOURCE_DIR}/handshake_login)
list(APPEND NMP_SOURCES
    ${nmp_hl}/src/impl/HandshakeLoginLogoutRequestHandlers.cpp
    ${nmp_hl}/src/impl/HandshakeRequestHandler.h
    ${nmp_hl}/src/impl/HandshakeRequestHandler.cpp
    ${nmp_hl}/src/impl/InitConnectionRequestHandler.h
    ${nmp_hl}/src/impl/InitConnectionRequestHandler.cpp
    ${nmp_hl}/src/impl/LogoutRequestHandler.h
    ${nmp_hl}/src/impl/LogoutRequestHandler.cpp
    ${nmp_hl}/src/impl/RenewWebApiAccessTokenRequestHandler.h
    ${nmp_hl}/src/impl/RenewWebApiAccessTokenRequestHandler.cpp
    ${nmp_hl}/src/impl/RequesterSessionSetting.h
    ${nmp_hl}/src/impl/SetPushNotificationEncryptionKeyRequestHandler.h
    ${nmp_hl}/src/impl/SetPushNotificationEncryptionKeyRequestHandler.cpp
    ${nmp_hl}/src/impl/SetUserPushNotificationOptionsRequestHandler.h
    ${nmp_hl}/src/impl/SetUserPushNotificationOptionsRequestHandler.cpp
    ${nmp_hl}/src/impl/login/LoginAdmission.h
    ${nmp_hl}/src/impl/login/LoginAdmission.cpp
    ${nmp_hl}/src/impl/login/LoginGate.h
    ${nmp_hl}/src/impl/login/LoginGate.cpp
    ${nmp_hl}/src/impl/login/LoginRequestHandler.h
    ${nmp_hl}/src/impl/login/LoginRequestHandler.cpp
    ${nmp_hl}/src/impl/login/LoginThrottle.h
    ${nmp_hl}/src/impl/login/LoginThrottle.cpp
    ${nmp_hl}/src/impl/login/LoginViaLocalDatabaseRoutine.h
    ${nmp_hl}/src/impl/login/LoginViaLocalDatabaseRoutine.cpp
    ${nmp_hl}/src/impl/login/LoginViaDirectoryServerRoutine.h
    ${nmp_hl}/src/impl/login/LoginViaDirectoryServerRoutine.cpp
)
list(APPEND NMP_HANDLER_AREAS HandshakeLoginLogout)
list(APPEND NMP_TEST_SOURCES
    ${nmp_hl}/tests/LoginServerFixture.h
    ${nmp_hl}/tests/LoginServerFixture.cpp
    ${nmp_hl}/tests/SessionRequestHandlersTest.cpp
    ${nmp_hl}/tests/LoginTest.cpp
    ${nmp_hl}/tests/DirectoryLoginTest.cpp
    ${nmp_hl}/tests/LoginAdmissionTest.cpp
    ${nmp_hl}/tests/LoginGateTest.cpp
    ${nmp_hl}/tests/LoginThrottleTest.cpp
)
# A flood of failed logins beside other users' work, for half a minute.
list(APPEND NMP_SLOW_TEST_SOURCES
    ${nmp_hl}/tests/LoginServerFixture.h
    ${nmp_hl}/tests/LoginServerFixture.cpp
    ${nmp_hl}/tests/LoginFloodTest.cpp
)
