/*
 * Listens to the engine's events and acts on one transition: canChangePassword turning to Denied
 * in the basic global permissions. It then goes through all users and writes back, with the flag
 * cleared, those who are still forced to change their password. The writes go through the user
 * engine, so the rest of the server learns of them by the usual events.
 */
#include "server/src/CanUsersChangePasswordChangeWatcher.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/UserEngine.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserSet.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>

CanUsersChangePasswordChangeWatcher::CanUsersChangePasswordChangeWatcher(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    connect(server->engine(), &Engine::engineEvent, this,
        &CanUsersChangePasswordChangeWatcher::onEngineEvent);
}

void CanUsersChangePasswordChangeWatcher::onEngineEvent(const EngineEvent& event)
{
    // The cast below relies on this test. Events raised by the updates in the loop also re-enter
    // here.
    if (event.type() != EngineEventType::ServerPropertyChanged)
        return;
    const auto& changed = static_cast<const ServerPropertyChangedEngineEvent&>(event);
    // Properties of other types resolve to all-Granted on both sides, so only a change of the
    // basic global permissions can get past this test.
    const PermissionState newState
        = changed.m_serverProperty.toBasicGlobalPermissions().canChangePassword();
    const PermissionState oldState
        = changed.m_oldServerProperty.toBasicGlobalPermissions().canChangePassword();
    // Granted to Denied goes on; Denied to Denied stops at the first comparison, Denied to Granted
    // at the second.
    if (newState == oldState || newState != PermissionState(PermissionState::Denied))
        return;

    UserEngine* userEngine = m_server->engine()->userEngine();
    // A copy: every update raises an engine event while the loop runs.
    const QList<User> users = userEngine->allUsers().users();
    for (const User& user : users) {
        if (!user.properties().isUserForcedToChangeItsPassword())
            continue;
        UserProperties properties = user.properties();
        properties.setIsUserForcedToChangeItsPassword(false);
        // Name and password hash are passed on unchanged, so for an Active user EngineEventHandler
        // finds no reason to end the sessions.
        userEngine->updateUser(
            User(user.userId(), user.userName(), user.passwordHash(), user.status(), user.isAdmin(),
                properties, user.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch()));
    }
}
