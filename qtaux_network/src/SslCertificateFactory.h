#pragma once

#include "qtaux_network/src/SslCertificate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/// Makes certificate and key pairs. Each function gives the null pair on failure and, when
/// `errors` is not null, clears it first and fills it with the failure texts. Main thread only;
/// the library's error lines are read on the thread that failed, right after the failure.
class SslCertificateFactory
{
public:
    SslCertificateFactory() = delete;

    /// A fresh 4096-bit RSA key and a self-signed certificate for it; takes seconds.
    static SslCertificate createSelfSignedCertificate(QStringList* errors = nullptr);
    /// An empty pass phrase reads only an unencrypted key: nothing ever prompts for one. A key
    /// that does not belong to the certificate is refused.
    static SslCertificate createFromPemData(const QByteArray& certificatePem,
        const QByteArray& privateKeyPem, const QByteArray& privateKeyPassPhrase,
        QStringList* errors = nullptr);
    static SslCertificate createFromFile(const QString& certificatePath,
        const QString& privateKeyPath, const QByteArray& privateKeyPassPhrase,
        QStringList* errors = nullptr);
};
