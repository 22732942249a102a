#pragma once

#include <QObject>

class GreenTimer;
class OrlimoServer;
class UserSession;
class UserSessionSnapshot;

/// Lets mobile sessions with a device token and web sessions survive a restart: keeps a
/// snapshot of each in storage (on creation, on every change of its push data and once a
/// minute for all), drops it when the session ends while the server runs, and on the first
/// event-loop turn after start re-creates the sessions whose time-out has not run out since
/// their last use, for users who still exist and are active. A child of the server, made after
/// every other listener of the session pool; main thread only.
class UserSessionPreserver : public QObject
{
    Q_OBJECT

public:
    /// The period of the full rewrite of the stored snapshots.
    static constexpr int PreserveIntervalMillis = 60000;

    explicit UserSessionPreserver(OrlimoServer* server);

public slots:
    void preserveUserSessionIfPreservable(UserSession* userSession);
    void onUserSessionIsAboutToBeDestroyed(UserSession* userSession);
    void preserveAllPreservableSessions();
    void restoreUserSessionsFromSnapshots();

private:
    static bool isSessionPreservable(const UserSession* userSession);
    static UserSessionSnapshot toUserSessionSnapshot(const UserSession* userSession);
    bool isUserSessionSnapshotExpired(const UserSessionSnapshot& snapshot) const;
    bool isUserActive(qint64 userId) const;

    OrlimoServer* m_server;
    GreenTimer* m_preserveTimer;
};
