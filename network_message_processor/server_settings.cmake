# The server settings area's handlers: the administrators' directory-server, SMTP, push and
# self-registration options, the test push and the test mail, and the server-id reset.
list(APPEND NMP_SOURCES
    server_settings/src/impl/DirectoryServerOptionsRequestHandlers.h
    server_settings/src/impl/DirectoryServerOptionsRequestHandlers.cpp
    server_settings/src/impl/PushNotificationOptionsRequestHandlers.h
    server_settings/src/impl/PushNotificationOptionsRequestHandlers.cpp
    server_settings/src/impl/ResetServerIdRequestHandler.h
    server_settings/src/impl/ResetServerIdRequestHandler.cpp
    server_settings/src/impl/SendTestEmailRequestHandler.h
    server_settings/src/impl/SendTestEmailRequestHandler.cpp
    server_settings/src/impl/ServerSettingsRequestHandlers.cpp
    server_settings/src/impl/SmtpServerOptionsRequestHandlers.h
    server_settings/src/impl/SmtpServerOptionsRequestHandlers.cpp
    server_settings/src/impl/SmtpServerOptionsUtil.h
    server_settings/src/impl/SmtpServerOptionsUtil.cpp
    server_settings/src/impl/UserSelfRegistrationOptionsRequestHandlers.h
    server_settings/src/impl/UserSelfRegistrationOptionsRequestHandlers.cpp
)
list(APPEND NMP_HANDLER_AREAS ServerSettings)
list(APPEND NMP_TEST_SOURCES
    server_settings/tests/ServerSettingsRequestHandlersTest.cpp
)
