// The self-registration, e-mail verification, user session and user picture handlers in the
// factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/registration/src/impl/CheckEmailAddressVerificationCodeRequestHandler.h"
#include "network_message_processor/registration/src/impl/DeleteUserSessionRequestHandler.h"
#include "network_message_processor/registration/src/impl/IsUserNameAvailableRequestHandler.h"
#include "network_message_processor/registration/src/impl/SendEmailAddressVerificationCodeRequestHandler.h"
#include "network_message_processor/registration/src/impl/SetUserPictureRequestHandler.h"
#include "network_message_processor/registration/src/impl/UserSelfRegistrationRequestHandler.h"
#include "network_message_processor/registration/src/impl/UserSelfRegistrationRequirementsRequestHandler.h"
#include "network_message_processor/registration/src/impl/UserSessionInfosRequestHandler.h"
#include "network_message_processor/registration/src/impl/UserThumbnailsRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Fills two tables that map a message type to a function creating its handler; only function
// addresses are stored, so no handler is made here. Type, handler and request have to be changed
// together: the message type is a plain key, and the compiler does not notice when it belongs to
// another request. The choice of table matters too, because a handler meant for people without an
// account is of no use to them among the logged-in entries.
void addRegistrationRequestHandlers(RequestHandlerTables& tables)
{
    // These requests come from people who have no account yet, so their handlers cannot lean on a
    // logged-in user.
    tables.sessionFree.insert(NetworkMessageType::IsUserNameAvailableRequest,
        &createRequestHandler<IsUserNameAvailableRequestHandler, IsUserNameAvailableRequest>);
    tables.sessionFree.insert(NetworkMessageType::UserSelfRegistrationRequirementsRequest,
        &createRequestHandler<UserSelfRegistrationRequirementsRequestHandler,
            UserSelfRegistrationRequirementsRequest>);
    // With no login in front of it, the handler itself checks the options, the name, the password
    // and, where required, the verification code.
    tables.sessionFree.insert(NetworkMessageType::UserSelfRegistrationRequest,
        &createRequestHandler<UserSelfRegistrationRequestHandler, UserSelfRegistrationRequest>);
    // Each accepted request sends a mail, so the handler applies the pool's limits per address and
    // per connection.
    tables.sessionFree.insert(NetworkMessageType::SendEmailAddressVerificationCodeRequest,
        &createRequestHandler<SendEmailAddressVerificationCodeRequestHandler,
            SendEmailAddressVerificationCodeRequest>);
    tables.sessionFree.insert(NetworkMessageType::CheckEmailAddressVerificationCodeRequest,
        &createRequestHandler<CheckEmailAddressVerificationCodeRequestHandler,
            CheckEmailAddressVerificationCodeRequest>);
    // Needs a known requester, since the right to end a session depends on whose it is and on
    // whether the requester is an administrator.
    tables.loggedIn.insert(NetworkMessageType::DeleteUserSessionRequest,
        &createRequestHandler<DeleteUserSessionRequestHandler, DeleteUserSessionRequest>);
    tables.loggedIn.insert(NetworkMessageType::UserSessionInfosRequest,
        &createRequestHandler<UserSessionInfosRequestHandler, UserSessionInfosRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetUserPictureRequest,
        &createRequestHandler<SetUserPictureRequestHandler, SetUserPictureRequest>);
    tables.loggedIn.insert(NetworkMessageType::UserThumbnailsRequest,
        &createRequestHandler<UserThumbnailsRequestHandler, UserThumbnailsRequest>);
}

} // namespace network_message_processor_impl
