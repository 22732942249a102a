/*
 * Trades a service account's private key for an FCM access token. Starting a fetch signs a JWT,
 * posts it as a form to the account's token address and runs a time-out beside it. Reply and
 * time-out end in the same function, which reports the first result through the `done` signal and
 * schedules the object's deletion. An object therefore serves one fetch, has to be created with
 * `new`, and must not be used once control has returned to the event loop after the signal.
 */
#include "push_token_provider/src/FcmPushTokenFetcher.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "foundation/json/src/JsonReader.h"
#include "push_token_provider/src/impl/JsonWebToken.h"
#include "push_token_provider/src/impl/PrivateKey.h"

#include <QDateTime>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

using push_token_provider_impl::JsonWebToken;
using push_token_provider_impl::PrivateKey;

namespace {

const QByteArray kGrantType = QByteArrayLiteral("urn:ietf:params:oauth:grant-type:jwt-bearer");
// Limits the signed assertion, not the access token, whose lifetime comes from the reply.
constexpr qint64 kAssertionLifetimeSeconds = 3600;
// Covers the whole fetch, from connecting to the end of the reply.
constexpr qint64 kTimeoutMs = 1500;
const QString kTimeoutError = QStringLiteral("Timeout");

// The scopes form a single claim, separated by spaces as OAuth 2.0 requires.
QString scopes()
{
    const QString root = QStringLiteral("https://www.googleapis.com");
    const QStringList paths
        = { QStringLiteral("/auth/cloud-platform"), QStringLiteral("/auth/datastore"),
              QStringLiteral("/auth/devstorage.read_write"), QStringLiteral("/auth/firebase"),
              QStringLiteral("/auth/identitytoolkit"), QStringLiteral("/auth/userinfo.email") };
    QStringList result;
    for (const QString& path : paths)
        result.append(root + path);
    return result.join(QLatin1Char(' '));
}

} // namespace

FcmPushTokenFetcher::FcmPushTokenFetcher(const FirebaseCredentials& credentials, QObject* parent)
    : QObject(parent)
    , m_credentials(credentials)
{ }

void FcmPushTokenFetcher::startAndDeleteLater()
{
    auto* timer = new GreenTimer(this);
    timer->setInterval(kTimeoutMs);
    timer->setSingleShot(true);
    // Passing `this` as context drops the connection when the fetcher is destroyed, so the lambda
    // cannot run on a deleted object.
    connect(timer, &GreenTimer::timeout, this, [this] { finalize(PushToken(), kTimeoutError); });
    connect(timer, &GreenTimer::timeout, timer, &QObject::deleteLater);
    timer->start();

    QNetworkRequest request(m_credentials.tokenUri());
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));

    // As a child of the fetcher, the manager goes away with it, and a request still running after
    // the time-out ends there.
    auto* networkAccessManager = new QNetworkAccessManager(this);
    networkAccessManager->setAutoDeleteReplies(true);
    QNetworkReply* reply = networkAccessManager->post(request, createRequestBody());
    // Connecting after the post is early enough, because `finished` is delivered from the event
    // loop.
    connect(reply, &QNetworkReply::finished, this, &FcmPushTokenFetcher::onNetworkReplyFinished);
}

QString FcmPushTokenFetcher::createAssertion() const
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    JsonWebToken token;
    token.setAlgorithm(JsonWebToken::RS256);
    token.setKeyId(m_credentials.privateKeyId());
    token.setIssuer(m_credentials.clientEmail());
    // The audience has to name the token endpoint itself, so it is taken from the same address the
    // request goes to.
    token.setAudience(m_credentials.tokenUri().toString());
    token.setIssuedAt(now);
    token.setExpirationTime(now + kAssertionLifetimeSeconds);
    token.setPayloadClaim(QStringLiteral("scope"), scopes());

    // Key files and option stores often keep the PEM line breaks as the two characters "\n".
    QString pem = m_credentials.privateKey();
    // A key that already has real line breaks passes through unchanged.
    pem.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    PrivateKey key;
    key.loadFromString(pem);
    return token.createToken(key);
}

QByteArray FcmPushTokenFetcher::createRequestBody() const
{
    // The assertion is base64url text, which form encoding leaves as it is; encoding it anyway
    // keeps the body a well-formed form whatever the token holds.
    return QByteArrayLiteral("assertion=") + QUrl::toPercentEncoding(createAssertion())
        + QByteArrayLiteral("&grant_type=")
        + QUrl::toPercentEncoding(QString::fromLatin1(kGrantType));
}

PushToken FcmPushTokenFetcher::parseResponse(const QByteArray& body, QString* errorString)
{
    // The reader collects errors instead of stopping at the first, so both fields are read before
    // the outcome is checked.
    JsonReader reader(body);
    const qint64 expiresIn = reader.readInt64(QStringLiteral("expires_in"));
    const QString accessToken
        = reader.readString(QStringLiteral("access_token"), JsonReader::RequiredNotBlank);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    qint64 expiresAt = 0;
    // The reply gives a lifetime, while PushToken needs a point in time: at 1,700,000,000 a
    // lifetime of 3599 gives 1,700,003,599. A lifetime near the top of the 64-bit range would
    // overflow the sum and is reported as an error. After a read error the sum is skipped, as the
    // value means nothing.
    if (!reader.hasErrors() && qAddOverflow(now, expiresIn, &expiresAt)) {
        *errorString = QStringLiteral("JsonReaderErrors[The \"expires_in\" is out of range]");
        qCritical().noquote() << *errorString;
        return PushToken();
    }
    if (reader.hasErrors()) {
        *errorString = reader.errors().toString();
        qCritical().noquote() << *errorString;
        return PushToken();
    }
    return PushToken(
        accessToken.toUtf8(), QDateTime::fromSecsSinceEpoch(expiresAt, QTimeZone::utc()));
}

void FcmPushTokenFetcher::onNetworkReplyFinished()
{
    // sender() gives the reply only while this slot is being called by a signal, so the function
    // cannot be called directly.
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    PushToken token;
    QString errorString;
    if (!reply) {
        errorString = QStringLiteral("QNetworkReply expected");
    } else if (reply->error() != QNetworkReply::NoError) {
        errorString = reply->errorString();
    } else {
        // The body must be read here, since the network manager deletes the reply by itself after
        // it has finished.
        token = parseResponse(reply->readAll(), &errorString);
    }
    finalize(token, errorString);
}

void FcmPushTokenFetcher::finalize(const PushToken& fcmPushToken, const QString& errorString)
{
    // A reply and the time-out can both arrive before the deferred deletion runs; only the
    // first one is the result.
    if (m_isFinalized)
        return;
    // Set before the signal, so that a slot which runs the event loop cannot cause a second
    // result.
    m_isFinalized = true;
    if (!errorString.isEmpty())
        qCritical().noquote() << errorString;
    // An empty error string means success; otherwise the token is null.
    emit done(fcmPushToken, errorString);
    // Deletion is deferred because this code runs inside a signal from one of the object's own
    // children.
    deleteLater();
}
