/*
 * Engine events are used here only to choose which sessions to look at: those of one user, those
 * of a room's members, or all of them. Each chosen session then has its stored summary filtered
 * against the engine's current state, so the rights carried by an event are not applied directly.
 * A change of the basic permissions is compared old against new first, because it leads to a pass
 * over every session. Event types without a case are ignored.
 */
#include "server/src/UsersIntercomPermissionsChangeWatcher.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/RoomUpdatedEngineEvent.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/UserToRoomRelationCreatedEngineEvent.h"
#include "engine/src/UserToRoomRelationDeletedEngineEvent.h"
#include "engine/src/UserToRoomRelationUpdatedEngineEvent.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "permissions/src/IntercomPermissionUtil.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

namespace {

// Compares the five intercom rights alone, so two sets that differ only in other room permissions
// count as equal. An intercom right added to RoomPermissions must be added here too, or a change
// of it alone would not start a re-check.
bool isIntercomEqual(const RoomPermissions& a, const RoomPermissions& b)
{
    return a.canUseIntercom() == b.canUseIntercom()
        && a.canIntercomListen() == b.canIntercomListen()
        && a.canIntercomTalk() == b.canIntercomTalk()
        && a.canIntercomWatchVideo() == b.canIntercomWatchVideo()
        && a.canIntercomStreamVideo() == b.canIntercomStreamVideo();
}

// Properties of other types, and null ones, resolve to all-Granted on both sides.
bool hasBasicIntercomPermissionChanged(const ServerPropertyChangedEngineEvent& event)
{
    const ServerProperty& newProperty = event.m_serverProperty;
    const ServerProperty& oldProperty = event.m_oldServerProperty;
    // A difference on either side is enough. If only the basic private-room talk right is
    // withdrawn, the public sets are equal, the private ones differ, and the result is true.
    return !isIntercomEqual(newProperty.toBasicPublicRoomPermissions(),
               oldProperty.toBasicPublicRoomPermissions())
        || !isIntercomEqual(newProperty.toBasicPrivateRoomPermissions(),
            oldProperty.toBasicPrivateRoomPermissions());
}

} // namespace

UsersIntercomPermissionsChangeWatcher::UsersIntercomPermissionsChangeWatcher(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    connect(server->engine(), &Engine::engineEvent, this,
        &UsersIntercomPermissionsChangeWatcher::onEngineEvent);
}

// The static casts are unchecked: each case must name the event class that belongs to its type
// value, or the id would be read from the wrong object.
void UsersIntercomPermissionsChangeWatcher::onEngineEvent(const EngineEvent& event)
{
    UserSessionPool* pool = m_server->userSessionPool();
    switch (event.type().value()) {
    case EngineEventType::UserToRoomRelationCreated:
        removeNonGrantedIntercomSummaries(pool->userSessionsByUserId(
            static_cast<const UserToRoomRelationCreatedEngineEvent&>(event).m_userId));
        break;
    case EngineEventType::UserToRoomRelationUpdated:
        removeNonGrantedIntercomSummaries(pool->userSessionsByUserId(
            static_cast<const UserToRoomRelationUpdatedEngineEvent&>(event).m_userId));
        break;
    // A former member must no longer hear, talk or stream in the room he left.
    case EngineEventType::UserToRoomRelationDeleted:
        removeNonGrantedIntercomSummaries(pool->userSessionsByUserId(
            static_cast<const UserToRoomRelationDeletedEngineEvent&>(event).m_userId));
        break;
    // The room's own permissions may have revoked its members' intercom rights.
    case EngineEventType::RoomUpdated:
        removeNonGrantedIntercomSummaries(pool->userSessionsByRoomIds(
            FlatSet<qint64> { static_cast<const RoomUpdatedEngineEvent&>(event).m_roomId }));
        break;
    case EngineEventType::ServerPropertyChanged:
        // Other server properties compare as equal and end here, which spares them the pass over
        // all sessions.
        if (hasBasicIntercomPermissionChanged(
                static_cast<const ServerPropertyChangedEngineEvent&>(event)))
            removeNonGrantedIntercomSummaries(pool->allUserSessions());
        break;
    default:
        break;
    }
}

void UsersIntercomPermissionsChangeWatcher::removeNonGrantedIntercomSummaries(
    const QList<UserSession*>& sessions)
{
    for (UserSession* session : sessions)
        removeNonGrantedIntercomSummary(session);
}

// The filter starts from what the session holds now and its result replaces that. What it drops is
// not remembered here, so granting a right again does not bring an entry back by this path. The
// session must not be null.
void UsersIntercomPermissionsChangeWatcher::removeNonGrantedIntercomSummary(UserSession* session)
{
    const UserIntercomSummary filtered = IntercomPermissionUtil::removeNonGrantedIntercomSummary(
        m_server->engine(), session->userIntercomSummary());
    if (filtered != session->userIntercomSummary())
        session->setUserIntercomSummary(filtered);
}
