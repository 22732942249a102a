/*
 * Holds the platform and push settings of one session as a value that can be compared, printed and
 * turned into bytes. There are no setters: the full constructor or fromByteArray fills the fields,
 * and later changes mean assigning a whole new object.
 */
#pragma once

#include "model/permissions_options/src/UserPushNotificationOptions.h"
#include "model/users_rooms/src/ClientType.h"

#include <QByteArray>
#include <QString>

/// The client's platform and push data of a persisted user session.
class UserSessionSnapshotProperties
{
public:
    UserSessionSnapshotProperties();
    UserSessionSnapshotProperties(const ClientType& clientType, const QString& clientDeviceToken,
        const QString& voIpDeviceToken, const QByteArray& pushNotificationEncryptionKey,
        bool isUseProductionAPNs, const UserPushNotificationOptions& userPushNotificationOptions);

    // Getters that return references point into this object, so a caller that may outlive it has
    // to copy the value.
    const ClientType& clientType() const { return m_clientType; }
    const QString& clientDeviceToken() const { return m_clientDeviceToken; }
    const QString& voIpDeviceToken() const { return m_voIpDeviceToken; }
    const QByteArray& pushNotificationEncryptionKey() const
    {
        return m_pushNotificationEncryptionKey;
    }
    bool isUseProductionAPNs() const { return m_isUseProductionAPNs; }
    const UserPushNotificationOptions& userPushNotificationOptions() const
    {
        return m_userPushNotificationOptions;
    }

    bool operator==(const UserSessionSnapshotProperties& other) const;
    bool operator!=(const UserSessionSnapshotProperties& other) const { return !(*this == other); }
    /// The encryption key shows only as its size.
    QString toString() const;
    // Writes all six fields, defaults included, in the form that fromByteArray reads.
    QByteArray toByteArray() const;
    /// Never fails: bytes that are no property map give the default record.
    static UserSessionSnapshotProperties fromByteArray(const QByteArray& bytes);

private:
    ClientType m_clientType;
    QString m_clientDeviceToken;
    QString m_voIpDeviceToken;
    QByteArray m_pushNotificationEncryptionKey;
    // APNs, Apple's push service, has separate production and sandbox environments. Bytes without
    // this entry read as false.
    bool m_isUseProductionAPNs;
    UserPushNotificationOptions m_userPushNotificationOptions;
};
