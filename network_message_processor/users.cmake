# The user management handlers: create, import, rename, passwords, administrator role, status,
# profile fields, personal global permissions and the user search.
list(APPEND NMP_SOURCES
    users/src/impl/UsersRequestHandlers.cpp
    users/src/impl/UserChange.h
    users/src/impl/UserChange.cpp
    users/src/impl/CreateUserRequestHandler.h
    users/src/impl/CreateUserRequestHandler.cpp
    users/src/impl/ImportUsersRequestHandler.h
    users/src/impl/ImportUsersRequestHandler.cpp
    users/src/impl/SetUserNameRequestHandler.h
    users/src/impl/SetUserNameRequestHandler.cpp
    users/src/impl/SetUserPasswordRequestHandler.h
    users/src/impl/SetUserPasswordRequestHandler.cpp
    users/src/impl/ForceUserToChangeItsPasswordRequestHandler.h
    users/src/impl/ForceUserToChangeItsPasswordRequestHandler.cpp
    users/src/impl/SetUserAdminRoleRequestHandler.h
    users/src/impl/SetUserAdminRoleRequestHandler.cpp
    users/src/impl/SetUserStatusRequestHandler.h
    users/src/impl/SetUserStatusRequestHandler.cpp
    users/src/impl/SetUserProfileFieldsRequestHandler.h
    users/src/impl/SetUserProfileFieldsRequestHandler.cpp
    users/src/impl/SetPersonalGlobalPermissionsRequestHandler.h
    users/src/impl/SetPersonalGlobalPermissionsRequestHandler.cpp
    users/src/impl/SearchUserRequestHandler.h
    users/src/impl/SearchUserRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Users)
list(APPEND NMP_TEST_SOURCES
    users/tests/RunWithoutPermissionCheck.h
    users/tests/UserManagementRequestHandlersTest.cpp
)
