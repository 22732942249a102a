/*
 * Drives the manager that fetches and renews the APNs and FCM access tokens, mostly against a
 * loopback service. A test prepares addresses or canned answers first and then changes the
 * options, which empties the held tokens and schedules a fetch. Waiting on a condition turns the
 * event loop until the answer is in; after that the recorded requests, the held tokens and the
 * captured log are compared with the expected ones. Taking the requests also empties the
 * recording, so leftovers of an earlier step must be taken before the next one starts.
 */
#include "push_notification_sender/tests/PushSenderTestStack.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestCertificate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

namespace push_sender_test {

namespace {

using Request = test_support::PushServiceFixture::Request;
using push_notification_sender_impl::PushTokenManager;

// A negative number gives a token that has already expired. The time left shrinks as the test
// runs, so a check on a token close to a limit has to follow soon after its creation.
PushToken tokenWithSecondsLeft(const QByteArray& accessToken, qint64 seconds)
{
    return PushToken(accessToken, QDateTime::currentDateTimeUtc().addSecs(seconds));
}

// Sorting makes the comparison independent of which of two parallel requests arrives first.
// Duplicates are kept, so a request made twice still fails a comparison. Expected lists have to be
// in sorted order as well.
QStringList bareRequestPaths(const QList<Request>& requests)
{
    QStringList paths;
    for (const Request& request : requests)
        paths.append(request.method + QLatin1Char(' ') + barePath(request));
    paths.sort();
    return paths;
}

class PushTokenManagerTest : public PushSenderTestStack
{
protected:
    // Both platforms start disabled, so nothing is fetched until a test enables one, and each test
    // can prepare the service or the log capture before that.
    ServerPushNotificationOptions initialOptions() const override
    {
        return pushOptions(false, false);
    }

    /// The server's own service account, signing with the test certificate's key, whose token
    /// endpoint is the loopback service.
    CustomPushOptionsForAndroid serviceAccount()
    {
        // Both halves of one key pair are needed: the public key goes to the service and the
        // private key into the options, so they must come from the same certificate.
        const test_support::TestCertificate& certificate
            = test_support::TestCertificate::instance();
        EXPECT_TRUE(certificate.isValid()) << certificate.error.toStdString();
        QFile keyFile(certificate.keyPath);
        EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly));
        m_service.setOAuthPublicKey(certificate.certificate.publicKey().toPem());
        m_service.setOAuthReply(QStringLiteral("account-access-token"), 3599);
        return CustomPushOptionsForAndroid(QStringLiteral("own-project"), QStringLiteral("app"),
            QString(), QStringLiteral("key-1"), QString::fromLatin1(keyFile.readAll()),
            QStringLiteral("pusher@own-project.example"),
            m_service.baseUrl() + QStringLiteral("/token"));
    }

    /// The requests received until the credentials satisfy `done`.
    QList<Request> requestsUntil(const std::function<bool(const PushTokens&)>& done)
    {
        // A time-out is recorded as a failure but does not stop the function, so the caller still
        // gets the requests that did arrive and its own comparison can show them.
        EXPECT_TRUE(
            test_support::waitUntil([&] { return done(tokenManager()->pushTokens()); }, 10000));
        return m_service.takeRequests();
    }
};

TEST_F(PushTokenManagerTest, RenewsOnlyWhatIsDueForAnEnabledPlatform)
{
    struct Case
    {
        const char* name;
        bool android;
        bool iOS;
        PushToken apns;
        PushToken fcm;
        bool due;
    };
    // The two values enclose the renewal limit of about ten minutes: with 601 s left a token is
    // kept, with 599 s left it is due.
    const PushToken valid = tokenWithSecondsLeft("a", 601);
    const PushToken dueSoon = tokenWithSecondsLeft("a", 599);
    const PushToken expired = tokenWithSecondsLeft("a", -10);
    // The token of a disabled platform must not count. In "iOS, 601 s left" the FCM token is null,
    // yet nothing is due because Android is off; in "both, only FCM due" one expired token is
    // enough although the APNs one is valid.
    const QList<Case> cases {
        { "both off, nothing held", false, false, PushToken(), PushToken(), false },
        { "iOS, 601 s left", false, true, valid, PushToken(), false },
        { "iOS, 599 s left", false, true, dueSoon, valid, true },
        { "iOS, expired", false, true, expired, valid, true },
        { "iOS, null", false, true, PushToken(), valid, true },
        { "Android, 601 s left", true, false, PushToken(), valid, false },
        { "Android, 599 s left", true, false, valid, dueSoon, true },
        { "both, only FCM due", true, true, valid, expired, true },
        { "both, both valid", true, true, valid, valid, false },
    };
    // The change of the options empties the credentials at once, and the run that it
    // schedules waits for an event-loop turn that these checks never give it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOptions(pushOptions(c.android, c.iOS));
        // Has to follow the change of options, which would wipe these tokens. Mind the order of
        // the arguments: PushTokens takes APNs first, while pushOptions takes Android first.
        tokenManager()->setPushTokens(PushTokens(c.apns, c.fcm));
        EXPECT_EQ(tokenManager()->isTimeToRefreshPushTokens(), c.due);
    }
    // This check looks at a single token, and a null one counts as due. The first case above, with
    // two null tokens and nothing due, therefore rests on the platform switches.
    EXPECT_FALSE(tokenManager()->isTimeToRefresh(valid));
    EXPECT_TRUE(tokenManager()->isTimeToRefresh(dueSoon));
    EXPECT_TRUE(tokenManager()->isTimeToRefresh(PushToken()));
}

