#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Writes a self-signed P-256 key and certificate, made larger by a comment extension of
// `padding` bytes, with openssl: for the tests whose handshakes must carry a large certificate.
// Returns an empty text on success, else what openssl said.
inline QString makePaddedCertificate(
    const QString& keyPath, const QString& certificatePath, const QString& commonName, int padding)
{
    QProcess maker;
    maker.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
            QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certificatePath,
            QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
            QStringLiteral("/CN=") + commonName, QStringLiteral("-addext"),
            QStringLiteral("nsComment=") + QString(padding, QLatin1Char('x')) });
    if (!maker.waitForFinished(30000) || maker.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(maker.readAllStandardError());
        return said.isEmpty() ? QStringLiteral("openssl did not finish") : said;
    }
    return QString();
}
