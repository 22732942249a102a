#include "network_message_processor/text_messages/src/impl/TextMessagePagesRequestHandler.h"

#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "network_message_processor/text_messages/src/impl/CreateTextMessagePagesResponseTask.h"
#include "network_message_processor/text_messages/src/impl/TextMessagesWithAttachments.h"
#include "server/src/OrlimoServer.h"

#include <QThreadPool>

namespace network_message_processor_impl {

using namespace client_server_protocol;

TextMessagePagesRequestHandler::TextMessagePagesRequestHandler(
    const TextMessagePagesRequest& request)
    : m_request(request)
{ }

void TextMessagePagesRequestHandler::startAndDeleteLater()
{
    Engine* const engine = server()->engine();
    if (!isRoomMember(engine, userId(), m_request.roomId())) {
        finalize(new TextMessagePagesResponse(
            m_request.requestId(), m_request.roomId(), EntityPageList()));
        return;
    }
    const EntityIdToLastModifiedMap map
        = engine->textMessageEngine()->textMessageIdToLastModifiedMap(m_request.roomId());
    auto* task = new CreateTextMessagePagesResponseTask(
        m_request, map, pageSizeWithinAnswer(m_request.textMessagesPerPage(), map.size()));
    connect(task, &CreateTextMessagePagesResponseTask::done, this,
        &TextMessagePagesRequestHandler::finalize);
    QThreadPool::globalInstance()->start(task);
}

} // namespace network_message_processor_impl