TEST_F(PushTokenManagerTest, TheMinuteCheckRunsOnlyWhileAPlatformIsEnabled)
{
    // The manager's repeating timers: the minute check and nothing else repeats.
    const auto runningMinuteChecks = [&] {
        // findChildren also descends into nested children, so single-shot timers owned further
        // down have to be filtered out before counting.
        int running = 0;
        for (const GreenTimer* timer : tokenManager()->findChildren<GreenTimer*>()) {
            if (timer->isActive() && !timer->isSingleShot()) {
                // 60,000 ms is the minute between two checks.
                EXPECT_EQ(timer->interval(), 60000);
                ++running;
            }
        }
        return running;
    };
    EXPECT_EQ(runningMinuteChecks(), 0);
    struct Case
    {
        bool android;
        bool iOS;
        int expected;
    };
    // The cases form a sequence, each starting from the state the one before it left. They cover
    // switching on, switching off, switching on with the other platform, and going from one
    // platform to two, where a second timer would give a count of 2.
    for (const Case& c : { Case { true, false, 1 }, Case { false, false, 0 },
             Case { false, true, 1 }, Case { true, true, 1 }, Case { false, false, 0 } }) {
        SCOPED_TRACE(testing::Message() << "android " << c.android << " iOS " << c.iOS);
        setOptions(pushOptions(c.android, c.iOS));
        EXPECT_EQ(runningMinuteChecks(), c.expected);
    }
}

TEST_F(PushTokenManagerTest, EnablingAPlatformFetchesAtOnceWithTheServerVersion)
{
    PushTokenServiceSettings::setServerVersion(Version(4, 2, 1, 77));
    // Gives a run that might be scheduled its turn of the event loop; with both platforms off it
    // must ask for nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_service.takeRequests().isEmpty());
    EXPECT_TRUE(tokenManager()->pushTokens().isNull());
    test_support::LogCapture log;

    setOptions(pushOptions(false, true));
    const QList<Request> requests
        = requestsUntil([](const PushTokens& tokens) { return !tokens.apnsPushToken().isNull(); });

    // One GET brings the tokens of both platforms, so a second request would mean a needless
    // fetch.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, QStringLiteral("GET"));
    // The four parts of the version set above appear joined by dots, so Version(4, 2, 1, 77)
    // becomes 4.2.1.77.
    EXPECT_EQ(requests[0].path, kPushTokensPath + QStringLiteral("?orlimo-version=4.2.1.77"));
    EXPECT_EQ(requests[0].body, QByteArray());
    const PushTokens& tokens = tokenManager()->pushTokens();
    EXPECT_EQ(tokens.apnsPushToken().accessToken(), QByteArrayLiteral("test-apns-token"));
    // The FCM token is kept too, although Android is disabled here.
    EXPECT_EQ(tokens.fcmPushToken().accessToken(), QByteArrayLiteral("test-fcm-token"));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Push tokens received successfully from pushtoken server")));
    // Access tokens are secrets, so the success message must not carry them.
    EXPECT_FALSE(log.contains(QStringLiteral("test-apns-token")));
    EXPECT_FALSE(log.contains(QStringLiteral("test-fcm-token")));
    // The version is a static setting that outlives this test, so it is cleared for the tests that
    // follow.
    PushTokenServiceSettings::setServerVersion(Version());
}

