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
{ }

Response* AttachmentIdToLastModifiedRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    // Every logged-in user passes the permission rules here, yet the map names a room's files
    // and when they changed: only those who may read the room learn it.
    EntityIdRange range = m_request.attachmentIdRange();
    EntityIdToLastModifiedMap map;
    if (ReadRoomContentPermissionWatcher(m_request.roomId(), userId(), engine)
            .permission()
            .isGranted()) {
        // One entry past the bound tells the crop that the range goes on.
        map = engine->attachmentEngine()->attachmentIdToLastModifiedMapFirst(
            m_request.roomId(), range, AnswerSizeLimits::MaxIdToLastModifiedEntries + 1);
        cropToAnswerSize(&map, &range);
    }
    return new AttachmentIdToLastModifiedResponse(
        m_request.requestId(), m_request.roomId(), range, map);
}

} // namespace network_message_processor_impl
