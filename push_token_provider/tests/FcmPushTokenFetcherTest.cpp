#include "push_token_provider/src/FcmPushTokenFetcher.h"
#include "push_token_provider/src/FirebaseCredentials.h"
#include "push_token_provider/tests/TestKeys.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/PushServiceFixture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestNames.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

/// Reaches the fetcher's answer parser, which the exchange tests cannot feed every answer.
class FcmPushTokenFetcherTestAccess
{
public:
    static PushToken parseResponse(const QByteArray& body, QString* errorString)
    {
        return FcmPushTokenFetcher::parseResponse(body, errorString);
    }
};

namespace {

using test_support::LogCapture;
using test_support::PushServiceFixture;

constexpr QByteArray::Base64Options kBase64Url
    = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

const QString kScopes = QStringLiteral(
    "https://www.googleapis.com/auth/cloud-platform https://www.googleapis.com/auth/datastore "
    "https://www.googleapis.com/auth/devstorage.read_write "
    "https://www.googleapis.com/auth/firebase https://www.googleapis.com/auth/identitytoolkit "
    "https://www.googleapis.com/auth/userinfo.email");

struct Outcome
{
    bool finished = false;
    int doneCount = 0;
    PushToken token;
    QString errorString;
    bool fetcherDeleted = false;
    qint64 startedAt = 0;
    qint64 finishedAt = 0;
};

/// Runs one fetcher to its end the way the push token manager does: child of an owner, started
/// and forgotten.
Outcome fetch(const FirebaseCredentials& credentials)
{
    Outcome outcome;
    QObject owner;
    auto* fetcher = new FcmPushTokenFetcher(credentials, &owner);
    QPointer<FcmPushTokenFetcher> guard(fetcher);
    QSignalSpy spy(fetcher, &FcmPushTokenFetcher::done);
    outcome.startedAt = QDateTime::currentSecsSinceEpoch();
    fetcher->startAndDeleteLater();
    outcome.finished = test_support::waitUntil([&] { return spy.count() > 0; }, 20000);
    outcome.finishedAt = QDateTime::currentSecsSinceEpoch();
    // A second result would arrive in the same turns as the deferred deletion.
    outcome.fetcherDeleted = test_support::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    });
    outcome.doneCount = int(spy.count());
    if (outcome.doneCount > 0) {
        outcome.token = spy.first().at(0).value<PushToken>();
        outcome.errorString = spy.first().at(1).toString();
    }
    return outcome;
}

QString escapedLineBreaks(const QByteArray& pem)
{
    return QString::fromLatin1(pem).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

QByteArray decodePart(const QString& part)
{
    return QByteArray::fromBase64(part.toLatin1(), QByteArray::Base64UrlEncoding);
}

/// One loopback token endpoint for the whole suite: starting the service per test costs more
/// than the tests themselves.
class FcmPushTokenFetcherTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_service = new PushServiceFixture;
        if (!s_service->start()) {
            s_startError = s_service->error();
            delete s_service;
            s_service = nullptr;
            return;
        }
        s_service->trustCaCertificate();
        s_service->setOAuthPublicKey(push_token_provider_test::rsaKey().publicPem);
    }

    static void TearDownTestSuite()
    {
        delete s_service;
        s_service = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(s_service, nullptr) << s_startError.toStdString();
        s_service->setOAuthReply(QStringLiteral("test-access-token"), 3599);
        s_service->takeRequests();
    }

    static QUrl tokenUri() { return QUrl(s_service->baseUrl() + QStringLiteral("/token")); }

    static FirebaseCredentials credentials(const QString& privateKey)
    {
        return FirebaseCredentials(QStringLiteral("project-7"), QStringLiteral("kid-1"), privateKey,
            QStringLiteral("sender@project-7.invalid"), tokenUri());
    }

    static PushServiceFixture* s_service;
    static QString s_startError;
};

PushServiceFixture* FcmPushTokenFetcherTest::s_service = nullptr;
QString FcmPushTokenFetcherTest::s_startError;

struct KeyFormCase
{
    const char* name;
    bool escapedLineBreaks;
    bool fromKeyFile;
};

const KeyFormCase kKeyFormCases[] = {
    { "real line breaks", false, false },
    { "line breaks stored as backslash n", true, false },
    { "service account key file", false, true },
    { "key file with backslash n kept in the text", true, true },
};

class FcmPushTokenFetcherKeyFormTest : public FcmPushTokenFetcherTest,
                                       public testing::WithParamInterface<KeyFormCase>
{
};

