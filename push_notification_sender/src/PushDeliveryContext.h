#pragma once

#include "model/users_rooms/src/ClientType.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// The one user session that a push notification is for, as the session describes itself: who
/// receives it, on which platform, with which device tokens, APNs endpoint and payload key.
/// A copyable value; built by the session and read by the push sender and its clients.
class PushDeliveryContext
{
public:
    /// An Unknown-platform context that receives nothing.
    PushDeliveryContext() = default;
    PushDeliveryContext(const QByteArray& serverId, qint64 recipientUserId,
        const ClientType& clientType, const QString& clientDeviceToken,
        const QString& voIpDeviceToken, bool useProductionApns, const QByteArray& encryptionKey);

    /// The server's id, copied into every payload.
    const QByteArray& serverId() const { return m_serverId; }
    qint64 recipientUserId() const { return m_recipientUserId; }
    /// Only Android and iOS sessions receive pushes.
    const ClientType& clientType() const { return m_clientType; }
    /// An APNs device token on iOS, an FCM registration token on Android.
    const QString& clientDeviceToken() const { return m_clientDeviceToken; }
    /// The token for call pushes: an APNs VoIP token on iOS, an FCM registration token on Android.
    const QString& voIpDeviceToken() const { return m_voIpDeviceToken; }
    /// True: the APNs production endpoint; false: the development endpoint.
    bool useProductionApns() const { return m_useProductionApns; }
    /// The key of the encrypted part of the payload (32 bytes); empty: no encrypted part.
    const QByteArray& encryptionKey() const { return m_encryptionKey; }

    bool operator==(const PushDeliveryContext& other) const;
    bool operator!=(const PushDeliveryContext& other) const { return !(*this == other); }

    /// The log form; the device tokens and the key appear by their sizes only.
    QString toString() const;

private:
    QByteArray m_serverId;
    qint64 m_recipientUserId = 0;
    ClientType m_clientType = ClientType::Unknown;
    QString m_clientDeviceToken;
    QString m_voIpDeviceToken;
    bool m_useProductionApns = false;
    QByteArray m_encryptionKey;
};
