#pragma once

// What the tests of the server object and its certificate manager share: a real engine over the
// real storage stack on a database file that outlives one engine (so that a test can restart
// it), certificate files made by a real crypto library, and a look at the certificate that a
// listening port serves.

#include "qtaux_network/src/SslCertificate.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QtGlobal>

class Engine;

namespace server_test {

/// The storage, the storage cache and the engine over one database file, as the application
/// shell builds them. Destroying it closes the file (the cache saves its snapshot), so a second
/// stack on the same path is a restart.
class ServerEngineStack
{
public:
    explicit ServerEngineStack(const QString& databaseFilePathName);
    ~ServerEngineStack();
    ServerEngineStack(const ServerEngineStack&) = delete;
    ServerEngineStack& operator=(const ServerEngineStack&) = delete;

    Engine* engine() const { return m_engine; }

private:
    Engine* m_engine = nullptr;
};

/// A self-signed RSA certificate for 127.0.0.1 and its key, written as PEM files.
struct CertificateFiles
{
    QString certificatePath;
    QString keyPath;
    QSslCertificate certificate;
    QSslKey key;
    QString error;

    bool isValid() const { return !certificate.isNull() && !key.isNull(); }
    SslCertificate pair() const { return SslCertificate(certificate, key); }
};

/// Writes (or overwrites) the two files with a fresh 2048-bit key. An expired certificate ended
/// a day ago; a non-empty pass phrase encrypts the key file.
CertificateFiles writeCertificateFiles(const QString& certificatePath, const QString& keyPath,
    const QString& commonName, bool expired = false, const QString& passPhrase = QString());

/// Stores the pair as the server's saved self-signed certificate, so that a test needs no slow
/// generation and can tell the fallback from the files' certificate.
void storeAsSelfSignedCertificate(Engine* engine, const SslCertificate& certificate);

/// The certificate that a TLS handshake with 127.0.0.1:port is answered with; null when the
/// handshake does not complete.
QSslCertificate servedCertificate(quint16 port);

} // namespace server_test
