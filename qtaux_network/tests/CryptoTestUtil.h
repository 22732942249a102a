#pragma once

#include "test_support/src/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

namespace crypto_test {

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

/// Runs the openssl tool to its end and gives its standard output; a failure is a test failure
/// and gives an empty array.
inline QByteArray openssl(const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    EXPECT_FALSE(program.isEmpty()) << "openssl is not installed";
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "openssl did not finish: " << arguments.join(u' ').toStdString();
        return QByteArray();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << arguments.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

/// A throw-away test CA and a server certificate it issued for 127.0.0.1 and localhost, made
/// once per test process with the openssl tool (EC keys, so it takes milliseconds), and an RSA
/// pair beside them.
struct TestPki
{
    QString caCertificatePath;
    QString leafCertificatePath;
    QString leafKeyPath;
    QString otherKeyPath;
    QString rsaCertificatePath;
    QString rsaKeyPath;

    static const TestPki& instance()
    {
        static const test_support::TempDir dir;
        static const TestPki pki = make(dir);
        return pki;
    }

private:
    static TestPki make(const test_support::TempDir& dir)
    {
        TestPki pki;
        pki.caCertificatePath = dir.filePath(QStringLiteral("ca.pem"));
        pki.leafCertificatePath = dir.filePath(QStringLiteral("leaf.pem"));
        pki.leafKeyPath = dir.filePath(QStringLiteral("leaf.key"));
        pki.otherKeyPath = dir.filePath(QStringLiteral("other.key"));
        const QString caKey = dir.filePath(QStringLiteral("ca.key"));
        const QString csr = dir.filePath(QStringLiteral("leaf.csr"));
        const QString extensions = dir.filePath(QStringLiteral("leaf.ext"));
        const QStringList ec { QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes") };
        openssl(QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + ec
            + QStringList { QStringLiteral("-keyout"), caKey, QStringLiteral("-out"),
                pki.caCertificatePath, QStringLiteral("-subj"),
                QStringLiteral("/CN=Crypto Test CA"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                QStringLiteral("-addext"),
                QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") });
        openssl(QStringList { QStringLiteral("req") } + ec
            + QStringList { QStringLiteral("-keyout"), pki.leafKeyPath, QStringLiteral("-out"), csr,
                QStringLiteral("-subj"), QStringLiteral("/CN=localhost") });
        writeFile(extensions, "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        openssl({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr,
            QStringLiteral("-CA"), pki.caCertificatePath, QStringLiteral("-CAkey"), caKey,
            QStringLiteral("-set_serial"), QStringLiteral("7"), QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-extfile"), extensions, QStringLiteral("-out"),
            pki.leafCertificatePath });
        openssl({ QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("EC"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-out"), pki.otherKeyPath });
        pki.rsaCertificatePath = dir.filePath(QStringLiteral("rsa.pem"));
        pki.rsaKeyPath = dir.filePath(QStringLiteral("rsa.key"));
        openssl({ QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            pki.rsaKeyPath, QStringLiteral("-out"), pki.rsaCertificatePath, QStringLiteral("-subj"),
            QStringLiteral("/CN=rsa"), QStringLiteral("-days"), QStringLiteral("2") });
        return pki;
    }
};

} // namespace crypto_test
