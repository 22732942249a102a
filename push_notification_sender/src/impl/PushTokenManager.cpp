/*
 * Keeps one pair of push credentials fresh by polling. A repeating timer calls service(), which
 * checks whether a credential of an enabled platform is due and starts self-deleting fetchers;
 * their done() signals come back to handlers that merge the result into m_pushTokens. A fetch that
 * fails simply never reports back, so the credential stays due and the next tick tries again. The
 * push options are read from the engine anew at each step rather than stored here.
 */
#include "push_notification_sender/src/impl/PushTokenManager.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "permissions/src/ServerPropertyWatcher.h"
#include "push_notification_sender/src/PushTokenServiceSettings.h"
#include "push_notification_sender/src/impl/PushTokensFetcher.h"
#include "push_token_provider/src/FcmPushTokenFetcher.h"
#include "push_token_provider/src/FirebaseCredentials.h"

#include <QDateTime>
#include <QUrl>

namespace push_notification_sender_impl {

namespace {

constexpr qint64 kServiceIntervalMillis = 60 * 1000;
// With one check a minute, this margin leaves about ten attempts between the first refresh and the
// moment the credential expires.
constexpr qint64 kRefreshMarginSeconds = 600;

} // namespace

PushTokenManager::PushTokenManager(Engine* engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_serviceTimer(new GreenTimer(this))
{
    connect(m_serviceTimer, &GreenTimer::timeout, this, &PushTokenManager::service);
    auto* watcher = new ServerPropertyWatcher(
        ServerPropertyType::ServerPushNotificationOptions, engine, this);
    connect(watcher, &ServerPropertyWatcher::serverPropertyChanged, this,
        &PushTokenManager::onPushNotificationOptionsChanged);
    // Reads the server properties at once, so the engine's property engine must already exist when
    // this object is constructed.
    adjustServiceTimer();
}

void PushTokenManager::adjustServiceTimer()
{
    const ServerPushNotificationOptions options
        = m_engine->serverPropertyEngine()->serverPushNotificationOptions();
    if (options.isPushNotificationsEnabledForAndroidOrIOS()) {
        m_serviceTimer->start(kServiceIntervalMillis);
        // The first run comes on the next tick, outside the caller's call stack (an engine
        // event, the constructor).
        auto* firstRunTimer = new GreenTimer(this);
        firstRunTimer->setSingleShot(true);
        connect(firstRunTimer, &GreenTimer::timeout, this, &PushTokenManager::service);
        // Each call of this method makes a new one-shot timer, which would otherwise stay behind
        // as a child after every change of the options. deleteLater() frees it only after the
        // signal has been handled.
        connect(firstRunTimer, &GreenTimer::timeout, firstRunTimer, &QObject::deleteLater);
        firstRunTimer->start(0);
        qDebug() << "Push notifications ENABLED for Android and/or for IOS.";
    } else {
        // A one-shot run that is already pending is not cancelled, but with both platforms off
        // service() finds nothing due and returns.
        m_serviceTimer->stop();
        qDebug() << "Push notifications DISABLED for both Android and IOS.";
    }
}

bool PushTokenManager::isTimeToRefresh(const PushToken& token) const
{
    if (token.isNull())
        return true;
    // With 600 s left the credential is kept, with 599 s it is due. An expired one gives a
    // negative number and an invalid expiry time gives 0, so both count as due.
    const qint64 secondsLeft = QDateTime::currentDateTimeUtc().secsTo(token.expiresAt());
    return secondsLeft < kRefreshMarginSeconds;
}

bool PushTokenManager::isTimeToRefreshPushTokens() const
{
    const ServerPushNotificationOptions options
        = m_engine->serverPropertyEngine()->serverPushNotificationOptions();
    // A platform that is switched off must not count, or its empty credential would make a refresh
    // look due at every check.
    return (options.isPushNotificationsEnabledForIOS()
               && isTimeToRefresh(m_pushTokens.apnsPushToken()))
        || (options.isPushNotificationsEnabledForAndroid()
            && isTimeToRefresh(m_pushTokens.fcmPushToken()));
}

void PushTokenManager::service()
{
    if (!isTimeToRefreshPushTokens())
        return;
    const ServerPushNotificationOptions options
        = m_engine->serverPropertyEngine()->serverPushNotificationOptions();
    // From here the options alone decide what is fetched, not which credential was due: with iOS
    // and the custom Android options both on, both fetchers start even if only one credential is
    // about to expire.
    if (options.isPushNotificationsEnabledForAndroid()) {
        if (options.isUseCustomPushOptionsForAndroid()) {
            startFcmPushTokenFetcher();
            if (options.isPushNotificationsEnabledForIOS())
                startPushTokensFetcher();
        } else {
            // The service brings both credentials.
            startPushTokensFetcher();
        }
    } else if (options.isPushNotificationsEnabledForIOS()) {
        startPushTokensFetcher();
    }
}

void PushTokenManager::startPushTokensFetcher()
{
    if (PushTokenServiceSettings::baseUrl().isEmpty()) {
        // Nothing to ask: say so once, rather than fail a request every minute.
        if (!m_isMissingServiceAddressLogged) {
            // Not reset anywhere in this class, so the warning appears at most once in the
            // lifetime of the manager, even after the options change.
            m_isMissingServiceAddressLogged = true;
            qWarning().noquote() << "No push-token service address is configured; push "
                                    "notifications for mobile clients will not work until one is "
                                    "set.";
        }
        return;
    }
    auto* fetcher = new PushTokensFetcher(m_engine, this);
    connect(fetcher, &PushTokensFetcher::done, this, &PushTokenManager::onPushTokensFetcherDone);
    // The fetcher's lifetime of 1,500 ms is far shorter than the 60 s interval, so one started by
    // a tick is normally gone before the next tick can start another.
    fetcher->startAndDeleteLater();
}

void PushTokenManager::startFcmPushTokenFetcher()
{
    const CustomPushOptionsForAndroid custom = m_engine->serverPropertyEngine()
                                                   ->serverPushNotificationOptions()
                                                   .customPushOptionsForAndroid();
    // TolerantMode lets Qt correct small mistakes in the configured token URI, such as a stray
    // space, instead of rejecting it.
    const FirebaseCredentials credentials(custom.projectId(), custom.privateKeyId(),
        custom.privateKey(), custom.clientEmail(), QUrl(custom.tokenUri(), QUrl::TolerantMode));
    auto* fetcher = new FcmPushTokenFetcher(credentials, this);
    connect(
        fetcher, &FcmPushTokenFetcher::done, this, &PushTokenManager::onFcmPushTokenFetcherDone);
    fetcher->startAndDeleteLater();
}

void PushTokenManager::onPushTokensFetcherDone(const PushTokens& pushTokens)
{
    qDebug().noquote() << pushTokens.toString();
    // Read on arrival, because the options may have changed while the request was under way.
    const ServerPushNotificationOptions options
        = m_engine->serverPropertyEngine()->serverPushNotificationOptions();
    // The server's own service account supplies the FCM credential; the service's is not used.
    const PushToken fcmPushToken = options.isUseCustomPushOptionsForAndroid()
        ? m_pushTokens.fcmPushToken()
        : pushTokens.fcmPushToken();
    // The APNs half is replaced even by a null credential, which then counts as due at the next
    // check while iOS is enabled.
    m_pushTokens = PushTokens(pushTokens.apnsPushToken(), fcmPushToken);
}

void PushTokenManager::onFcmPushTokenFetcherDone(const PushToken& fcmPushToken)
{
    qDebug().noquote() << fcmPushToken.toString();
    // Keeps the APNs half. As the other handler likewise keeps the FCM half under the custom
    // options, the two fetchers can finish in either order without erasing each other's result.
    m_pushTokens = PushTokens(m_pushTokens.apnsPushToken(), fcmPushToken);
}

void PushTokenManager::onPushNotificationOptionsChanged(
    const ServerPropertyChangedEngineEvent& event)
{
    qDebug().noquote() << event.m_serverProperty.toServerPushNotificationOptions().toString();
    // The old credentials may belong to another service account. If they were kept, one with 50
    // minutes left would not count as due and would stay in use after the switch.
    m_pushTokens = PushTokens();
    adjustServiceTimer();
}

} // namespace push_notification_sender_impl
