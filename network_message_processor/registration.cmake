# The registration area's handlers: the user-name check, the self-registration with its e-mail
# address verification (the code pool and the mail), the user session list and deletion, and the
# user pictures and thumbnails.
set(nmp_reg ${CMAKE_CURRENT_SOURCE_DIR}/registration)
list(APPEND NMP_SOURCES
    ${nmp_reg}/src/impl/RegistrationRequestHandlers.cpp
    ${nmp_reg}/src/impl/CheckEmailAddressVerificationCodeRequestHandler.h
    ${nmp_reg}/src/impl/CheckEmailAddressVerificationCodeRequestHandler.cpp
    ${nmp_reg}/src/impl/DeleteUserSessionRequestHandler.h
    ${nmp_reg}/src/impl/DeleteUserSessionRequestHandler.cpp
    ${nmp_reg}/src/impl/EmailAddressVerificationData.h
    ${nmp_reg}/src/impl/EmailAddressVerificationData.cpp
    ${nmp_reg}/src/impl/EmailAddressVerificationDataPool.h
    ${nmp_reg}/src/impl/EmailAddressVerificationDataPool.cpp
    ${nmp_reg}/src/impl/IsUserNameAvailableRequestHandler.h
    ${nmp_reg}/src/impl/IsUserNameAvailableRequestHandler.cpp
    ${nmp_reg}/src/impl/SendEmailAddressVerificationCodeRequestHandler.h
    ${nmp_reg}/src/impl/SendEmailAddressVerificationCodeRequestHandler.cpp
    ${nmp_reg}/src/impl/SetUserPictureRequestHandler.h
    ${nmp_reg}/src/impl/SetUserPictureRequestHandler.cpp
    ${nmp_reg}/src/impl/UserSelfRegistrationRequestHandler.h
    ${nmp_reg}/src/impl/UserSelfRegistrationRequestHandler.cpp
    ${nmp_reg}/src/impl/UserSelfRegistrationRequirementsRequestHandler.h
    ${nmp_reg}/src/impl/UserSelfRegistrationRequirementsRequestHandler.cpp
    ${nmp_reg}/src/impl/UserSessionInfosRequestHandler.h
    ${nmp_reg}/src/impl/UserSessionInfosRequestHandler.cpp
    ${nmp_reg}/src/impl/UserThumbnailsRequestHandler.h
    ${nmp_reg}/src/impl/UserThumbnailsRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Registration)
list(APPEND NMP_TEST_SOURCES
    ${nmp_reg}/tests/RegistrationServerFixture.h
    ${nmp_reg}/tests/RegistrationServerFixture.cpp
    ${nmp_reg}/tests/EmailAddressVerificationTest.cpp
    ${nmp_reg}/tests/SelfRegistrationTest.cpp
    ${nmp_reg}/tests/UserSessionsAndPicturesTest.cpp
)