TEST_P(FcmPushTokenFetcherKeyFormTest, PostsAVerifiedAssertionAndReportsTheToken)
{
    const KeyFormCase& row = GetParam();
    const QByteArray pem = push_token_provider_test::rsaKey().privatePem;
    const QString keyText
        = row.escapedLineBreaks ? escapedLineBreaks(pem) : QString::fromLatin1(pem);
    FirebaseCredentials given = credentials(keyText);
    test_support::TempDir dir;
    if (row.fromKeyFile) {
        const QJsonObject keyFile {
            { QStringLiteral("type"), QStringLiteral("service_account") },
            { QStringLiteral("project_id"), QStringLiteral("project-7") },
            { QStringLiteral("private_key_id"), QStringLiteral("kid-1") },
            { QStringLiteral("private_key"), keyText },
            { QStringLiteral("client_email"), QStringLiteral("sender@project-7.invalid") },
            { QStringLiteral("token_uri"), tokenUri().toString() },
        };
        const QString path = dir.filePath(QStringLiteral("service-account.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(keyFile).toJson());
        file.close();
        given = FirebaseCredentials::fromJsonFile(path);
        ASSERT_FALSE(given.isNull());
    }
    s_service->setOAuthReply(QStringLiteral("ya29.issued-token"), 3599);

    LogCapture capture;
    const Outcome outcome = fetch(given);

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.doneCount, 1);
    EXPECT_TRUE(outcome.fetcherDeleted);
    EXPECT_EQ(outcome.errorString, QString());
    ASSERT_FALSE(outcome.token.isNull());
    EXPECT_EQ(outcome.token.accessToken(), QByteArray("ya29.issued-token"));
    EXPECT_EQ(outcome.token.expiresAt().offsetFromUtc(), 0);
    EXPECT_GE(outcome.token.expiresAt().toSecsSinceEpoch(), outcome.startedAt + 3599);
    EXPECT_LE(outcome.token.expiresAt().toSecsSinceEpoch(), outcome.finishedAt + 3599);
    EXPECT_TRUE(capture.texts(QtCriticalMsg).isEmpty()) << capture.texts().join('\n').toStdString();
    EXPECT_FALSE(capture.contains(QStringLiteral("ya29")));

    const QList<PushServiceFixture::Request> requests = s_service->takeRequests();
    ASSERT_EQ(requests.size(), 1);
    const PushServiceFixture::Request& request = requests.first();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.path, QStringLiteral("/token"));
    EXPECT_EQ(request.header("content-type"), QByteArray("application/x-www-form-urlencoded"));

    // The form: the assertion first, then the grant type.
    const QList<QByteArray> fields = request.body.split('&');
    ASSERT_EQ(fields.size(), 2) << request.body.toStdString();
    ASSERT_TRUE(fields[0].startsWith("assertion=")) << request.body.toStdString();
    const QUrlQuery form(QString::fromUtf8(request.body));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("grant_type"), QUrl::FullyDecoded),
        QStringLiteral("urn:ietf:params:oauth:grant-type:jwt-bearer"));
    EXPECT_TRUE(fields[1].startsWith("grant_type=")) << request.body.toStdString();

    const QStringList parts
        = form.queryItemValue(QStringLiteral("assertion"), QUrl::FullyDecoded).split('.');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(decodePart(parts[0]), QByteArray(R"({"alg":"RS256","kid":"kid-1","typ":"JWT"})"));
    const QByteArray payloadText = decodePart(parts[1]);
    const QJsonObject payload = QJsonDocument::fromJson(payloadText).object();
    EXPECT_EQ(payload.keys(),
        QStringList({ QStringLiteral("aud"), QStringLiteral("exp"), QStringLiteral("iat"),
            QStringLiteral("iss"), QStringLiteral("scope") }));
    EXPECT_TRUE(
        payloadText.startsWith("{\"aud\":\"" + tokenUri().toString().toUtf8() + "\",\"exp\":"))
        << payloadText.toStdString();
    const qint64 issuedAt = payload.value(QStringLiteral("iat")).toInteger();
    EXPECT_GE(issuedAt, outcome.startedAt);
    EXPECT_LE(issuedAt, outcome.finishedAt);
    EXPECT_EQ(payload.value(QStringLiteral("exp")).toInteger(), issuedAt + 3600);
    EXPECT_EQ(payload.value(QStringLiteral("iss")).toString(),
        QStringLiteral("sender@project-7.invalid"));
    EXPECT_EQ(payload.value(QStringLiteral("scope")).toString(), kScopes);
    EXPECT_EQ(decodePart(parts[2]).size(), 256);
}

