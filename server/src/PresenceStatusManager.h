#pragma once

#include "model/users_rooms/src/PresenceStatus.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QtGlobal>

class OrlimoServer;
class TcpConnection;
class UserSession;

/// Decides the presence status others see for a user (his final status) from the status he
/// chose and from his sessions: whether he has any, whether they are idle or without a
/// connection, and whether he takes part in intercom audio. Announces every change of a final
/// status to the users who observe him. A child of the server; main thread only.
///
/// The cache holds, per user, the final status last announced: a refresh compares against it,
/// so a change is announced exactly once, and a query never stands in for an announcement.
class PresenceStatusManager : public QObject
{
    Q_OBJECT

public:
    explicit PresenceStatusManager(OrlimoServer* server);

    /// Remembered until the process ends, across the user's logins; any value, Offline and
    /// Undefined included.
    void setUserDefinedPresenceStatus(qint64 userId, const PresenceStatus& status);
    /// The status last announced for the user; for a user never announced, the status computed
    /// now. Sends nothing.
    PresenceStatus finalPresenceStatusByUserId(qint64 userId) const;

public slots:
    void onUserSessionIdSet(TcpConnection* connection);
    void scheduleRefresh(UserSession* session);
    /// The refresh runs on a later turn of the event loop, after the change that asked for it
    /// (a session or connection about to go is gone by then); triggers are not merged.
    void scheduleRefreshByUserId(qint64 userId);
    void refreshFinalPresenceStatus(qint64 userId);

private:
    PresenceStatus calculateFinalPresenceStatus(qint64 userId) const;
    /// True when no session is a web session and every one is idle or has no connection.
    bool isEveryNonWebUserSessionIsIdleOrNoConnections(
        const QList<UserSession*>& userSessions) const;

    OrlimoServer* m_server;
    QHash<qint64, PresenceStatus> m_userDefinedPresenceStatuses;
    QHash<qint64, PresenceStatus> m_finalPresenceStatuses;
};
