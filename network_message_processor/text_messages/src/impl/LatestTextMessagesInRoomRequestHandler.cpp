/*
 * Answers with a room's newest messages in two cuts: the engine limits them by the clamped count,
 * then collect() limits them by encoded size. The handler answers through finalize() instead of
 * returning a response.
 */
#include "network_message_processor/text_messages/src/impl/LatestTextMessagesInRoomRequestHandler.h"

#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "network_message_processor/text_messages/src/impl/TextMessagesWithAttachments.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

LatestTextMessagesInRoomRequestHandler::LatestTextMessagesInRoomRequestHandler(
    const LatestTextMessagesInRoomRequest& request)
    : m_request(request)
{ }

void LatestTextMessagesInRoomRequestHandler::startAndDeleteLater()
{
    Engine* const engine = server()->engine();
    // Zero or a negative limit becomes 0; the engine is then not asked and the answer goes out
    // empty.
    const int count = AnswerSizeLimits::clampTextMessageCount(m_request.maxTextMessagesLimit());
    TextMessageSet latest;
    if (count > 0) {
        latest = engine->textMessageEngine()->latestTextMessagesInRoom(
            m_request.roomId(), m_request.greaterThanTextMessageId(), count);
    }
    // The newest survive a cut: the client pages back from them.
    const TextMessagesWithAttachments newest
        = TextMessagesWithAttachments::collect(latest, true, engine->attachmentEngine());
    // May hold fewer messages than the count allowed, when the byte budget ran out first.
    finalize(new LatestTextMessagesInRoomResponse(
        m_request.requestId(), m_request.roomId(), newest.textMessages(), newest.attachments()));
}

} // namespace network_message_processor_impl
