#pragma once

#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"

#include <QObject>
#include <QRunnable>

namespace network_message_processor_impl {

/// Cuts a room's id-to-last-modified map into pages and hashes them on the global thread pool,
/// away from the main thread; touches no engine or server object. The pool deletes it after
/// run().
class CreateTextMessagePagesResponseTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    /// The page size is the one the answer is computed with (see
    /// pageSizeWithinAnswer).
    CreateTextMessagePagesResponseTask(
        const client_server_protocol::TextMessagePagesRequest& request,
        const EntityIdToLastModifiedMap& textMessageIdToLastModifiedMap, qint64 pageSize);

    void run() override;

signals:
    /// The new answer, owned by the receiver.
    void done(client_server_protocol::TextMessagePagesResponse* response);

private:
    client_server_protocol::TextMessagePagesRequest m_request;
    EntityIdToLastModifiedMap m_textMessageIdToLastModifiedMap;
    qint64 m_pageSize;
};

} // namespace network_message_processor_impl
