/*
 * Fills one answer from several rooms, each with its own minimum message id. The rooms are walked
 * in map order and share one bundle, so the count and byte budget are spent across all of them,
 * and early rooms can leave nothing for later ones. A room the requester does not belong to is
 * skipped, while a full bundle ends the walk.
 */
#include "network_message_processor/text_messages/src/impl/TextMessageBundleRequestHandler.h"

#include "client_server_protocol/src/text_message/sync/TextMessageBundleResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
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
    // Fetched once, before the loop, so that each requested room needs only a lookup.
    const FlatSet<qint64> ownRoomIds
        = server()->engine()->userToRoomRelationEngine()->roomIdsByUserId(userId());
    TextMessagesWithAttachments bundle;
    const QMap<qint64, qint64>& rooms = m_request.roomIdToMinTextMessageIdMap();
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it) {
        // Also keeps the count passed to the engine above zero: the helper is entered only with
        // room for at least one message.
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
    // Only as many as the answer can still take, through the storage's room index from the
    // minimum id on: the room's history before it is never read.
    const int wanted = int(AnswerSizeLimits::MaxTextMessages - bundle->size());
    // With 990 messages already in the bundle, at most 10 are asked for.
    const TextMessageSet fetched = engine->textMessageEngine()->textMessagesInRoomFromTextMessageId(
        roomId, minTextMessageId, wanted);
    for (const TextMessage& textMessage : fetched) {
        if (!bundle->tryAdd(textMessage,
                engine->attachmentEngine()->attachmentsByTextMessageId(
                    textMessage.textMessageId()))) {
            // The message that did not fit is left out with all after it, while those added before
            // it stay. The caller stops too, so no later room is served past the cut.
            return false;
        }
    }
    return true;
}

} // namespace network_message_processor_impl
