/*
 * Settles on a certificate in one of two ways, chosen once in the constructor by whether the
 * arguments are null. With arguments, two file watchers drive a slot that loads the files, falls
 * back to the self-signed certificate when that fails, and then emits changed. The self-signed way
 * reads the pair saved in the server properties, and generates and saves a new one only when that
 * pair is missing or cannot be decoded.
 */
#include "server/src/SslCertificateManager.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/misc/src/FileWatcher.h"
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "qtaux_network/src/CaCertificateLoader.h"
#include "qtaux_network/src/SslCertificateFactory.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

#include <cstdlib>

namespace {

// Slower than the watcher's default: certificate files change rarely and each reload replaces
// the listener.
constexpr int kCertificateFileCheckIntervalInMillis = 5000;

} // namespace

SslCertificateManager::SslCertificateManager(
    const SslArgs& sslArgs, Engine* engine, QObject* parent)
    : QObject(parent)
    , m_sslArgs(sslArgs)
    , m_engine(engine)
{
    // Placed before the early return so that it happens with and without certificate arguments.
    CaCertificateLoader::loadExtraCaCertificates();
    if (m_sslArgs.isNull()) {
        m_sslCertificate = getOrCreateSelfSignedSslCertificate();
        return;
    }
    // Each file has its own watcher, so replacing both can cause two reloads. If the first finds a
    // pair that cannot be loaded, the self-signed certificate serves until the second.
    for (const QString& path : { m_sslArgs.sslCertificatePath(), m_sslArgs.sslPrivateKeyPath() }) {
        auto* watcher = new FileWatcher(path, this);
        watcher->setCheckIntervalInMillis(kCertificateFileCheckIntervalInMillis);
        connect(watcher, &FileWatcher::fileEitherCreatedOrDeletedOrTouched, this,
            &SslCertificateManager::reloadSslCertificateFromFile);
    }
    // The first load. Its changed signal reaches nobody, since no one can connect before the
    // constructor returns; the owner has to read sslCertificate() for the initial value.
    reloadSslCertificateFromFile();
}

void SslCertificateManager::reloadSslCertificateFromFile()
{
    // Overwrites the current certificate before the result is known: after a failed reload the
    // fallback is served, not the certificate loaded earlier.
    m_sslCertificate = createSslCertificateFromFile();
    if (m_sslCertificate.isNull()) {
        qCritical().noquote() << QStringLiteral(
            "Cannot create SSL Certificate from file; using self signed SSL Certificate instead.");
        m_sslCertificate = getOrCreateSelfSignedSslCertificate();
    }
    emit changed();
}

SslCertificate SslCertificateManager::createSslCertificateFromFile() const
{
    // Reached when arguments were given with an empty certificate path. The null result makes the
    // caller fall back, as for an unreadable file.
    if (m_sslArgs.sslCertificatePath().isEmpty()) {
        qCritical().noquote() << QStringLiteral("m_sslArgs.sslCertificatePath().isEmpty()");
        return SslCertificate();
    }
    QStringList errors;
    const SslCertificate certificate
        = SslCertificateFactory::createFromFile(m_sslArgs.sslCertificatePath(),
            m_sslArgs.sslPrivateKeyPath(), m_sslArgs.sslPrivateKeyPassword().toUtf8(), &errors);
    if (certificate.isNull()) {
        qCritical().noquote() << QStringLiteral("Cannot create SSL certificate from file:")
                              << m_sslArgs.sslCertificatePath();
        return SslCertificate();
    }
    qInfo().noquote() << QStringLiteral("SSL certificate loaded successfully from file:")
                      << m_sslArgs.sslCertificatePath();
    return certificate;
}

SslCertificate SslCertificateManager::getOrCreateSelfSignedSslCertificate()
{
    const SelfSignedSslCertificateOptions options
        = m_engine->serverPropertyEngine()->selfSignedSslCertificateOptions();
    // Nothing saved yet, as on the first start with a new database.
    if (options.isNull())
        return recreateSelfSignedSslCertificate();
    qDebug().noquote() << QStringLiteral(
        "Reading the saved self-signed SSL certificate from local storage...");
    const QList<QSslCertificate> certificates
        = QSslCertificate::fromData(options.caCertificateInPem(), QSsl::Pem);
    // Read as an RSA key without a pass phrase, which is the form recreateSelfSignedSslCertificate
    // has to save. A key of another kind decodes to null and leads to a new certificate.
    const QSslKey privateKey(
        options.privateKeyInPem(), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey, QByteArray());
    if (certificates.isEmpty() || privateKey.isNull()) {
        qCritical().noquote() << QStringLiteral(
            "Invalid self-signed SSL certificate from local storage. Creating new one.");
        return recreateSelfSignedSslCertificate();
    }
    qInfo().noquote() << QStringLiteral(
        "The saved self-signed SSL certificate successfully read from local storage.");
    return SslCertificate(certificates.first(), privateKey);
}

SslCertificate SslCertificateManager::recreateSelfSignedSslCertificate()
{
    qDebug().noquote() << QStringLiteral("Creating a new self-signed SSL certificate...");
    QStringList errors;
    const SslCertificate certificate = SslCertificateFactory::createSelfSignedCertificate(&errors);
    if (certificate.isNull()) {
        qCritical().noquote() << QStringLiteral(
            "Cannot create self-signed SSL certificate. Errors:")
                              << errors.join(QStringLiteral("; "));
        // This is the last resort of both ways, so there is nothing left to fall back to.
        std::exit(1);
    }
    // Saved before returning, so that a later fallback in the same run also finds this pair
    // instead of generating another.
    m_engine->serverPropertyEngine()->setSelfSignedSslCertificateOptions(
        SelfSignedSslCertificateOptions(
            certificate.certificate().toPem(), certificate.privateKey().toPem()));
    qDebug().noquote() << QStringLiteral("A new self-signed SSL certificate created successfully.");
    return certificate;
}
