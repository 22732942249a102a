# The registration area's handlers: the user-name check, the self-registration with its e-mail
# address verification (the code pool and the mail), the user session list and deletion, and the
# user pictures and thumbnails.
list(APPEND NMP_SOURCES
    registration/src/impl/RegistrationRequestHandlers.cpp
    registration/src/impl/CheckEmailAddressVerificationCodeRequestHandler.h
    registration/src/impl/CheckEmailAddressVerificationCodeRequestHandler.cpp
    registration/src/impl/DeleteUserSessionRequestHandler.h
    registration/src/impl/DeleteUserSessionRequestHandler.cpp
    registration/src/impl/EmailAddressVerificationData.h
    registration/src/impl/EmailAddressVerificationData.cpp
    registration/src/impl/EmailAddressVerificationDataPool.h
    registration/src/impl/EmailAddressVerificationDataPool.cpp
    registration/src/impl/IsUserNameAvailableRequestHandler.h
    registration/src/impl/IsUserNameAvailableRequestHandler.cpp
    registration/src/impl/SendEmailAddressVerificationCodeRequestHandler.h
    registration/src/impl/SendEmailAddressVerificationCodeRequestHandler.cpp
    registration/src/impl/SetUserPictureRequestHandler.h
    registration/src/impl/SetUserPictureRequestHandler.cpp
    registration/src/impl/UserSelfRegistrationRequestHandler.h
    registration/src/impl/UserSelfRegistrationRequestHandler.cpp
    registration/src/impl/UserSelfRegistrationRequirementsRequestHandler.h
    registration/src/impl/UserSelfRegistrationRequirementsRequestHandler.cpp
    registration/src/impl/UserSessionInfosRequestHandler.h
    registration/src/impl/UserSessionInfosRequestHandler.cpp
    registration/src/impl/UserThumbnailsRequestHandler.h
    registration/src/impl/UserThumbnailsRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Registration)
list(APPEND NMP_TEST_SOURCES
    registration/tests/RegistrationServerFixture.h
    registration/tests/RegistrationServerFixture.cpp
    registration/tests/EmailAddressVerificationTest.cpp
    registration/tests/SelfRegistrationTest.cpp
    registration/tests/UserSessionsAndPicturesTest.cpp
)
