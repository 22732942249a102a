# Permission states and chains, global and room permissions, server properties and the server
# option records (SMTP, directory server, push, web API tokens, web client, self-registration,
# self-signed certificate).
list(APPEND MODEL_SOURCES
    src/PermissionState.h src/PermissionState.cpp
    src/PermissionStateChain.h src/PermissionStateChain.cpp
    src/GlobalPermissions.h src/GlobalPermissions.cpp
    src/GlobalPermissionsChain.h src/GlobalPermissionsChain.cpp
    src/RoomPermissions.h src/RoomPermissions.cpp
    src/RoomPermissionsChain.h src/RoomPermissionsChain.cpp
    src/CustomPushOptionsForAndroid.h src/CustomPushOptionsForAndroid.cpp
    src/CustomPushOptionsForIOS.h src/CustomPushOptionsForIOS.cpp
    src/FirebaseOptions.h src/FirebaseOptions.cpp
    src/ServerPushNotificationOptions.h src/ServerPushNotificationOptions.cpp
    src/UserPushNotificationOptions.h src/UserPushNotificationOptions.cpp
    src/WebApiAccessToken.h src/WebApiAccessToken.cpp
    src/WebApiAccessTokens.h src/WebApiAccessTokens.cpp
    src/WebClientOptions.h src/WebClientOptions.cpp
    src/UserSelfRegistrationOptions.h src/UserSelfRegistrationOptions.cpp
    src/SelfSignedSslCertificateOptions.h src/SelfSignedSslCertificateOptions.cpp
    src/DirectoryFieldMapping.h src/DirectoryFieldMapping.cpp
    src/ServerPropertyType.h src/ServerPropertyType.cpp
    src/SmtpServerOptions.h src/SmtpServerOptions.cpp
    src/DirectoryServerOptions.h src/DirectoryServerOptions.cpp
    src/ServerProperty.h src/ServerProperty.cpp
)
# HostPort (directory server address) and the validators of the SMTP settings.
list(APPEND MODEL_DEPS misc input_validators)

macro(model_tests_permissions_options)
    add_component_test(model_permissions_options_tests
        SOURCES
            tests/permissions_options/PermissionsTestUtil.h
            tests/permissions_options/PermissionStateTest.cpp
            tests/permissions_options/GlobalPermissionsTest.cpp
            tests/permissions_options/RoomPermissionsTest.cpp
            tests/permissions_options/PushNotificationOptionsTest.cpp
            tests/permissions_options/WebApiAccessTokensTest.cpp
            tests/permissions_options/SmallOptionsTest.cpp
            tests/permissions_options/SmtpServerOptionsTest.cpp
            tests/permissions_options/DirectoryServerOptionsTest.cpp
            tests/permissions_options/ServerPropertyTest.cpp
        DEPS model)
endmacro()
list(APPEND MODEL_TEST_HOOKS permissions_options)
