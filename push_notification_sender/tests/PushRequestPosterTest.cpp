#include "push_notification_sender/src/impl/PushRequestPoster.h"

#include "push_notification_sender/tests/PushClientBench.h"
#include "qtaux_network/src/NetworkToStringHelper.h"
#include "test_support/src/LogCapture.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QSslSocket>
#include <QUrl>

using push_notification_sender_impl::ApnsClient;
using push_notification_sender_impl::FcmClient;
using push_notification_sender_impl::PushRequestPoster;

namespace {

TEST(PushRequestPosterTest, TheClientsShareOnePosterThatGoesWithTheirParent)
{
    push_client_test::PushClientBench bench;
    auto* parent = new QObject(bench.owner());
    new ApnsClient(bench.manager(), parent);
    new FcmClient(bench.manager(), parent);
    // The poster has no meta-object of its own, so only a C++ cast tells it apart.
    QList<PushRequestPoster*> posters;
    for (QObject* child : parent->children()) {
        if (auto* poster = dynamic_cast<PushRequestPoster*>(child))
            posters.append(poster);
    }
    ASSERT_EQ(posters.size(), 1);
    EXPECT_EQ(PushRequestPoster::sharedBy(parent), posters[0]);

    // Owned by the object tree, not by the process: it is gone with the parent.
    const QPointer<QObject> poster(posters[0]);
    delete parent;
    EXPECT_TRUE(poster.isNull());
}

TEST(PushRequestPosterTest, LogSafeUrlShowsNeitherDeviceTokenNorQueryNorUserInfo)
{
    const QList<QPair<QString, QString>> cases {
        { QStringLiteral("https://127.0.0.1:4433/3/device/0123abcd"),
            QStringLiteral("https://127.0.0.1:4433/3/device/<device token of size 8>") },
        { QStringLiteral("https://user:secret@push.example/3/device/ab?x=1#f"),
            QStringLiteral("https://push.example/3/device/<device token of size 2>") },
        { QStringLiteral("https://fcm.example/v1/projects/p/messages:send?key=secret"),
            QStringLiteral("https://fcm.example/v1/projects/p/messages:send") },
        { QString(), QString() },
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(PushRequestPoster::logSafeUrl(QUrl(url)), expected) << url.toStdString();
}

TEST(PushRequestPosterTest, TlsErrorsAreLoggedAsTheirJoinedTextAlone)
{
    test_support::PushServiceFixture service;
    ASSERT_TRUE(service.startUntrusted()) << service.error().toStdString();
    // What the service's certificate gives any client of this process, found on a socket of
    // the test's own.
    QSslSocket probe;
    QList<QSslError> errors;
    QObject::connect(&probe, &QSslSocket::sslErrors,
        [&errors](const QList<QSslError>& found) { errors = found; });
    probe.connectToHostEncrypted(QStringLiteral("127.0.0.1"), service.port());
    ASSERT_TRUE(test_support::waitUntil([&] { return !errors.isEmpty(); }));
    probe.abort();

    QObject owner;
    test_support::LogCapture log;
    PushRequestPoster::sharedBy(&owner)->post(
        QNetworkRequest(QUrl(service.baseUrl() + QStringLiteral("/v1/x"))), QJsonObject());
    ASSERT_TRUE(test_support::waitUntil([&] {
        return log.count(QtWarningMsg, QStringLiteral("Cannot send push notification:")) > 0;
    }));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { NetworkToStringHelper::toString(errors) });
}

} // namespace
