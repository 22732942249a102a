#pragma once

#include "push_token_provider/src/push_token/PushToken.h"
#include "push_token_provider/src/push_token/PushTokens.h"

#include <QObject>

class Engine;
class GreenTimer;
class ServerPropertyChangedEngineEvent;

namespace push_notification_sender_impl {

/// Holds the current APNs and FCM access credentials and renews them before they expire: from
/// the push-token service, or for FCM from the server's own service account when the custom
/// Android push options are in use. Looks every 60 s while a platform is enabled; any change of
/// the push options empties both credentials and looks at once. Main thread only; the engine is
/// not owned.
class PushTokenManager : public QObject
{
    Q_OBJECT

public:
    PushTokenManager(Engine* engine, QObject* parent);

    Engine* engine() const { return m_engine; }
    /// The current credentials; an empty access token means there is none.
    const PushTokens& pushTokens() const { return m_pushTokens; }
    /// Replaces the current credentials (the fetchers' results arrive here too).
    void setPushTokens(const PushTokens& pushTokens) { m_pushTokens = pushTokens; }

    /// Starts the fetchers that bring what is due; nothing when nothing is due.
    void service();
    /// Null, or fewer than 600 whole seconds left.
    bool isTimeToRefresh(const PushToken& token) const;
    /// A due credential of an enabled platform.
    bool isTimeToRefreshPushTokens() const;
    /// Runs the 60 s service timer while a platform is enabled, with one run on the next tick.
    void adjustServiceTimer();
    void startPushTokensFetcher();
    void startFcmPushTokenFetcher();

    void onPushTokensFetcherDone(const PushTokens& pushTokens);
    void onFcmPushTokenFetcherDone(const PushToken& fcmPushToken);
    void onPushNotificationOptionsChanged(const ServerPropertyChangedEngineEvent& event);

private:
    Engine* m_engine;
    GreenTimer* m_serviceTimer;
    PushTokens m_pushTokens;
    bool m_isMissingServiceAddressLogged = false;
};

} // namespace push_notification_sender_impl
