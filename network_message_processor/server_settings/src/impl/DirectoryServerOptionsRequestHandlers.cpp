/*
 * Reads and stores the directory-server options while keeping the bind password out of the
 * answers. Reading blanks the password in a copy of the stored record; writing combines the
 * requested record with either its own password or the stored one. Both rebuild the record through
 * the same helper and reach the storage through the server's property engine.
 */
#include "network_message_processor/server_settings/src/impl/DirectoryServerOptionsRequestHandlers.h"

#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

// Rebuilds the record from its ten values, exchanging only the password. The values go in by
// position, and a field added to the options has to be passed on here as well, or both reading and
// storing would drop it.
DirectoryServerOptions withAdminPassword(
    const DirectoryServerOptions& options, const QString& adminPassword)
{
    return DirectoryServerOptions(options.isDirectoryServerEnabled(), options.hostPort(),
        options.isSslEnabled(), options.adminDn(), adminPassword, options.baseDnForUserAuth(),
        options.attrNameForUserAuth(), options.isUserSyncEnabled(),
        options.userSyncIntervalInMillis(), options.fieldMapping());
}

} // namespace

DirectoryServerOptionsRequestHandler::DirectoryServerOptionsRequestHandler(
    const DirectoryServerOptionsRequest& request)
    : m_request(request)
{ }

Response* DirectoryServerOptionsRequestHandler::handle()
{
    DirectoryServerOptions options
        = server()->engine()->serverPropertyEngine()->directoryServerOptions();
    // A null record stays null: there is no password in it to hide.
    if (!options.isNull()) {
        options = withAdminPassword(options, QString());
    }
    return new DirectoryServerOptionsResponse(m_request.requestId(), ResponseError(), options);
}

SetDirectoryServerOptionsRequestHandler::SetDirectoryServerOptionsRequestHandler(
    const SetDirectoryServerOptionsRequest& request)
    : m_request(request)
{ }

Response* SetDirectoryServerOptionsRequestHandler::handle()
{
    ServerPropertyEngine* properties = server()->engine()->serverPropertyEngine();
    const DirectoryServerOptions& requested = m_request.directoryServerOptions();
    // Clients never see the stored password, so an unchanged one is not sent back.
    const QString adminPassword = m_request.changeAdminPassword()
        ? requested.adminPassword()
        : properties->directoryServerOptions().adminPassword();
    // The flag decides, not the text: with the flag set, an empty password replaces the stored
    // one; without it, a password in the request is ignored. The stored password has to be read
    // before this call overwrites the record.
    properties->setDirectoryServerOptions(withAdminPassword(requested, adminPassword));
    return new SetDirectoryServerOptionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