INSTANTIATE_TEST_SUITE_P(KeyForms, FcmPushTokenFetcherKeyFormTest, testing::ValuesIn(kKeyFormCases),
    test_support::CaseName());

struct RefusalCase
{
    const char* name;
    const char* privateKey; // "other" for a key the endpoint does not know, else the PEM text
    int status; // a canned answer of the endpoint; 0 for its own check
    const char* body;
    const char* errorFragment; // what the error text must hold
    int criticals; // critical lines that hold the error text
};

const RefusalCase kRefusalCases[] = {
    { "assertion signed with an unknown key", "other", 0, "", "/token - server replied", 1 },
    // The key does not load: the assertion is empty, the request still goes out and is refused.
    { "key that does not load", "not a key", 0, "", "/token - server replied", 1 },
    { "server error", nullptr, 500, R"({"error":"internal"})", "/token - server replied", 1 },
    { "answer without expires_in", nullptr, 200, R"({"access_token":"t","token_type":"Bearer"})",
        R"(JsonReaderErrors[The "expires_in" is required])", 2 },
    { "blank access token", nullptr, 200, R"({"access_token":"   ","expires_in":3599})",
        R"(JsonReaderErrors[The "access_token" cannot be blank])", 2 },
    { "answer that is not JSON", nullptr, 200, "<html>ok</html>", "JsonReaderErrors[", 2 },
};

class FcmPushTokenFetcherRefusalTest : public FcmPushTokenFetcherTest,
                                       public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(FcmPushTokenFetcherRefusalTest, GivesANullTokenAndTheReason)
{
    const RefusalCase& row = GetParam();
    QString key = QString::fromLatin1(push_token_provider_test::rsaKey().privatePem);
    if (row.privateKey && QByteArray(row.privateKey) == "other")
        key = QString::fromLatin1(push_token_provider_test::knownRsaKeyPem());
    else if (row.privateKey)
        key = QString::fromLatin1(row.privateKey);
    if (row.status != 0)
        s_service->setResponse(QStringLiteral("POST"), QStringLiteral("/token"), row.status,
            QByteArray(row.body), {}, 1);

    LogCapture capture;
    const Outcome outcome = fetch(credentials(key));

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.doneCount, 1);
    EXPECT_TRUE(outcome.fetcherDeleted);
    EXPECT_TRUE(outcome.token.isNull());
    EXPECT_TRUE(outcome.errorString.contains(QString::fromLatin1(row.errorFragment)))
        << outcome.errorString.toStdString();
    EXPECT_EQ(capture.criticalCount(outcome.errorString), row.criticals)
        << capture.texts().join('\n').toStdString();
    EXPECT_EQ(s_service->takeRequests().size(), 1);
    for (const QString& text : capture.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("PRIVATE KEY"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, FcmPushTokenFetcherRefusalTest, testing::ValuesIn(kRefusalCases),
    test_support::CaseName());

TEST(FcmPushTokenFetcher, AnUntrustedEndpointGetsNoAssertion)
{
    PushServiceFixture untrusted;
    ASSERT_TRUE(untrusted.startUntrusted()) << untrusted.error().toStdString();
    untrusted.setOAuthPublicKey(push_token_provider_test::rsaKey().publicPem);
    const FirebaseCredentials credentials(QStringLiteral("project-7"), QStringLiteral("kid-1"),
        QString::fromLatin1(push_token_provider_test::rsaKey().privatePem),
        QStringLiteral("sender@project-7.invalid"),
        QUrl(untrusted.baseUrl() + QStringLiteral("/token")));

    LogCapture capture;
    const Outcome outcome = fetch(credentials);

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.doneCount, 1);
    EXPECT_TRUE(outcome.token.isNull());
    EXPECT_FALSE(outcome.errorString.isEmpty());
    EXPECT_NE(outcome.errorString, QStringLiteral("Timeout"));
    EXPECT_EQ(capture.criticalCount(outcome.errorString), 1)
        << capture.texts().join('\n').toStdString();
    EXPECT_TRUE(untrusted.takeRequests().isEmpty());
}

