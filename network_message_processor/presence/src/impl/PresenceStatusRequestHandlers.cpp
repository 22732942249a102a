#include "network_message_processor/presence/src/impl/PresenceStatusRequestHandlers.h"

#include "client_server_protocol/src/presence_status/PresenceStatusesResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSet.h"
#include "server/src/OrlimoServer.h"
#include "server/src/PresenceStatusManager.h"
#include "server/src/UserSession.h"

#include <QDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

/// The ids among `asked` (all of them when it is empty) that an administrator may see: every
/// existing user. Named ids are looked up one by one in the cached table, so that a question
/// about a few users does not walk all of them.
FlatSet<qint64> visibleToAdministrator(
    const UserEngine* userEngine, qint64 requesterUserId, const FlatSet<qint64>& asked)
{
    if (asked.isEmpty()) {
        FlatSet<qint64> ids = userEngine->allUsers().userIds();
        ids.insert(requesterUserId);
        return ids;
    }
    FlatSet<qint64> ids;
    for (const qint64 userId : asked) {
        if (userId == requesterUserId || !userEngine->findUserByUserId(userId).isNull()) {
            ids.insert(userId);
        }
    }
    return ids;
}

/// The ids among `asked` (all of them when it is empty) that share a room with the requester,
/// and the requester himself.
FlatSet<qint64> visibleToMember(const UserToRoomRelationEngine* relationEngine,
    qint64 requesterUserId, const FlatSet<qint64>& asked)
{
    FlatSet<qint64> visible = relationEngine->userIdsByMutualRooms(requesterUserId);
    visible.insert(requesterUserId);
    if (asked.isEmpty()) {
        return visible;
    }
    FlatSet<qint64> ids;
    for (const qint64 userId : asked) {
        if (visible.contains(userId)) {
            ids.insert(userId);
        }
    }
    return ids;
}

} // namespace

PresenceStatusesRequestHandler::PresenceStatusesRequestHandler(
    const PresenceStatusesRequest& request)
    : m_request(request)
{ }

Response* PresenceStatusesRequestHandler::handle()
{
    Engine* engine = server()->engine();
    const User requester = engine->userEngine()->findUserByUserId(userId());
    if (requester.isNull()) {
        qCritical().noquote() << EngineError::msgUserNotFoundByUserId(userId());
        return new PresenceStatusesResponse(m_request.requestId(), {});
    }
    const FlatSet<qint64> userIds = requester.isAdmin()
        ? visibleToAdministrator(engine->userEngine(), userId(), m_request.userIds())
        : visibleToMember(engine->userToRoomRelationEngine(), userId(), m_request.userIds());
    const PresenceStatusManager* manager = server()->presenceStatusManager();
    QMap<long long, PresenceStatus> statuses;
    for (const qint64 id : userIds) {
        statuses.insert(id, manager->finalPresenceStatusByUserId(id));
    }
    return new PresenceStatusesResponse(m_request.requestId(), statuses);
}

SetPresenceStatusRequestHandler::SetPresenceStatusRequestHandler(
    const SetPresenceStatusRequest& request)
    : m_request(request)
{ }

Response* SetPresenceStatusRequestHandler::handle()
{
    if (const UserSession* session = findRequesterSession()) {
        server()->presenceStatusManager()->setUserDefinedPresenceStatus(
            session->userId(), m_request.presenceStatus());
    }
    return new SetPresenceStatusResponse(m_request.requestId(), ResponseError());
}

SetIdleStateRequestHandler::SetIdleStateRequestHandler(const SetIdleStateRequest& request)
    : m_request(request)
{ }

Response* SetIdleStateRequestHandler::handle()
{
    if (UserSession* session = findRequesterSession()) {
        session->setIdleState(m_request.isIdleState());
    }
    return new SetIdleStateResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
