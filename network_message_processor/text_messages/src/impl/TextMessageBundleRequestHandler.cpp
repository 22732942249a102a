#include "network_message_processor/text_messages/src/impl/TextMessageBundleRequestHandler.h"

#include "client_server_protocol/src/text_message/sync/TextMessageBundleResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/TextMessage.h"
#include "network_message_processor/text_messages/src/impl/TextMessagesWithAttachments.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

#include <QtDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

TextMessageBundleRequestHandler::TextMessageBundleRequestHandler(
    const TextMessageBundleRequest& request)
    : m_request(request)
{ }

void TextMessageBundleRequestHandler::startAndDeleteLater()
{
    const FlatSet<qint64> ownRoomIds
        = server()->engine()->userToRoomRelationEngine()->roomIdsByUserId(userId());
    TextMessagesWithAttachments bundle;
    const QMap<qint64, qint64>& rooms = m_request.roomIdToMinTextMessageIdMap();
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it) {
        if (bundle.size() >= AnswerSizeLimits::MaxTextMessages) {
            break;
        }
        if (!ownRoomIds.contains(it.key())) {
            qWarning() << "Attempt to retrieve TextMessage-s from not own room:" << it.key();
            continue;
        }
        if (!textMessagesWithTheirAttachments(it.key(), it.value(), &bundle)) {
            break;
        }
    }
    finalize(new TextMessageBundleResponse(
        m_request.requestId(), bundle.textMessages(), bundle.attachments()));
}

bool TextMessageBundleRequestHandler::textMessagesWithTheirAttachments(
    qint64 roomId, qint64 minTextMessageId, TextMessagesWithAttachments* bundle) const
{
    Engine* const engine = server()->engine();
    TextMessageEngine* const textMessages = engine->textMessageEngine();
    // The room's chart (from the cache) lists every message of the room by id, so the walk
    // starts at the minimum id instead of reading the room's history.
    const DiscussionChart chart = textMessages->discussionChartByRoomId(roomId);
    const QMap<qint64, qint64>& ids = chart.textMessageIdToCreatedUtcMillisMap();
    for (auto it = ids.lowerBound(minTextMessageId); it != ids.cend(); ++it) {
        const TextMessage textMessage = textMessages->findTextMessageByTextMessageId(it.key());
        if (textMessage.isNull()) {
            qCritical().noquote() << EngineError::msgTextMessageNotFoundByTextMessageId(it.key());
            return true;
        }
        if (!bundle->tryAdd(
                textMessage, engine->attachmentEngine()->attachmentsByTextMessageId(it.key()))) {
            return false;
        }
    }
    return true;
}

} // namespace network_message_processor_impl