TEST(FcmPushTokenFetcher, AnEndpointThatNeverAnswersTimesOutOnce)
{
    // Accepts the connection and never says a word, not even the TLS handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            held.append(socket);
    });
    const FirebaseCredentials credentials(QStringLiteral("project-7"), QStringLiteral("kid-1"),
        QString::fromLatin1(push_token_provider_test::rsaKey().privatePem),
        QStringLiteral("sender@project-7.invalid"),
        QUrl(QStringLiteral("https://127.0.0.1:%1/token").arg(silent.serverPort())));

    LogCapture capture;
    const Outcome outcome = fetch(credentials);

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.doneCount, 1);
    EXPECT_TRUE(outcome.fetcherDeleted);
    EXPECT_TRUE(outcome.token.isNull());
    EXPECT_EQ(outcome.errorString, QStringLiteral("Timeout"));
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Timeout")), 1)
        << capture.texts().join('\n').toStdString();
    EXPECT_FALSE(held.isEmpty()) << "the request never reached the endpoint";
    // The abandoned request ends with the fetcher's deletion and reports nothing more.
    EXPECT_TRUE(test_support::waitUntil([&] {
        return held.isEmpty() || held.first()->state() != QAbstractSocket::ConnectedState;
    }));
    EXPECT_EQ(capture.texts(QtCriticalMsg).size(), 1) << capture.texts().join('\n').toStdString();
}

TEST(FcmPushTokenFetcher, AFinishedSignalFromAnythingButAReplyIsRefused)
{
    QObject owner;
    auto* fetcher = new FcmPushTokenFetcher(FirebaseCredentials(), &owner);
    QPointer<FcmPushTokenFetcher> guard(fetcher);
    QSignalSpy spy(fetcher, &FcmPushTokenFetcher::done);
    LogCapture capture;

    ASSERT_TRUE(QMetaObject::invokeMethod(fetcher, "onNetworkReplyFinished"));

    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.first().at(0).value<PushToken>().isNull());
    EXPECT_EQ(spy.first().at(1).toString(), QStringLiteral("QNetworkReply expected"));
    EXPECT_EQ(capture.criticalCount(QStringLiteral("QNetworkReply expected")), 1);
    EXPECT_TRUE(test_support::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
}

struct ParseCase
{
    const char* name;
    const char* body;
    const char* accessToken; // null when the answer is refused
    qint64 expiresIn;
    const char* error;
};

const ParseCase kParseCases[] = {
    { "token type is ignored",
        R"({"access_token":"ya29.a","expires_in":3599,"token_type":"Bearer"})", "ya29.a", 3599,
        "" },
    { "blanks around the token are dropped", R"({"access_token":"  ya29.b \t","expires_in":60})",
        "ya29.b", 60, "" },
    { "expires_in as digits", R"({"access_token":"c","expires_in":"3600"})", "c", 3600, "" },
    { "no expires_in", R"({"access_token":"d"})", nullptr, 0,
        R"(JsonReaderErrors[The "expires_in" is required])" },
    { "no access token", R"({"expires_in":3599})", nullptr, 0,
        R"(JsonReaderErrors[The "access_token" is required])" },
    { "all-blank access token", R"({"access_token":" ","expires_in":3599})", nullptr, 0,
        R"(JsonReaderErrors[The "access_token" cannot be blank])" },
    { "expires_in not a number", R"({"access_token":"e","expires_in":"soon"})", nullptr, 0,
        R"(JsonReaderErrors[Cannot parse qint64: "soon"])" },
    // Adding it to the clock would overflow.
    { "expires_in beyond any date", R"({"access_token":"f","expires_in":"9223372036854775807"})",
        nullptr, 0, R"(JsonReaderErrors[The "expires_in" is out of range])" },
};

class FcmPushTokenFetcherParseTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(FcmPushTokenFetcherParseTest, ReadsTheEndpointsAnswer)
{
    const ParseCase& row = GetParam();
    LogCapture capture;
    QString errorString;
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const PushToken token
        = FcmPushTokenFetcherTestAccess::parseResponse(QByteArray(row.body), &errorString);
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    EXPECT_EQ(errorString, QString::fromLatin1(row.error));
    if (!row.accessToken) {
        EXPECT_TRUE(token.isNull());
        EXPECT_EQ(capture.criticalCount(QString::fromLatin1(row.error)), 1)
            << capture.texts().join('\n').toStdString();
        return;
    }
    ASSERT_FALSE(token.isNull());
    EXPECT_EQ(token.accessToken(), QByteArray(row.accessToken));
    EXPECT_GE(token.expiresAt().toSecsSinceEpoch(), before + row.expiresIn);
    EXPECT_LE(token.expiresAt().toSecsSinceEpoch(), after + row.expiresIn);
    EXPECT_TRUE(capture.texts().isEmpty()) << capture.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FcmPushTokenFetcherParseTest, testing::ValuesIn(kParseCases), test_support::CaseName());

} // namespace
