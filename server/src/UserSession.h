#pragma once

#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/permissions_options/src/UserPushNotificationOptions.h"
#include "model/sessions_health/src/PingStats.h"
#include "model/sessions_health/src/UserSessionDiagnosticSettings.h"
#include "model/users_rooms/src/ClientType.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

class OrlimoServer;
class PushDeliveryContext;
class QTimer;
class RemoteControlAccessKeeper;
class SvcVideoQualityManager;
class UserSessionExpirer;

/// The server's record of one logged-in client of one user. Created only by the
/// UserSessionPool, whose child it is; lives and is used on the main thread only.
///
/// A session is not tied to one connection: connections carry its id once bound, and the
/// session finds them through the server's TcpConnectionPool. Destroying a session closes all
/// of them, after what was already queued for them has been written.
///
/// Only the pool connects to a session's signals; everyone else listens to the pool.
class UserSession : public QObject
{
    Q_OBJECT

public:
    /// The renewal period of the UDP key.
    static constexpr int UdpCryptKeyRenewalIntervalMillis = 3600000;

    UserSession(qint64 userId, const QByteArray& userSessionId, ClientType clientType,
        const QString& clientDeviceToken, const QString& voIpDeviceToken,
        const QByteArray& pushNotificationEncryptionKey, bool isUseProductionAPNs,
        OrlimoServer* server, QObject* parent);
    ~UserSession() override;

    qint64 userId() const { return m_userId; }
    /// The 32-byte secret id; never log it (use the hash, or the size).
    const QByteArray& userSessionId() const { return m_userSessionId; }
    /// The public handle of the session in protocol messages and UDP datagrams.
    const QByteArray& userSessionIdHash() const { return m_userSessionIdHash; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    ClientType clientType() const { return m_clientType; }
    bool isUseProductionAPNs() const { return m_isUseProductionAPNs; }
    OrlimoServer* server() const { return m_server; }
    UserSessionExpirer* userSessionExpirer() const { return m_userSessionExpirer; }
    /// The layer choice for the scalable video this session receives.
    SvcVideoQualityManager* svcVideoQualityManager() const { return m_svcVideoQualityManager; }
    /// Who may control this session's shared screen.
    RemoteControlAccessKeeper* remoteControlAccessKeeper() const
    {
        return m_remoteControlAccessKeeper;
    }
    const UserSessionDiagnosticSettings& userSessionDiagnosticSettings() const
    {
        return m_userSessionDiagnosticSettings;
    }
    bool idleState() const { return m_idleState; }
    const UserIntercomSummary& userIntercomSummary() const { return m_userIntercomSummary; }
    /// Mutable: request handlers append round-trip times and read scores through it.
    PingStats& pingStats() { return m_pingStats; }
    const QString& clientDeviceToken() const { return m_clientDeviceToken; }
    /// Whether any session of the process has a device token: without one, nothing of a push
    /// needs to be prepared. Main thread.
    static bool isAnyClientDeviceTokenSet() { return s_clientDeviceTokenCount > 0; }
    /// An Android session's VoIP token is its device token, whatever was set separately.
    QString voIpDeviceToken() const;
    const QByteArray& pushNotificationEncryptionKey() const
    {
        return m_pushNotificationEncryptionKey;
    }
    const UserPushNotificationOptions& userPushNotificationOptions() const
    {
        return m_userPushNotificationOptions;
    }
    /// Empty until the first renewal, one event-loop turn after construction; then 32 bytes.
    const QByteArray& udpCryptKey() const { return m_udpCryptKey; }

    // Each setter emits its signal only for a changed value, except the push options, which
    // are announced on every call.
    void setUserSessionDiagnosticSettings(const UserSessionDiagnosticSettings& settings);
    void setIdleState(bool idleState);
    void setUserIntercomSummary(const UserIntercomSummary& userIntercomSummary);
    void setVoIpDeviceToken(const QString& voIpDeviceToken);
    /// On Android the VoIP token follows (voIpDeviceTokenChanged comes first).
    void setClientDeviceToken(const QString& clientDeviceToken);
    void setPushNotificationEncryptionKey(const QByteArray& pushNotificationEncryptionKey);
    void setUserPushNotificationOptions(const UserPushNotificationOptions& options);

    /// What the push sender needs to reach this device; carries the stored VoIP field, not the
    /// Android-aware accessor.
    PushDeliveryContext pushDeliveryContext() const;

    /// Replaces the UDP key with a fresh one, arms the next renewal an hour later and emits
    /// udpCryptKeyChanged. Run by the session's own renewal timer.
    void regenerateUdpCryptKey();

    /// Called by the pool when the last connection bound to the session is about to go: clears
    /// the connection-bound state; a mobile session with a device token stays, every other one
    /// is deleted on a later turn of the event loop.
    void onLastTcpConnectionForThisSessionIsAboutToBeDestroyed();

signals:
    void isAboutToBeDestroyed(UserSession* userSession);
    void idleStateChanged();
    void userIntercomSummaryChanged();
    void userSessionDiagnosticSettingsChanged(UserSession* userSession);
    void udpCryptKeyChanged(UserSession* userSession);
    void clientDeviceTokenChanged(UserSession* userSession);
    void voIpDeviceTokenChanged(UserSession* userSession);
    void pushNotificationEncryptionKeyChanged(UserSession* userSession);
    void userPushNotificationOptionsChanged(UserSession* userSession);

private:
    void closeConnections();

    qint64 m_userId;
    QByteArray m_userSessionId;
    QByteArray m_userSessionIdHash;
    qint64 m_createdUtcMillis;
    ClientType m_clientType;
    bool m_isUseProductionAPNs;
    OrlimoServer* m_server;
    UserSessionExpirer* m_userSessionExpirer = nullptr;
    SvcVideoQualityManager* m_svcVideoQualityManager = nullptr;
    RemoteControlAccessKeeper* m_remoteControlAccessKeeper = nullptr;
    UserSessionDiagnosticSettings m_userSessionDiagnosticSettings;
    bool m_idleState = false;
    UserIntercomSummary m_userIntercomSummary;
    PingStats m_pingStats;
    QString m_clientDeviceToken;
    // The sessions whose m_clientDeviceToken is not empty.
    static inline int s_clientDeviceTokenCount = 0;
    QString m_voIpDeviceToken;
    QByteArray m_pushNotificationEncryptionKey;
    UserPushNotificationOptions m_userPushNotificationOptions;
    QByteArray m_udpCryptKey;
    QTimer* m_udpCryptKeyRenewalTimer = nullptr;
};
