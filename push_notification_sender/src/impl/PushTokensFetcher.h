#pragma once

#include "push_token_provider/src/push_token/PushTokens.h"

#include <QObject>

class Engine;
class QNetworkReply;

namespace push_notification_sender_impl {

/// One request to the push-token service for the APNs and FCM credentials. A one-shot object
/// that deletes itself: right after a good answer, else when its 1,500 ms timer fires, which
/// also abandons a request still in flight. Main thread only; the engine is not owned.
class PushTokensFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kLifetimeMillis = 1500;

    PushTokensFetcher(Engine* engine, QObject* parent);

    /// Sends the request. Called once.
    void startAndDeleteLater();

signals:
    /// Once, only when the service answered without error; null credentials when the answer
    /// carried none.
    void done(const PushTokens& pushTokens);

private:
    void onTokensReplyFinished(QNetworkReply* reply);

    Engine* m_engine;
};

} // namespace push_notification_sender_impl
