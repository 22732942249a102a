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
///
/// The passwords are stretched side by side on the engine's password pool first, only those of
/// the entries that will be created: an entry whose name is stored already, or is an earlier
/// entry's, costs no stretch. The users are created when all are back, in request order, for
/// the users as they are then (an entry whose name was freed meanwhile is stretched then).
/// Holds its connection meanwhile.
class ImportUsersRequestHandler : public RequestHandler
{
public:
    // Enough to keep every thread of the pool busy, few enough that a login submitted meanwhile
    // waits behind at most these and not behind the whole import.
    static constexpr int kMaxStretchesInFlight = 8;

    explicit ImportUsersRequestHandler(const client_server_protocol::ImportUsersRequest& request);

    void startAndDeleteLater() override;

    /// An entry with its password stretched; `storedPasswordHash` is empty when the entry is
    /// skipped for its name anyway.
    struct PreparedUser
    {
        UserToImport entry;
        QString userName;
        QString storedPasswordHash;
        /// The password, SHA-1 hex; empty for a nameless entry.
        QString sha1Hex;
        bool isStretchAsked = false;
    };

    /// Creates the entries in order with the engine's signals blocked, restoring their previous
    /// blocking state at the end. Main thread only.
    static void doImport(const QList<PreparedUser>& preparedUsers, Engine* engine);

private:
    /// Finds the entries that would be created now and still lack their stretch, in order.
    void findStretchesToAsk();
    void submitNextStretch();
    void onStretchesDone();
    void finish();

    client_server_protocol::ImportUsersRequest m_request;
    QList<PreparedUser> m_preparedUsers;
    /// Indexes of the entries whose stretch is still to submit, in request order.
    QList<qsizetype> m_toStretch;
    qsizetype m_nextToSubmit = 0;
    qsizetype m_stretchesInFlight = 0;
};

} // namespace network_message_processor_impl
