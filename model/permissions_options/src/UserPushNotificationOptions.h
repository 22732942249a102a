#pragma once

#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// One session's push choice: whether it wants push notifications, and for which presence
/// statuses (by number) of its user.
class UserPushNotificationOptions
{
public:
    /// Enabled for every presence status but Undefined and Offline.
    UserPushNotificationOptions();
    UserPushNotificationOptions(
        bool isPushNotificationsEnabled, const FlatSet<qint8>& presenceStatusesWithPushEnabled);

    bool isPushNotificationsEnabled() const { return m_isPushNotificationsEnabled; }
    const FlatSet<qint8>& presenceStatusesWithPushEnabled() const
    {
        return m_presenceStatusesWithPushEnabled;
    }

    QByteArray toByteArray() const;
    /// An empty input gives the default silently; unreadable bytes log a critical message and
    /// give the default.
    static UserPushNotificationOptions fromByteArray(const QByteArray& bytes);

    bool operator==(const UserPushNotificationOptions& other) const;
    bool operator!=(const UserPushNotificationOptions& other) const { return !(*this == other); }

    QString toString() const;

private:
    bool m_isPushNotificationsEnabled;
    FlatSet<qint8> m_presenceStatusesWithPushEnabled;
};
