/*
 * Holds its own request and map as members, so the paging in run() needs nothing from the handler
 * that queued it.
 */
#include "network_message_processor/text_messages/src/impl/CreateTextMessagePagesResponseTask.h"

#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "model/users_rooms/src/EntityPageList.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

CreateTextMessagePagesResponseTask::CreateTextMessagePagesResponseTask(
    const TextMessagePagesRequest& request,
    const EntityIdToLastModifiedMap& textMessageIdToLastModifiedMap, qint64 pageSize)
    : m_request(request)
    , m_textMessageIdToLastModifiedMap(textMessageIdToLastModifiedMap)
    , m_pageSize(pageSize)
{
    setAutoDelete(true);
}

void CreateTextMessagePagesResponseTask::run()
{
    // Emitted on the pool's thread; with the default connection type a receiver living on another
    // thread gets it as a queued call.
    emit done(new TextMessagePagesResponse(m_request.requestId(), m_request.roomId(),
        m_textMessageIdToLastModifiedMap.paginate(m_pageSize)));
}

} // namespace network_message_processor_impl
