#pragma once

#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QtGlobal>

class OrlimoServer;
class UserSession;

/// For one screen-publishing session: which users may control its screen in which room.
/// Tells every affected user of a grant, a change and a withdrawal, repeats the current
/// allowances to a user's new session, and withdraws everything when its session goes.
///
/// Made and deleted by its session, which it refers to by the session's own id (the session
/// outlives it). No parent; main thread only.
///
/// Only keepers that hold allowances follow the pool's logins and logouts, through one listener
/// per pool: a login costs the number of sessions sharing a screen, not the number of sessions.
class RemoteControlAccessKeeper : public QObject
{
public:
    RemoteControlAccessKeeper(OrlimoServer* server, const QByteArray& userSessionId);
    ~RemoteControlAccessKeeper() override;

    bool isRemoteControlEnabledForUserInRoom(qint64 userId, qint64 roomId) const;
    /// Replaces the room's allowed users; an empty set withdraws the room.
    void setRemoteControlEnabled(qint64 roomId, const FlatSet<qint64>& userIds);
    void disableRemoteControlForRoom(qint64 roomId);
    void disableRemoteControlForAllUsers();

    void onUserSessionCreated(UserSession* userSession);
    void onSessionAboutToBeDestroyed(UserSession* userSession);

private:
    /// The owning session's user, -1 once the pool no longer knows it.
    qint64 myUserId() const;
    /// Runs a turn after the session was created, once its login has bound the connection.
    void handleUserSessionCreated(const QByteArray& userSessionId);
    /// Tells the users that nobody may control this screen in the room any more.
    void sendDisabled(qint64 roomId, const FlatSet<qint64>& userIds) const;
    /// Joins or leaves the pool's listener as the allowances become non-empty or empty.
    void updateListening();

    OrlimoServer* m_server;
    const QByteArray& m_userSessionId;
    QMap<qint64, FlatSet<qint64>> m_remoteControlEnabledUserIdsByRoomId;
};
