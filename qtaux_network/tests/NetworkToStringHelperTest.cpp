#include "qtaux_network/src/NetworkToStringHelper.h"

#include "qtaux_network/src/NetworkUtil.h"
#include "qtaux_network/src/OpenSslUtil.h"
#include "test_support/src/TestNames.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslPreSharedKeyAuthenticator>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The names must be the framework's own identifiers; its meta-object knows them.
template <typename Enum> void expectNamesMatchFramework(QString (*name)(Enum), const char* prefix)
{
    const QMetaEnum metaEnum = QMetaEnum::fromType<Enum>();
    ASSERT_GT(metaEnum.keyCount(), 0);
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        const QString expected = QLatin1String(prefix) + QLatin1String(metaEnum.key(i));
        EXPECT_EQ(name(Enum(metaEnum.value(i))), expected) << metaEnum.value(i);
    }
}

TEST(NetworkToStringHelperTest, EnumeratorNamesAreTheFrameworksIdentifiers)
{
    expectNamesMatchFramework<QNetworkReply::NetworkError>(&NetworkToStringHelper::name, "");
    expectNamesMatchFramework<QAbstractSocket::SocketError>(
        &NetworkToStringHelper::name, "QAbstractSocket::");
    expectNamesMatchFramework<QAbstractSocket::SocketState>(
        &NetworkToStringHelper::name, "QAbstractSocket::");
    expectNamesMatchFramework<QSslError::SslError>(&NetworkToStringHelper::name, "");
    expectNamesMatchFramework<QNetworkInformation::Reachability>(
        &NetworkToStringHelper::name, "QNetworkInformation::Reachability::");
    // Every declared socket error has its own sentence.
    const QMetaEnum socketErrors = QMetaEnum::fromType<QAbstractSocket::SocketError>();
    for (int i = 0; i < socketErrors.keyCount(); ++i) {
        const auto error = QAbstractSocket::SocketError(socketErrors.value(i));
        EXPECT_NE(NetworkToStringHelper::description(error), QString::number(int(error)));
    }
}

struct NameCase
{
    const char* name;
    QString actual;
    QString expected;
};

class NetworkNameTest : public testing::TestWithParam<NameCase>
{
};

TEST_P(NetworkNameTest, GivesText) { EXPECT_EQ(GetParam().actual, GetParam().expected); }

using H = NetworkToStringHelper;

const NameCase nameCases[] = {
    { "reply error 12 undeclared", H::name(QNetworkReply::NetworkError(12)), "12" },
    { "reply error 99", H::name(QNetworkReply::NetworkError(99)), "UnknownNetworkError" },
    { "reply error 201", H::name(QNetworkReply::ContentAccessDenied), "ContentAccessDenied" },
    { "socket error minus one", H::name(QAbstractSocket::UnknownSocketError),
        "QAbstractSocket::UnknownSocketError" },
    { "socket error 23 undeclared", H::name(QAbstractSocket::SocketError(23)), "23" },
    { "socket state 6", H::name(QAbstractSocket::ClosingState), "QAbstractSocket::ClosingState" },
    { "socket state 7 undeclared", H::name(QAbstractSocket::SocketState(7)), "7" },
    { "ssl error 31", H::name(QSslError::SslError(31)), "OcspSigRequred" },
    { "ssl error minus one", H::name(QSslError::UnspecifiedError), "UnspecifiedError" },
    { "ssl error 37 undeclared", H::name(QSslError::SslError(37)), "37" },
    { "proxy type 0", H::name(QNetworkProxy::DefaultProxy), "DefaultProxy" },
    { "proxy type 5", H::name(QNetworkProxy::FtpCachingProxy), "FtpCachingProxy" },
    { "proxy type 6 undeclared", H::name(QNetworkProxy::ProxyType(6)), "6" },
    { "reachability online", H::name(QNetworkInformation::Reachability::Online),
        "QNetworkInformation::Reachability::Online" },
    { "reachability 7 undeclared", H::name(QNetworkInformation::Reachability(7)), "" },
    { "description 0", H::description(QAbstractSocket::ConnectionRefusedError),
        "The connection was refused by the peer (or timed out)." },
    { "description 5", H::description(QAbstractSocket::SocketTimeoutError),
        "The socket operation timed out." },
    { "description 13", H::description(QAbstractSocket::SslHandshakeFailedError),
        "The SSL/TLS handshake failed, so the connection was closed (only used in QSslSocket)" },
    { "description minus one", H::description(QAbstractSocket::UnknownSocketError),
        "An unidentified error occurred." },
    { "description 40 undeclared", H::description(QAbstractSocket::SocketError(40)), "40" },
    { "short enum name qualified", H::toShortEnumValueName("QAbstractSocket::SocketTimeoutError"),
        "SocketTimeoutError" },
    { "short enum name plain", H::toShortEnumValueName("Plain"), "Plain" },
    { "short enum name nested", H::toShortEnumValueName("A::B::C"), "C" },
    { "short name of socket error", H::shortName(QAbstractSocket::ConnectionRefusedError),
        "ConnectionRefusedError" },
    { "null authenticator", H::toString(static_cast<const QAuthenticator*>(nullptr)), "nullptr" },
    { "null psk authenticator",
        H::toString(static_cast<const QSslPreSharedKeyAuthenticator*>(nullptr)), "nullptr" },
    { "null reply", H::toString(static_cast<const QNetworkReply*>(nullptr)), "nullptr" },
    { "error string of null reply", H::toNetworkErrorString("failed", nullptr), "nullptr" },
    { "url without password",
        H::toString(QUrl(QStringLiteral("https://bob:secret@example.org:8443/a?b=c"))),
        "QUrl[https://bob@example.org:8443/a?b=c]" },
    { "empty error list", H::toString(QList<QSslError>()), "{}" },
    { "proxy with password",
        H::toString(
            QNetworkProxy(QNetworkProxy::HttpProxy, "proxy.example", 3128, "bob", "secret")),
        "QNetworkProxy[type=HttpProxy, hostName=proxy.example, port=3128, user=bob, "
        "password=******]" },
    { "proxy with empty password",
        H::toString(QNetworkProxy(QNetworkProxy::Socks5Proxy, "socks.example", 1080, "bob")),
        "QNetworkProxy[type=Socks5Proxy, hostName=socks.example, port=1080, user=bob, "
        "password=]" },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, NetworkNameTest, testing::ValuesIn(nameCases), test_support::CaseName());

