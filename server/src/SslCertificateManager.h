#pragma once

#include "qtaux_network/src/SslCertificate.h"
#include "server/src/SslArgs.h"

#include <QObject>

class Engine;

/// Provides the certificate and key of the listening port: from the files of the arguments,
/// reloaded whenever either file changes, or else from a self-signed certificate generated once
/// and kept in the database, so that a restart serves the same one. Main thread only.
class SslCertificateManager : public QObject
{
    Q_OBJECT

public:
    /// Returns with a certificate in place; a failed generation ends the process with code 1.
    SslCertificateManager(const SslArgs& sslArgs, Engine* engine, QObject* parent);

    const SslCertificate& sslCertificate() const { return m_sslCertificate; }

signals:
    /// The certificate was reloaded from the files (also when it fell back to the self-signed
    /// one). Never emitted without certificate arguments.
    void changed();

private slots:
    void reloadSslCertificateFromFile();

private:
    SslCertificate createSslCertificateFromFile() const;
    SslCertificate getOrCreateSelfSignedSslCertificate();
    SslCertificate recreateSelfSignedSslCertificate();

    SslArgs m_sslArgs;
    Engine* m_engine;
    SslCertificate m_sslCertificate;
};
