#include "qtaux_network/src/CaCertificateLoader.h"
#include "qtaux_network/src/SslCertificateFactory.h"
#include "qtaux_network/src/impl/Resources.h"

#include "qtaux_network/tests/CryptoTestUtil.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

using crypto_test::readFile;
using crypto_test::writeFile;

const QString kSystemBundle = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");

TEST(CaCertificateLoader, ReadsPemAndDerBundles)
{
    const crypto_test::TestPki& pki = crypto_test::TestPki::instance();
    const QByteArray ca = readFile(pki.caCertificatePath);
    const QByteArray leaf = readFile(pki.leafCertificatePath);
    const QList<QSslCertificate> pem
        = CaCertificateLoader::createCaCertificatesFromBundleData(ca + "\n" + leaf + ca);
    ASSERT_EQ(pem.size(), 3);
    EXPECT_EQ(pem.at(0), QSslCertificate(ca, QSsl::Pem));
    EXPECT_EQ(pem.at(1), QSslCertificate(leaf, QSsl::Pem));
    EXPECT_EQ(pem.at(2), pem.at(0));

    const QByteArray der = QSslCertificate(ca, QSsl::Pem).toDer();
    EXPECT_EQ(CaCertificateLoader::createCaCertificatesFromBundleData(der),
        QList<QSslCertificate> { pem.at(0) });
    EXPECT_TRUE(CaCertificateLoader::createCaCertificatesFromBundleData("nothing").isEmpty());
}

TEST(CaCertificateLoader, ReadsBundleFilesAndSaysWhatItFound)
{
    const crypto_test::TestPki& pki = crypto_test::TestPki::instance();
    test_support::TempDir dir;
    const QString bundle = dir.filePath(QStringLiteral("bundle.pem"));
    ASSERT_TRUE(
        writeFile(bundle, readFile(pki.caCertificatePath) + readFile(pki.leafCertificatePath)));
    {
        test_support::LogCapture log;
        EXPECT_EQ(CaCertificateLoader::createCaCertificatesFromBundleFile(bundle).size(), 2);
        EXPECT_EQ(log.count(QtDebugMsg,
                      QStringLiteral("ca-certificates created from bundle bundle file:")),
            1);
        EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    }
    const QString empty = dir.filePath(QStringLiteral("empty.pem"));
    ASSERT_TRUE(writeFile(empty, "no certificates in here"));
    {
        test_support::LogCapture log;
        EXPECT_TRUE(CaCertificateLoader::createCaCertificatesFromBundleFile(empty).isEmpty());
        EXPECT_EQ(
            log.criticalCount(QStringLiteral("No ca-certificates created from bundle file:")), 1);
    }
    {
        test_support::LogCapture log;
        EXPECT_TRUE(CaCertificateLoader::createCaCertificatesFromBundleFile(
            dir.filePath(QStringLiteral("missing.pem")))
                        .isEmpty());
        EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Cannot read file:")), 1);
    }
}

TEST(CaCertificateLoader, BuiltInRootStoreIsTheSystemBundle)
{
    if (!QFileInfo(kSystemBundle).isFile()) {
        test_support::LogCapture log;
        EXPECT_TRUE(CaCertificateLoader::createCaCertificatesFromSystemBundle().isEmpty());
        EXPECT_TRUE(log.texts().isEmpty());
        GTEST_SKIP() << "no system CA bundle on this machine";
    }
    const QList<QSslCertificate> system
        = CaCertificateLoader::createCaCertificatesFromSystemBundle();
    ASSERT_FALSE(system.isEmpty());
    test_support::LogCapture log;
    const QList<QSslCertificate> resources
        = CaCertificateLoader::createCaCertificatesFromAppResources();
    EXPECT_EQ(resources, system);
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("created from app resources.")), 1);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());

    QByteArray read;
    EXPECT_TRUE(
        qtaux_network_impl::Resources::load(QStringLiteral("chrome_root_store_certs.pem"), &read));
    EXPECT_EQ(read, readFile(kSystemBundle));
    test_support::LogCapture missing;
    read = "stale";
    EXPECT_FALSE(qtaux_network_impl::Resources::load(QStringLiteral("absent.pem"), &read));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(missing.criticalCount(QStringLiteral(", SSL may not work properly.")), 1);
}

// A TLS server on 127.0.0.1 with the test CA's server certificate; the client verifies it.
class VerifiedConnection : public testing::Test
{
protected:
    void SetUp() override
    {
        m_originalDefault = QSslConfiguration::defaultConfiguration();
        const crypto_test::TestPki& pki = crypto_test::TestPki::instance();
        const SslCertificate pair
            = SslCertificateFactory::createFromFile(pki.leafCertificatePath, pki.leafKeyPath, {});
        ASSERT_FALSE(pair.isNull());
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(pair.certificate());
        configuration.setPrivateKey(pair.privateKey());
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        m_caCertificate = QSslCertificate(readFile(pki.caCertificatePath), QSsl::Pem);
    }

