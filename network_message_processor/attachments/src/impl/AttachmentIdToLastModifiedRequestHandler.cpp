/*
 * Answers with the ids and modification times of a room's attachments in a requested id range. A
 * requester without read permission is answered at once; otherwise idMapWithinAnswer drives the
 * engine's stepwise read through one callback and delivers the finished map through another.
 */
#include "network_message_processor/attachments/src/impl/AttachmentIdToLastModifiedRequestHandler.h"

#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "permissions/src/ReadRoomContentPermissionWatcher.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentIdToLastModifiedRequestHandler::AttachmentIdToLastModifiedRequestHandler(
    const AttachmentIdToLastModifiedRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

void AttachmentIdToLastModifiedRequestHandler::startAndDeleteLater()
{
    Engine* const engine = server()->engine();
    // Every logged-in user passes the permission rules here, yet the map names a room's files
    // and when they changed: only those who may read the room learn it.
    if (!ReadRoomContentPermissionWatcher(m_request.roomId(), userId(), engine)
             .permission()
             .isGranted()) {
        finalize(new AttachmentIdToLastModifiedResponse(m_request.requestId(), m_request.roomId(),
            m_request.attachmentIdRange(), EntityIdToLastModifiedMap()));
        return;
    }
    // Needed only from here on, where the read can outlast this call; the refusal above has
    // already been answered.
    endWhenRequesterGoes();
    AttachmentEngine* const attachments = engine->attachmentEngine();
    const qint64 roomId = m_request.roomId();
    const EntityIdRange range = m_request.attachmentIdRange();
    idMapWithinAnswer(
        range,
        [this, attachments, roomId, range](qint64 limit, auto ready) {
            // The locals are captured by value because the steps can run after this method has
            // returned. The last callback ends the request by closing instead of with a response.
            attachments->attachmentIdToLastModifiedMapInSteps(
                roomId, range, limit, this, std::move(ready), [this] { finalizeByClosing(); });
        },
        [this](const EntityIdToLastModifiedMap& map, const EntityIdRange& answered) {
            // Sends the range reported as answered, not the requested one, so the client knows
            // which ids the map speaks for.
            finalize(new AttachmentIdToLastModifiedResponse(
                m_request.requestId(), m_request.roomId(), answered, map));
        });
}

} // namespace network_message_processor_impl