TEST_F(PushTokenManagerTest, ChangingTheOptionsEmptiesBothCredentialsAtOnce)
{
    setOptions(pushOptions(true, true));
    // Without this wait the tokens would still be null before the second change, and the check for
    // emptiness would prove nothing.
    requestsUntil([](const PushTokens& tokens) { return !tokens.fcmPushToken().isNull(); });
    test_support::LogCapture log;

    setOptions(pushOptions(false, true));
    // The event loop has not turned since the change, so no new answer can have filled the tokens
    // again.
    EXPECT_TRUE(tokenManager()->pushTokens().isNull());
    // iOS is still enabled, so the push gets past the platform switch and stops at the missing
    // token, with exactly one warning.
    m_sender->sendTestPushNotification(context(ClientType::iOS, 5, QStringLiteral("ab12")));
    EXPECT_EQ(log.texts(QtWarningMsg).size(), 1);
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("access token is empty")), 1);
}

TEST_F(PushTokenManagerTest, TheServiceAccountSuppliesTheAndroidCredential)
{
    struct Case
    {
        const char* name;
        bool iOS;
        QStringList expectedRequests;
        QByteArray expectedApns;
    };
    // The expected requests are listed in sorted order, GET before POST, to match
    // bareRequestPaths.
    const QList<Case> cases {
        { "iOS off: the push-token service is never asked", false,
            { QStringLiteral("POST /token") }, QByteArray() },
        { "iOS on: its credential comes from the service, the service's FCM one is dropped", true,
            { QStringLiteral("GET ") + kPushTokensPath, QStringLiteral("POST /token") },
            QByteArrayLiteral("test-apns-token") },
    };
    const CustomPushOptionsForAndroid account = serviceAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turning both platforms off empties the tokens, so the wait below cannot be satisfied by
        // those of the previous case. The requests recorded so far are then thrown away.
        setOptions(pushOptions(false, false));
        m_service.takeRequests();
        setOptions(pushOptions(true, c.iOS, true, account));
        // With iOS off the expected APNs token is empty, and so is that of a null PushToken, so
        // the same condition serves both cases. With iOS on it waits for both answers, whichever
        // comes first.
        QList<Request> requests = requestsUntil([&](const PushTokens& tokens) {
            return !tokens.fcmPushToken().isNull()
                && tokens.apnsPushToken().accessToken() == c.expectedApns;
        });
        // A request to the push-token service that should not have been made gets its time.
        requests += requestsUpToBarrier();
        EXPECT_EQ(bareRequestPaths(requests), c.expectedRequests);
        // Whichever answer came last, the service-account credential stays.
        EXPECT_EQ(tokenManager()->pushTokens().fcmPushToken().accessToken(),
            QByteArrayLiteral("account-access-token"));
    }
}

TEST_F(PushTokenManagerTest, AnUnreachableServiceIsNamedWithoutItsQueryAndChangesNothing)
{
    // The `*` is needed because the real request carries a version query after the path.
    m_service.setResponse(QStringLiteral("GET"), kPushTokensPath + QStringLiteral("*"), 503,
        QByteArrayLiteral("{\"error\":\"down\"}"));
    test_support::LogCapture log;
    setOptions(pushOptions(false, true));

    ASSERT_TRUE(m_service.waitForRequests(1));
    // The list is searched for an entry equal to the whole text, so an address logged with its
    // query would not match.
    const QString expected = QStringLiteral("Can't access the pushtoken API at: \"")
        + m_service.baseUrl() + kPushTokensPath
        + QStringLiteral("\". Likely you need to open this address in the firewall. Push "
                         "notifications for mobile clients will not work until this issue is "
                         "resolved.");
    EXPECT_TRUE(
        test_support::waitUntil([&] { return log.texts(QtWarningMsg).contains(expected); }, 10000))
        << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tokenManager()->pushTokens().isNull());
}

TEST_F(PushTokenManagerTest, WithoutAServiceAddressNothingIsAskedAndTheOperatorIsToldOnce)
{
    // Must come before the options enable a platform, so that the manager finds no address from
    // the start.
    PushTokenServiceSettings::setBaseUrl(QUrl());
    test_support::LogCapture log;
    setOptions(pushOptions(false, true));
    // Two runs are made directly, without waiting a minute for each, and together they may produce
    // one warning.
    tokenManager()->service();
    tokenManager()->service();
    const QString expected = QStringLiteral("No push-token service address is configured; push "
                                            "notifications for mobile clients will not work "
                                            "until one is set.");
    EXPECT_EQ(log.texts(QtWarningMsg).count(expected), 1)
        << log.texts().join(QLatin1Char('\n')).toStdString();
    // A missing address is a matter of configuration, so the advice about the firewall must not
    // appear.
    EXPECT_FALSE(log.contains(QStringLiteral("Can't access the pushtoken API")));
}

