#pragma once

#include "client_server_protocol/src/user/import_users/ImportUsersRequest.h"
#include "network_message_processor/src/RequestHandler.h"

#include <QList>

class Engine;

namespace network_message_processor_impl {

/// Creates many users with their public-room memberships in one go. Problems of single entries
/// are logged and skipped, never answered. The import's own changes raise no engine events;
/// instead every connection of the users that existed before is told once to synchronise, and
/// the UDP relay is handed the memberships afresh.
class ImportUsersRequestHandler : public RequestHandler
{
public:
    explicit ImportUsersRequestHandler(const client_server_protocol::ImportUsersRequest& request);

    client_server_protocol::Response* handle() override;

    /// Creates the entries in order with the engine's signals blocked, restoring their previous
    /// blocking state at the end. Main thread only.
    static void doImport(const QList<UserToImport>& usersToImport, Engine* engine);

private:
    client_server_protocol::ImportUsersRequest m_request;
};

} // namespace network_message_processor_impl
