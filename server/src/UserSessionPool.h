#pragma once

#include "model/users_rooms/src/ClientType.h"
#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QtGlobal>

class OrlimoServer;
class TcpConnection;
class UserSession;

/// Creates, owns and indexes the server's user sessions and relays every session change as its
/// own signal, with the session as argument: other parts listen to the pool, never to a
/// session. A child of the server, made right after its TcpConnectionPool; main thread only.
///
/// Look-ups by id, id hash and user are hash look-ups; look-ups that find nothing give null or
/// an empty list. At shutdown (the pool destroyed with its sessions) nothing is relayed.
class UserSessionPool : public QObject
{
    Q_OBJECT

public:
    explicit UserSessionPool(OrlimoServer* server);
    ~UserSessionPool() override;

    /// Makes the session as a child of the pool, indexes it and announces it.
    UserSession* createUserSession(qint64 userId, const QByteArray& userSessionId,
        ClientType clientType, const QString& clientDeviceToken, const QString& voIpDeviceToken,
        const QByteArray& pushNotificationEncryptionKey, bool isUseProductionAPNs);
    /// Indexes the session, connects its signals and emits userSessionCreated.
    void addUserSession(UserSession* userSession);

    int userSessionCount() const { return int(m_userSessionsByUserSessionId.size()); }
    /// Every session, in no defined order.
    QList<UserSession*> allUserSessions() const;
    /// Null for an unknown or empty id.
    UserSession* findUserSessionByUserSessionId(const QByteArray& userSessionId) const;
    /// Null for an unknown hash.
    UserSession* findUserSessionByUserSessionIdHash(const QByteArray& userSessionIdHash) const;
    /// The sessions of that type, walking all sessions.
    QList<UserSession*> userSessionsByClientType(ClientType clientType) const;
    /// The user's sessions, most recently added first.
    QList<UserSession*> userSessionsByUserId(qint64 userId) const;
    /// For each user in ascending id, that user's sessions as userSessionsByUserId lists them.
    QList<UserSession*> userSessionsByUserIds(const FlatSet<qint64>& userIds) const;
    /// The sessions of every member of the rooms, each once, rooms ascending and members in the
    /// engine's order.
    QList<UserSession*> userSessionsByRoomIds(const FlatSet<qint64>& roomIds) const;

signals:
    void userSessionCreated(UserSession* userSession);
    void userSessionIsAboutToBeDestroyed(UserSession* userSession);
    void userSessionIdleStateChanged(UserSession* userSession);
    void userSessionUserIntercomSummaryChanged(UserSession* userSession);
    void userSessionDiagnosticSettingsChanged(UserSession* userSession);
    void userSessionUdpCryptKeyChanged(UserSession* userSession);
    void userSessionClientDeviceTokenChanged(UserSession* userSession);
    void userSessionVoIpDeviceTokenChanged(UserSession* userSession);
    void userSessionPushNotificationEncryptionKeyChanged(UserSession* userSession);
    void userPushNotificationOptionsChanged(UserSession* userSession);
    void lastConnectionForUserSessionIsAboutToBeDestroyed(UserSession* userSession);

public slots:
    void onUserSessionIsAboutToBeDestroyed(UserSession* userSession);
    void onUserSessionIdleStateChanged();
    void onUserSessionUserIntercomSummaryChanged();
    void onConnectionIsAboutToBeDestroyed(TcpConnection* connection);

private:
    OrlimoServer* m_server;
    QHash<QByteArray, UserSession*> m_userSessionsByUserSessionId;
    QHash<QByteArray, UserSession*> m_userSessionsByUserSessionIdHash;
    QMultiHash<qint64, UserSession*> m_userSessionsByUserId;
};
