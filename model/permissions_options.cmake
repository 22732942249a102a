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
)
list(APPEND MODEL_SOURCES
    src/SmtpServerOptions.h src/SmtpServerOptions.cpp
    src/DirectoryServerOptions.h src/DirectoryServerOptions.cpp
    src/ServerProperty.h src/ServerProperty.cpp
)
# HostPort and the input validators come from foundation/misc and foundation/input_validators;
# until those kits are in the tree, local stand-ins with the same interface take their place.
if(TARGET misc)
    list(APPEND MODEL_DEPS misc)
else()
    list(APPEND MODEL_SOURCES src/HostPortStandIn_p.h)
endif()
if(TARGET input_validators)
    list(APPEND MODEL_DEPS input_validators)
    set_source_files_properties(src/SmtpServerOptions.cpp
        PROPERTIES COMPILE_DEFINITIONS ORLIMO_MODEL_HAVE_INPUT_VALIDATORS)
else()
    list(APPEND MODEL_SOURCES src/SmtpFieldChecksStandIn_p.h)
endif()

macro(model_tests_permissions_options)
    # Every user of the model headers must pick the same HostPort (the real one or the
    # stand-in), so the choice travels with the library.
    if(TARGET misc)
        target_compile_definitions(model PUBLIC ORLIMO_MODEL_HAVE_MISC)
    endif()
    # The directory field mapping names user-property keys; its tests (and the server property
    # tests that reach it) link once those keys are part of the library.
    set(_permissions_options_key_tests "")
    if("src/UserPropertyKey.cpp" IN_LIST MODEL_SOURCES)
        set(_permissions_options_key_tests
            tests/permissions_options/DirectoryServerOptionsTest.cpp
            tests/permissions_options/ServerPropertyTest.cpp)
    endif()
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
            ${_permissions_options_key_tests}
        DEPS model)
endmacro()
list(APPEND MODEL_TEST_HOOKS permissions_options)
