#pragma once

#include "push_token_provider/src/push_token/PushToken.h"

#include <QMetaType>
#include <QString>

/// The APNs and the FCM credential together; null only when both are null.
class PushTokens
{
public:
    /// Two null tokens.
    PushTokens();
    PushTokens(const PushToken& apnsPushToken, const PushToken& fcmPushToken);

    bool isNull() const { return m_apnsPushToken.isNull() && m_fcmPushToken.isNull(); }
    const PushToken& apnsPushToken() const { return m_apnsPushToken; }
    const PushToken& fcmPushToken() const { return m_fcmPushToken; }

    bool operator==(const PushTokens& other) const;
    bool operator!=(const PushTokens& other) const { return !(*this == other); }

    /// The tokens' log forms: sizes and expiry times only.
    QString toString() const;

private:
    PushToken m_apnsPushToken;
    PushToken m_fcmPushToken;
};

Q_DECLARE_METATYPE(PushTokens)
