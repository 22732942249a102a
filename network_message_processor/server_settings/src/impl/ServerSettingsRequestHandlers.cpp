// The server settings handlers in the factory's tables. Only administrators reach them: the
// permission checker refuses everybody else before a handler is made.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/server_settings/src/impl/DirectoryServerOptionsRequestHandlers.h"
#include "network_message_processor/server_settings/src/impl/PushNotificationOptionsRequestHandlers.h"
#include "network_message_processor/server_settings/src/impl/ResetServerIdRequestHandler.h"
#include "network_message_processor/server_settings/src/impl/SendTestEmailRequestHandler.h"
#include "network_message_processor/server_settings/src/impl/SmtpServerOptionsRequestHandlers.h"
#include "network_message_processor/server_settings/src/impl/UserSelfRegistrationOptionsRequestHandlers.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Adds eleven entries, each tying a message type to a function that makes the handler for it; no
// handler is created here. The compiler does not tie the enum key to the two template arguments,
// so the message type, the handler and the request class of an entry have to be matched by hand.
// Nothing in an entry says "administrators only": a new message type also needs its rule in the
// permission checker.
void addServerSettingsRequestHandlers(RequestHandlerTables& tables)
{
    // The pair for the directory server uses an explicit flag in the set request to tell a new
    // password from an unchanged one.
    tables.loggedIn.insert(NetworkMessageType::DirectoryServerOptionsRequest,
        &createRequestHandler<DirectoryServerOptionsRequestHandler, DirectoryServerOptionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetDirectoryServerOptionsRequest,
        &createRequestHandler<SetDirectoryServerOptionsRequestHandler,
            SetDirectoryServerOptionsRequest>);
    // Here the pair has no such flag: the private key is blanked when read, and an empty one in
    // the set request keeps the stored key.
    tables.loggedIn.insert(NetworkMessageType::ServerPushNotificationOptionsRequest,
        &createRequestHandler<ServerPushNotificationOptionsRequestHandler,
            ServerPushNotificationOptionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetServerPushNotificationOptionsRequest,
        &createRequestHandler<SetServerPushNotificationOptionsRequestHandler,
            SetServerPushNotificationOptionsRequest>);
    // Stores nothing; it only triggers sends to the sessions chosen by the request's target.
    tables.loggedIn.insert(NetworkMessageType::TestPushNotificationRequest,
        &createRequestHandler<TestPushNotificationRequestHandler, TestPushNotificationRequest>);
    // The SMTP pair follows the same rule as the push pair, with the account's password in place
    // of the key.
    tables.loggedIn.insert(NetworkMessageType::SmtpServerOptionsRequest,
        &createRequestHandler<SmtpServerOptionsRequestHandler, SmtpServerOptionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetSmtpServerOptionsRequest,
        &createRequestHandler<SetSmtpServerOptionsRequestHandler, SetSmtpServerOptionsRequest>);
    // Registered like the others, although its handler answers later, when the SMTP client
    // reports.
    tables.loggedIn.insert(NetworkMessageType::SendTestEmailRequest,
        &createRequestHandler<SendTestEmailRequestHandler, SendTestEmailRequest>);
    tables.loggedIn.insert(NetworkMessageType::UserSelfRegistrationOptionsRequest,
        &createRequestHandler<UserSelfRegistrationOptionsRequestHandler,
            UserSelfRegistrationOptionsRequest>);
    tables.loggedIn.insert(NetworkMessageType::SetUserSelfRegistrationOptionsRequest,
        &createRequestHandler<SetUserSelfRegistrationOptionsRequestHandler,
            SetUserSelfRegistrationOptionsRequest>);
    // The most drastic entry: its handler ends all user sessions, so the requester's own
    // connection closes after the answer.
    tables.loggedIn.insert(NetworkMessageType::ResetServerIdRequest,
        &createRequestHandler<ResetServerIdRequestHandler, ResetServerIdRequest>);
}

} // namespace network_message_processor_impl