/// A push-token service that answers correctly, but only 1,600 ms after the request: later
/// than a fetcher lives. Serves the test certificate on 127.0.0.1.
class SlowPushTokenService
{
public:
    // Sets up TLS, then handles each connection through slots. The server object is the context of
    // these connections and of the timer, so they end together with it.
    SlowPushTokenService()
    {
        const test_support::TestCertificate& certificate
            = test_support::TestCertificate::instance();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate.certificate);
        configuration.setPrivateKey(certificate.key);
        // The server does not ask the client for a certificate.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            // The answer is written 1,600 ms later, when the socket may be gone; the QPointer then
            // reads as null in the delayed code.
            QPointer<QTcpSocket> socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this] { ++m_closed; });
            QObject::connect(socket, &QTcpSocket::readyRead, &m_server, [this, socket] {
                // The request can arrive in several pieces, so they are collected until the blank
                // line that ends the HTTP headers. The flag keeps later pieces from scheduling a
                // second answer.
                m_request += socket->readAll();
                if (!m_request.contains("\r\n\r\n") || m_answerScheduled)
                    return;
                m_answerScheduled = true;
                QTimer::singleShot(1600, &m_server, [this, socket] {
                    // The token is well formed and valid for another hour, so if it is not held
                    // afterwards, lateness is the reason and not its content.
                    const QByteArray body
                        = QByteArrayLiteral("{\"tokens\":{\"apns\":{\"access_token\":\"late\","
                                            "\"expiration_time\":")
                        + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600)
                        + QByteArrayLiteral("}}}");
                    if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                      "Content-Length: "
                            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    }
                    // Set even when the connection is gone and nothing was written: it marks that
                    // the moment of the answer has passed, which is what the test waits for.
                    m_answered = true;
                });
            });
        });
        // No port is given, so the system picks a free one.
        m_listening = m_server.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return m_listening; }
    QString baseUrl() const
    {
        // The port is known once the server listens, so a test checks isListening before it uses
        // the address.
        return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort());
    }
    // True once a complete set of headers has arrived, because that is when the answer is
    // scheduled.
    bool requestReceived() const { return m_answerScheduled; }
    bool answered() const { return m_answered; }
    int closedConnections() const { return m_closed; }

private:
    QSslServer m_server;
    QByteArray m_request;
    bool m_listening = false;
    bool m_answerScheduled = false;
    bool m_answered = false;
    int m_closed = 0;
};

TEST_F(PushTokenManagerTest, AnAnswerAfterTheFetchersLifetimeHasNoEffect)
{
    SlowPushTokenService slowService;
    ASSERT_TRUE(slowService.isListening());
    PushTokenServiceSettings::setBaseUrl(QUrl(slowService.baseUrl()));
    test_support::LogCapture log;
    setOptions(pushOptions(false, true));

    ASSERT_TRUE(test_support::waitUntil([&] { return slowService.requestReceived(); }, 10000));
    // The fetcher gives up and closes its connection before the answer is written.
    ASSERT_TRUE(test_support::waitUntil([&] { return slowService.answered(); }, 10000));
    // At least one connection must have been closed by the time the answer was due, which shows
    // that the client had given up.
    EXPECT_GE(slowService.closedConnections(), 1);
    // One more turn of the event loop, so that anything still pending could take effect before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tokenManager()->pushTokens().isNull());
    EXPECT_FALSE(log.contains(QStringLiteral("Push tokens received successfully")));
    EXPECT_FALSE(log.contains(QStringLiteral("Can't access the pushtoken API")));
}

// Runs the manager against a second fixture, which stands beside the one of the base class and
// differs in its certificate.
class PushTokenManagerUntrustedTest : public PushTokenManagerTest
{
protected:
    void SetUp() override
    {
        // The service of the base class is replaced by one whose certificate nothing trusts.
        ASSERT_TRUE(m_untrusted.startUntrusted()) << m_untrusted.error().toStdString();
        PushTokenManagerTest::SetUp();
        // Set after the base SetUp, so that nothing done there can replace this address.
        PushTokenServiceSettings::setBaseUrl(QUrl(m_untrusted.baseUrl()));
    }

    test_support::PushServiceFixture m_untrusted;
};

TEST_F(PushTokenManagerUntrustedTest, AnUntrustedServiceGivesNoCredentials)
{
    test_support::LogCapture log;
    setOptions(pushOptions(false, true));
    EXPECT_TRUE(test_support::waitUntil(
        [&] {
            // Matches the start of the warning with the address of the untrusted service, so a
            // complaint about another address would not satisfy the wait.
            return !log.texts(QtWarningMsg)
                        .filter(QStringLiteral("Can't access the pushtoken API at: \"")
                            + m_untrusted.baseUrl())
                        .isEmpty();
        },
        10000));
    EXPECT_TRUE(tokenManager()->pushTokens().isNull());
}

} // namespace

} // namespace push_sender_test
