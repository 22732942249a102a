/*
 * Changes single flags on the stored link between a user and a room. Each handler reads the wanted
 * value from its request and passes a small lambda to changeMembership, which loads the
 * membership, lets the lambda edit a copy of its properties and stores the result. The error it
 * returns goes straight into the handler's response.
 */
#include "network_message_processor/rooms/src/impl/MembershipFlagRequestHandlers.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

ResponseError changeMembership(Engine* engine, qint64 userId, qint64 roomId,
    const std::function<void(UserToRoomRelationProperties&)>& change)
{
    UserToRoomRelationEngine* memberships = engine->userToRoomRelationEngine();
    const UserToRoomRelation membership
        = memberships->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    if (membership.isNull()) {
        return ResponseError(EngineError::msgUserToRoomRelationNotFound(userId, roomId));
    }
    // The lambda edits this local copy, so flags it does not set keep their stored values, and
    // nothing is stored until the update below.
    UserToRoomRelationProperties properties = membership.properties();
    change(properties);
    memberships->updateUserToRoomRelation(
        UserToRoomRelation(membership.userId(), membership.roomId(), properties));
    return ResponseError();
}

SetPublicRoomModeratorRequestHandler::SetPublicRoomModeratorRequestHandler(
    const SetPublicRoomModeratorRequest& request)
    : m_request(request)
{ }

Response* SetPublicRoomModeratorRequestHandler::handle()
{
    // The value is captured by copy, and the lambda runs before changeMembership returns.
    const bool isModerator = m_request.isModerator();
    // The membership changed is that of the target user named in the request, whereas the other
    // handlers here change the requester's own.
    return new SetPublicRoomModeratorResponse(m_request.requestId(),
        changeMembership(server()->engine(), m_request.targetUserId(), m_request.roomId(),
            [isModerator](UserToRoomRelationProperties& properties) {
                properties.setIsModerator(isModerator);
            }));
}

SetRoomArchivedRequestHandler::SetRoomArchivedRequestHandler(const SetRoomArchivedRequest& request)
    : m_request(request)
{ }

Response* SetRoomArchivedRequestHandler::handle()
{
    const bool isArchived = m_request.isRoomArchived();
    return new SetRoomArchivedResponse(m_request.requestId(),
        changeMembership(server()->engine(), userId(), m_request.roomId(),
            [isArchived](UserToRoomRelationProperties& properties) {
                // Archived and pinned exclude each other, whichever way either is written.
                properties.setIsArchived(isArchived);
                // Pinned is cleared on restoring too: a pinned room that is sent archived = false
                // ends up neither pinned nor archived.
                properties.setIsPinned(false);
            }));
}

SetRoomPinnedRequestHandler::SetRoomPinnedRequestHandler(const SetRoomPinnedRequest& request)
    : m_request(request)
{ }

Response* SetRoomPinnedRequestHandler::handle()
{
    const bool isPinned = m_request.isRoomPinned();
    return new SetRoomPinnedResponse(m_request.requestId(),
        changeMembership(server()->engine(), userId(), m_request.roomId(),
            [isPinned](UserToRoomRelationProperties& properties) {
                properties.setIsPinned(isPinned);
                // The mirror case of archiving: unpinning an archived room also brings it back
                // from the archive.
                properties.setIsArchived(false);
            }));
}

SetRoomNotificationsMutedRequestHandler::SetRoomNotificationsMutedRequestHandler(
    const SetRoomNotificationsMutedRequest& request)
    : m_request(request)
{ }

Response* SetRoomNotificationsMutedRequestHandler::handle()
{
    const bool isMuted = m_request.isRoomNotificationsMuted();
    return new SetRoomNotificationsMutedResponse(m_request.requestId(),
        changeMembership(server()->engine(), userId(), m_request.roomId(),
            [isMuted](UserToRoomRelationProperties& properties) {
                // Muting is independent of the other flags, so a pinned or archived room stays so.
                properties.setIsNotificationsMuted(isMuted);
            }));
}

} // namespace network_message_processor_impl
