#pragma once

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

class OrlimoServer;
class TcpConnection;
class UserSession;

/// Tells every connected client of a user when one of the user's sessions is created, gets or
/// loses its connection, or is deleted. Each change is sent on the next turn of the event loop,
/// once it is complete, so the client address in the description is the one that holds
/// afterwards. A child of the server; main thread only.
class UserSessionInfoWatcher : public QObject
{
    Q_OBJECT

public:
    explicit UserSessionInfoWatcher(OrlimoServer* server);

    /// Nothing is sent for a session that no longer exists.
    void sendUserSessionCreatedEvent(const QByteArray& userSessionId);
    void sendUserSessionInfoChangedEvent(const QByteArray& userSessionId);
    void sendUserSessionDeletedEvent(qint64 userId, const QByteArray& userSessionIdHash);

private:
    /// The session's description to one connection of each session of its user.
    template <typename Event> void sendInfoToUserOfSession(const QByteArray& userSessionId);

    void onUserSessionCreated(UserSession* userSession);
    void onUserSessionIdSet(TcpConnection* connection);
    void onUserSessionIsAboutToBeDestroyed(UserSession* userSession);
    void onLastConnectionForUserSessionIsAboutToBeDestroyed(UserSession* userSession);

    OrlimoServer* m_server;
};
