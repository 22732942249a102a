# The user management handlers: create, import, rename, passwords, administrator role, status,
# profile fields, personal global permissions and the user search.
set(nmp_users ${CMAKE_CURRENT_SOURCE_DIR}/users)
list(APPEND NMP_SOURCES
    ${nmp_users}/src/impl/UsersRequestHandlers.cpp
    ${nmp_users}/src/impl/UserChange.h
    ${nmp_users}/src/impl/UserChange.cpp
    ${nmp_users}/src/impl/CreateUserRequestHandler.h
    ${nmp_users}/src/impl/CreateUserRequestHandler.cpp
    ${nmp_users}/src/impl/ImportUsersRequestHandler.h
    ${nmp_users}/src/impl/ImportUsersRequestHandler.cpp
    ${nmp_users}/src/impl/SetUserNameRequestHandler.h
    ${nmp_users}/src/impl/SetUserNameRequestHandler.cpp
    ${nmp_users}/src/impl/SetUserPasswordRequestHandler.h
    ${nmp_users}/src/impl/SetUserPasswordRequestHandler.cpp
    ${nmp_users}/src/impl/ForceUserToChangeItsPasswordRequestHandler.h
    ${nmp_users}/src/impl/ForceUserToChangeItsPasswordRequestHandler.cpp
    ${nmp_users}/src/impl/SetUserAdminRoleRequestHandler.h
    ${nmp_users}/src/impl/SetUserAdminRoleRequestHandler.cpp
    ${nmp_users}/src/impl/SetUserStatusRequestHandler.h
    ${nmp_users}/src/impl/SetUserStatusRequestHandler.cpp
    ${nmp_users}/src/impl/SetUserProfileFieldsRequestHandler.h
    ${nmp_users}/src/impl/SetUserProfileFieldsRequestHandler.cpp
    ${nmp_users}/src/impl/SetPersonalGlobalPermissionsRequestHandler.h
    ${nmp_users}/src/impl/SetPersonalGlobalPermissionsRequestHandler.cpp
    ${nmp_users}/src/impl/SearchUserRequestHandler.h
    ${nmp_users}/src/impl/SearchUserRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Users)
list(APPEND NMP_TEST_SOURCES
    ${nmp_users}/tests/RunWithoutPermissionCheck.h
    ${nmp_users}/tests/UserManagementRequestHandlersTest.cpp
)
