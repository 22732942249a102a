#pragma once

#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"

#include <QByteArray>
#include <QString>

class FirebaseOptions;

/// The server-wide push settings: which platforms get push notifications and whether Android
/// uses the organisation's own Firebase project.
class ServerPushNotificationOptions
{
public:
    /// The null record.
    ServerPushNotificationOptions();
    ServerPushNotificationOptions(bool isPushNotificationsEnabledForAndroid,
        bool isPushNotificationsEnabledForIOS, bool isUseCustomPushOptionsForAndroid,
        bool isUseCustomPushOptionsForIOS,
        const CustomPushOptionsForAndroid& customPushOptionsForAndroid,
        const CustomPushOptionsForIOS& customPushOptionsForIOS);

    bool isNull() const { return m_isNull; }
    bool isPushNotificationsEnabledForAndroid() const
    {
        return m_isPushNotificationsEnabledForAndroid;
    }
    bool isPushNotificationsEnabledForIOS() const { return m_isPushNotificationsEnabledForIOS; }
    bool isUseCustomPushOptionsForAndroid() const { return m_isUseCustomPushOptionsForAndroid; }
    bool isUseCustomPushOptionsForIOS() const { return m_isUseCustomPushOptionsForIOS; }
    const CustomPushOptionsForAndroid& customPushOptionsForAndroid() const
    {
        return m_customPushOptionsForAndroid;
    }
    const CustomPushOptionsForIOS& customPushOptionsForIOS() const
    {
        return m_customPushOptionsForIOS;
    }

    /// Both platforms enabled, no custom project; built once, shared.
    static const ServerPushNotificationOptions& defaultValue();

    bool isPushNotificationsEnabledForAndroidOrIOS() const;
    /// The custom project's client-side ids, or three empty texts when it is not in use.
    FirebaseOptions toFirebaseOptions() const;
    /// Replaces `*options` by a non-null record whose (then non-null) Android record carries
    /// `privateKey`; used to keep the stored key out of replies and to put it back on updates.
    static void setPrivateKeyInCustomPushOptionsForAndroid(
        const QString& privateKey, ServerPushNotificationOptions* options);

    /// Six elements, written for the null record as well.
    QByteArray toByteArray() const;
    /// Also reads the older one-Bool form. Unreadable bytes (an empty input included) log a
    /// critical message and give the null record.
    static ServerPushNotificationOptions fromByteArray(const QByteArray& bytes);

    bool operator==(const ServerPushNotificationOptions& other) const;
    bool operator!=(const ServerPushNotificationOptions& other) const { return !(*this == other); }

    QString toString() const;

private:
    bool m_isNull;
    bool m_isPushNotificationsEnabledForAndroid;
    bool m_isPushNotificationsEnabledForIOS;
    bool m_isUseCustomPushOptionsForAndroid;
    bool m_isUseCustomPushOptionsForIOS;
    CustomPushOptionsForAndroid m_customPushOptionsForAndroid;
    CustomPushOptionsForIOS m_customPushOptionsForIOS;
};
