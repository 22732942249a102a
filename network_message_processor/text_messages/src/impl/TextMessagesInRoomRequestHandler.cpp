/*
 * Answers with one page of messages from one side of a boundary message. The requested count is
 * clamped, the engine reads that many messages in the asked direction, and collect cuts them down
 * to what one answer can hold with their attachments. Comment counts are then taken for the
 * messages left after that cut. The whole path runs inside one call and reaches finalize before it
 * returns.
 */
#include "network_message_processor/text_messages/src/impl/TextMessagesInRoomRequestHandler.h"

#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "model/text_messages/src/TextMessage.h"
#include "network_message_processor/text_messages/src/impl/TextMessagesWithAttachments.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

#include <QMap>

namespace network_message_processor_impl {

using namespace client_server_protocol;

TextMessagesInRoomRequestHandler::TextMessagesInRoomRequestHandler(
    const TextMessagesInRoomRequest& request)
    : m_request(request)
{ }

void TextMessagesInRoomRequestHandler::startAndDeleteLater()
{
    Engine* const engine = server()->engine();
    TextMessageEngine* const textMessages = engine->textMessageEngine();
    const int count = AnswerSizeLimits::clampTextMessageCount(m_request.maxTextMessagesLimit());
    const bool isNext = m_request.direction() == MessageFetchDirection::Next;
    TextMessageSet fetched;
    // A count of zero or less skips the read, and the request is answered with an empty page
    // rather than an error.
    if (count > 0) {
        fetched = isNext
            ? textMessages->nextTextMessagesInRoom(m_request.roomId(),
                m_request.parentTextMessageId(), m_request.boundaryTextMessageId(), count)
            : textMessages->previousTextMessagesInRoom(m_request.roomId(),
                m_request.parentTextMessageId(), m_request.boundaryTextMessageId(), count);
    }
    // Previous pages end next to the boundary at their highest ids, next pages at their lowest.
    const TextMessagesWithAttachments page
        = TextMessagesWithAttachments::collect(fetched, !isNext, engine->attachmentEngine());

    // Counted from the page's own messages in the storage's parent index: the room's history
    // beyond the page is never read.
    QMap<qint64, qint32> commentCounts;
    // Has to follow collect: counted from the fetched set, the map could name messages that the
    // cut has dropped. An empty page needs no lookup.
    if (page.size() > 0) {
        QList<qint64> pageIds;
        pageIds.reserve(page.size());
        for (const TextMessage& textMessage : page.textMessages()) {
            pageIds.append(textMessage.textMessageId());
        }
        commentCounts = textMessages->commentCountsByTextMessageIds(
            m_request.roomId(), FlatSet<qint64>(pageIds));
    }
    finalize(new TextMessagesInRoomResponse(m_request.requestId(), m_request.roomId(),
        m_request.parentTextMessageId(), page.textMessages(), page.attachments(), commentCounts));
}

} // namespace network_message_processor_impl
