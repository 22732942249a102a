#pragma once

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

/// A self-signed RSA certificate for 127.0.0.1 (also its subject alternative name), made once
/// per test program by the openssl tool; both files stay on disk for tools that read them.
/// `isValid()` is false when the tool failed; its error text is kept.
struct TestCertificate
{
    QString certificatePath;
    QString keyPath;
    QSslCertificate certificate;
    QSslKey key;
    QString error;

    bool isValid() const { return !certificate.isNull() && !key.isNull(); }

    static const TestCertificate& instance()
    {
        static const TestCertificate made = make();
        return made;
    }

private:
    static TestCertificate make()
    {
        static QTemporaryDir dir;
        TestCertificate result;
        result.certificatePath = dir.filePath(QStringLiteral("certificate.pem"));
        result.keyPath = dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                result.keyPath, QStringLiteral("-out"), result.certificatePath,
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=IP:127.0.0.1") });
        // Made before any server runs, so blocking here holds nothing up.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            result.error = QString::fromLocal8Bit(openssl.readAllStandardError());
            return result;
        }
        QFile certificateFile(result.certificatePath);
        if (certificateFile.open(QIODevice::ReadOnly)) {
            result.certificate = QSslCertificate(certificateFile.readAll(), QSsl::Pem);
        }
        QFile keyFile(result.keyPath);
        if (keyFile.open(QIODevice::ReadOnly)) {
            result.key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
        }
        return result;
    }
};

} // namespace test_support