TEST(NetworkToStringHelperTest, AuthenticatorsShowNoSecret)
{
    QAuthenticator authenticator;
    authenticator.setUser(QStringLiteral("bob"));
    authenticator.setPassword(QStringLiteral("secret"));
    EXPECT_EQ(NetworkToStringHelper::toString(&authenticator), "QAuthenticator[]");

    QSslPreSharedKeyAuthenticator psk;
    psk.setIdentity(QByteArray("\x01\xAB\xff", 3));
    psk.setPreSharedKey("secret key");
    EXPECT_EQ(
        NetworkToStringHelper::toString(&psk), "QSslPreSharedKeyAuthenticator[identity=01abff]");
}

TEST(NetworkToStringHelperTest, SslErrorTexts)
{
    const QSslError expired(QSslError::CertificateExpired);
    const QSslError untrusted(QSslError::CertificateUntrusted);
    const QString expiredText
        = "QSslError[error=CertificateExpired, errorString=" + expired.errorString() + "]";
    EXPECT_EQ(NetworkToStringHelper::toString(expired), expiredText);
    EXPECT_EQ(NetworkToStringHelper::toString(QList<QSslError> { expired, untrusted }),
        "{" + expiredText + ", QSslError[error=CertificateUntrusted, errorString="
            + untrusted.errorString() + "]}");
}

TEST(NetworkToStringHelperTest, RequestAndReplyTexts)
{
    QNetworkRequest plain(QUrl(QStringLiteral("http://127.0.0.1:1/path")));
    EXPECT_EQ(
        NetworkToStringHelper::toString(plain), "QNetworkRequest[url=http://127.0.0.1:1/path]");

    QNetworkRequest tagged(QUrl(QStringLiteral("http://u:pw@127.0.0.1:1/x")));
    NetworkUtil::setNetworkRequestId(&tagged);
    const QString id = QString::number(NetworkUtil::networkRequestId(tagged));
    const QString taggedText = "QNetworkRequest[id=" + id + ", url=http://u@127.0.0.1:1/x]";
    EXPECT_EQ(NetworkToStringHelper::toString(tagged), taggedText);

    // A real reply: port 1 on the loopback refuses the connection.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(tagged);
    EXPECT_EQ(NetworkToStringHelper::toString(reply), "QNetworkReply[request=" + taggedText + "]");
    EXPECT_EQ(NetworkToStringHelper::toNetworkErrorString(reply),
        "NETWORK_ERROR: QNetworkReply[request=" + taggedText + "]");
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    ASSERT_EQ(reply->error(), QNetworkReply::ConnectionRefusedError);
    const QString replyText = "QNetworkReply[request=" + taggedText
        + ", error=ConnectionRefusedError, errorString=" + reply->errorString() + "]";
    EXPECT_EQ(NetworkToStringHelper::toString(reply), replyText);
    EXPECT_EQ(NetworkToStringHelper::toNetworkErrorString("Push failed", reply),
        "NETWORK_ERROR: Push failed; " + reply->errorString() + "; ConnectionRefusedError; "
            + replyText);
    EXPECT_EQ(NetworkToStringHelper::toNetworkErrorString(QString(), reply),
        "NETWORK_ERROR: " + replyText);
    delete reply;
}

TEST(NetworkUtilTest, RequestIdsCountFromOneAndWrapToZero)
{
    QNetworkRequest untagged;
    EXPECT_FALSE(NetworkUtil::hasNetworkRequestId(untagged));
    EXPECT_EQ(NetworkUtil::networkRequestId(untagged), 0);

    // The counter is process-wide: find where it stands, then run it through one full cycle.
    QNetworkRequest request;
    NetworkUtil::setNetworkRequestId(&request);
    EXPECT_TRUE(NetworkUtil::hasNetworkRequestId(request));
    int id = NetworkUtil::networkRequestId(request);
    EXPECT_GE(id, 0);
    EXPECT_LE(id, 65535);
    bool sawZero = false;
    bool sawOneAfterZero = false;
    for (int i = 0; i < 65536; ++i) {
        const int previous = id;
        NetworkUtil::setNetworkRequestId(&request);
        id = NetworkUtil::networkRequestId(request);
        EXPECT_EQ(id, (previous + 1) % 65536);
        if (id == 0)
            sawZero = true;
        else if (id == 1 && sawZero)
            sawOneAfterZero = true;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOneAfterZero);
}

TEST(OpenSslUtilTest, VersionAndProviderLoad)
{
    EXPECT_TRUE(OpenSslUtil::versionString().startsWith("OpenSSL 3"));
    OpenSslUtil::loadDefaultProvider();
    OpenSslUtil::loadDefaultProvider();
}

} // namespace
