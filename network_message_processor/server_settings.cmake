# The server settings area's handlers: the administrators' directory-server, SMTP, push and
# self-registration options, the test push and the test mail, and the server-id reset.
set(nmp_ss ${CMAKE_CURRENT_SOURCE_DIR}/server_settings)
list(APPEND NMP_SOURCES
    ${nmp_ss}/src/impl/DirectoryServerOptionsRequestHandlers.h
    ${nmp_ss}/src/impl/DirectoryServerOptionsRequestHandlers.cpp
    ${nmp_ss}/src/impl/PushNotificationOptionsRequestHandlers.h
    ${nmp_ss}/src/impl/PushNotificationOptionsRequestHandlers.cpp
    ${nmp_ss}/src/impl/ResetServerIdRequestHandler.h
    ${nmp_ss}/src/impl/ResetServerIdRequestHandler.cpp
    ${nmp_ss}/src/impl/SendTestEmailRequestHandler.h
    ${nmp_ss}/src/impl/SendTestEmailRequestHandler.cpp
    ${nmp_ss}/src/impl/ServerSettingsRequestHandlers.cpp
    ${nmp_ss}/src/impl/SmtpServerOptionsRequestHandlers.h
    ${nmp_ss}/src/impl/SmtpServerOptionsRequestHandlers.cpp
    ${nmp_ss}/src/impl/SmtpServerOptionsUtil.h
    ${nmp_ss}/src/impl/SmtpServerOptionsUtil.cpp
    ${nmp_ss}/src/impl/UserSelfRegistrationOptionsRequestHandlers.h
    ${nmp_ss}/src/impl/UserSelfRegistrationOptionsRequestHandlers.cpp
)
list(APPEND NMP_HANDLER_AREAS ServerSettings)
list(APPEND NMP_TEST_SOURCES
    ${nmp_ss}/tests/ServerSettingsRequestHandlersTest.cpp
)