    // True when the handshake succeeded; the client never ignores an error.
    bool connectClient(QList<QSslError>* errors)
    {
        QSslSocket client;
        QSignalSpy encrypted(&client, &QSslSocket::encrypted);
        QSignalSpy failed(&client, &QSslSocket::errorOccurred);
        QObject::connect(&client, &QSslSocket::sslErrors, &client,
            [errors](const QList<QSslError>& list) { *errors = list; });
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_server.serverPort());
        test_support::waitUntil([&] { return encrypted.count() > 0 || failed.count() > 0; }, 10000);
        return encrypted.count() > 0;
    }

    // The loader changes the process-wide default; later tests start from the original.
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(m_originalDefault); }

    QSslConfiguration m_originalDefault;
    QSslServer m_server;
    QSslCertificate m_caCertificate;
};

TEST_F(VerifiedConnection, PeersAreVerifiedAgainstTheInstalledList)
{
    QList<QSslError> errors;
    test_support::LogCapture log;
    CaCertificateLoader::loadExtraCaCertificates();
    const QList<QSslCertificate> installed
        = QSslConfiguration::defaultConfiguration().caCertificates();
    EXPECT_EQ(QSet<QSslCertificate>(installed.begin(), installed.end()).size(), installed.size());
    if (QFileInfo(kSystemBundle).isFile()) {
        // The built-in root store repeats the system bundle: every system certificate is dropped
        // once and the list keeps one copy of each.
        const QList<QSslCertificate> system
            = CaCertificateLoader::createCaCertificatesFromSystemBundle();
        for (const QSslCertificate& certificate : system)
            EXPECT_TRUE(installed.contains(certificate));
        EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("duplicated ca-certificates ignored.")), 1);
    }
    EXPECT_EQ(log.count(QtDebugMsg,
                  QString::number(installed.size())
                      + QStringLiteral(
                          " ca-certificates are currently in the default SSL configuration.")),
        1);
    EXPECT_FALSE(installed.contains(m_caCertificate));

    // Not yet trusted: the handshake fails on the unknown issuer.
    EXPECT_FALSE(connectClient(&errors));
    ASSERT_FALSE(errors.isEmpty());
    bool unknownIssuer = false;
    for (const QSslError& error : std::as_const(errors))
        unknownIssuer = unknownIssuer
            || error.error() == QSslError::UnableToGetLocalIssuerCertificate
            || error.error() == QSslError::CertificateUntrusted;
    EXPECT_TRUE(unknownIssuer);

    // Loading again after the test CA joined keeps it, once.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(m_caCertificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
    CaCertificateLoader::loadExtraCaCertificates();
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates().count(m_caCertificate), 1);
    errors.clear();
    EXPECT_TRUE(connectClient(&errors));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(VerifiedConnection, PairFromFilesServesARealTlsClient)
{
    const crypto_test::TestPki& pki = crypto_test::TestPki::instance();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    ASSERT_FALSE(program.isEmpty());
    QProcess client;
    client.setStandardInputFile(QProcess::nullDevice());
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program,
        { QStringLiteral("s_client"), QStringLiteral("-connect"),
            QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()), QStringLiteral("-CAfile"),
            pki.caCertificatePath, QStringLiteral("-verify_return_error"),
            QStringLiteral("-verify_ip"), QStringLiteral("127.0.0.1"), QStringLiteral("-brief") });
    ASSERT_TRUE(
        test_support::waitUntil([&] { return client.state() == QProcess::NotRunning; }, 20000));
    const QString output = QString::fromUtf8(client.readAll());
    EXPECT_EQ(client.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Verification: OK"))) << output.toStdString();

    // Without the CA the real client refuses the same server.
    QProcess refused;
    refused.setStandardInputFile(QProcess::nullDevice());
    refused.setProcessChannelMode(QProcess::MergedChannels);
    refused.start(program,
        { QStringLiteral("s_client"), QStringLiteral("-connect"),
            QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()), QStringLiteral("-CApath"),
            QStringLiteral("/nonexistent"), QStringLiteral("-verify_return_error"),
            QStringLiteral("-brief") });
    ASSERT_TRUE(
        test_support::waitUntil([&] { return refused.state() == QProcess::NotRunning; }, 20000));
    EXPECT_NE(refused.exitCode(), 0) << QString::fromUtf8(refused.readAll()).toStdString();
}

} // namespace
