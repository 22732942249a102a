/*
 * Answers with one intercom summary for each user who shares a room with the requester, taken from
 * the server's summary manager.
 */
#include "network_message_processor/intercom/src/impl/UserIntercomSummariesRequestHandler.h"

#include "client_server_protocol/src/user_intercom/UserIntercomSummariesResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "serialization/src/FlatSet.h"
#include "server/src/IntercomSummaryManager.h"
#include "server/src/OrlimoServer.h"

#include <QList>

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserIntercomSummariesRequestHandler::UserIntercomSummariesRequestHandler(
    const UserIntercomSummariesRequest& request)
    : m_request(request)
{ }

Response* UserIntercomSummariesRequestHandler::handle()
{
    // A requester who belongs to no room gets an empty set here, and so an empty list.
    const FlatSet<qint64> userIds
        = server()->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId());
    const IntercomSummaryManager* summaries = server()->intercomSummaryManager();
    QList<UserIntercomSummary> result;
    result.reserve(qsizetype(userIds.size()));
    for (const qint64 id : userIds) {
        // A user without a session is not skipped: his entry holds his id and empty room sets.
        result.append(summaries->userIntercomSummaryByUserId(id));
    }
    return new UserIntercomSummariesResponse(m_request.requestId(), result);
}

} // namespace network_message_processor_impl
