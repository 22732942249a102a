#include "network_message_processor/text_messages/src/impl/CreateTextMessageRequestHandler.h"

#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "permissions/src/CreateTextMessagePermissionWatcher.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

CreateTextMessageRequestHandler::CreateTextMessageRequestHandler(
    const CreateTextMessageRequest& request)
    : m_request(request)
{ }

QString CreateTextMessageRequestHandler::msgCannotCreateTextMessage()
{
    return QStringLiteral("Cannot create TextMessage in database.");
}

Response* CreateTextMessageRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    // The guard decided on the room and the comment flag alone; a comment's parent is checked
    // here, and a parent id of 0 or below is stored as 0, the form by which the room's history
    // is paged, so that such a message is not lost to paging.
    qint64 parentTextMessageId = 0;
    if (TextMessage::isParentTextMessageIdDefined(m_request.parentTextMessageId())) {
        const CreateTextMessagePermissionWatcher watcher(m_request.roomId(),
            m_request.textMessageType(), m_request.parentTextMessageId(), userId(), engine);
        if (watcher.permission().isDenied()) {
            return new CreateTextMessageResponse(
                m_request.requestId(), ResponseError(watcher.permission().displayText()), -1);
        }
        parentTextMessageId = m_request.parentTextMessageId();
    }
    // The engine answers with the id it took even when it refused the message (and logged
    // why): only a message that was stored is reported as sent.
    bool isStored = false;
    const qint64 textMessageId = engine->textMessageEngine()->createTextMessage(userId(),
        m_request.roomId(), parentTextMessageId, m_request.textMessageType(),
        m_request.textMarkupType(), m_request.text(),
        TextMessageProperties::fromByteArray(m_request.properties()), &isStored);
    if (!isStored) {
        return new CreateTextMessageResponse(
            m_request.requestId(), ResponseError(msgCannotCreateTextMessage()), -1);
    }
    return new CreateTextMessageResponse(m_request.requestId(), ResponseError(), textMessageId);
}

} // namespace network_message_processor_impl
