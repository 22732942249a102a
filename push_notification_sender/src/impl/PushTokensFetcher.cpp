/*
 * Makes one GET request to the push-token service and emits the credentials parsed from the
 * answer. The lifetime timer is started before the request, and the timer and network manager are
 * children of the fetcher, so its deletion takes them along however the request ends. A failure is
 * logged here, and the owner notices it only by the absence of done().
 */
#include "push_notification_sender/src/impl/PushTokensFetcher.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "foundation/prime/src/StringUtil.h"
#include "push_notification_sender/src/PushTokenServiceSettings.h"
#include "push_token_provider/src/push_token/PushTokenServerReply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

namespace push_notification_sender_impl {

namespace {

QUrl pushTokensUrl()
{
    QUrl url = PushTokenServiceSettings::baseUrl();
    // The base address may have a path of its own. Its trailing slash is trimmed first, so
    // "/base/" leads to "/base/pushtoken/api/v1/push_tokens" without a double slash.
    url.setPath(StringUtil::trimmedRight(url.path(), QStringLiteral("/"))
        + QStringLiteral("/pushtoken/api/v1/push_tokens"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("orlimo-version"),
        PushTokenServiceSettings::serverVersion().toMajorMinorPatchBuildString());
    // Replaces any query that the configured base address already had.
    url.setQuery(query);
    return url;
}

} // namespace

PushTokensFetcher::PushTokensFetcher(Engine* engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{ }

// The object must live on the heap, since both ways out end in deleteLater().
void PushTokensFetcher::startAndDeleteLater()
{
    auto* lifetimeTimer = new GreenTimer(this);
    lifetimeTimer->setSingleShot(true);
    lifetimeTimer->setInterval(kLifetimeMillis);
    connect(lifetimeTimer, &GreenTimer::timeout, this, &QObject::deleteLater);
    connect(lifetimeTimer, &GreenTimer::timeout, lifetimeTimer, &QObject::deleteLater);
    lifetimeTimer->start();

    auto* networkAccessManager = new QNetworkAccessManager(this);
    networkAccessManager->setAutoDeleteReplies(true);
    // The platform's verification stays in force: a certificate error fails the request.
    QNetworkReply* reply = networkAccessManager->get(QNetworkRequest(pushTokensUrl()));
    // Passing this as the context object disconnects the lambda when the fetcher is destroyed, so
    // it cannot run on a deleted object.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onTokensReplyFinished(reply); });
}

void PushTokensFetcher::onTokensReplyFinished(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        // The query is left out of the log; the address is what the administrator needs.
        QString url = reply->request().url().toString();
        const qsizetype queryStart = url.indexOf(QLatin1Char('?'));
        if (queryStart >= 0)
            url.truncate(queryStart);
        qWarning().noquote() << QStringLiteral("Can't access the pushtoken API at: ")
                + QLatin1Char('"') + url + QLatin1Char('"')
                + QStringLiteral(". Likely you need to open this address in the firewall.")
                + QStringLiteral(
                    " Push notifications for mobile clients will not work until this issue is "
                    "resolved.");
        // There is no deletion here: after a failure the lifetime timer removes the object.
        return;
    }
    const PushTokenServerReply serverReply = PushTokenServerReply::fromJson(reply->readAll());
    emit done(serverReply.pushTokens());
    qDebug() << "Push tokens received successfully from pushtoken server";
    // Deferred because this code still runs inside a signal of the reply, which belongs to the
    // fetcher's own network manager. A later deleteLater() from the timer does no harm.
    deleteLater();
}

} // namespace push_notification_sender_impl
