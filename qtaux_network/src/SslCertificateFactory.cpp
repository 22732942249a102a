/*
 * Builds pairs from a generated key, PEM texts or two files. The file variant only loads the bytes
 * and hands them to the PEM variant, so both share its checks. Generating and PEM reading each use
 * a fresh local generator, whose results are fetched only after generate() has succeeded and whose
 * error texts are copied out on failure.
 */
#include "qtaux_network/src/SslCertificateFactory.h"

#include "foundation/misc/src/FileUtil.h"
#include "qtaux_network/src/impl/OpenSslCertificateGenerator.h"

#include <QFileInfo>

namespace {

// Logs the text even when the caller passes no list, and returns the null pair so that a caller
// can fail in one statement.
SslCertificate failFromFile(const QString& text, QStringList* errors)
{
    qCritical().noquote() << text;
    if (errors)
        errors->append(text);
    return SslCertificate();
}

} // namespace

SslCertificate SslCertificateFactory::createSelfSignedCertificate(QStringList* errors)
{
    if (errors)
        errors->clear();
    qtaux_network_impl::OpenSslCertificateGenerator generator;
    if (!generator.generate(QSsl::Rsa)) {
        if (errors)
            *errors = generator.getLastErrors();
        return SslCertificate();
    }
    QSslCertificate certificate;
    QSslKey key;
    generator.get(&certificate, &key);
    return SslCertificate(certificate, key);
}

SslCertificate SslCertificateFactory::createFromPemData(const QByteArray& certificatePem,
    const QByteArray& privateKeyPem, const QByteArray& privateKeyPassPhrase, QStringList* errors)
{
    if (errors)
        errors->clear();
    qtaux_network_impl::OpenSslCertificateGenerator generator;
    if (!generator.generate(certificatePem, privateKeyPem, privateKeyPassPhrase)) {
        if (errors)
            *errors = generator.getLastErrors();
        return SslCertificate();
    }
    QSslCertificate certificate;
    QSslKey key;
    generator.get(&certificate, &key);
    return SslCertificate(certificate, key);
}

SslCertificate SslCertificateFactory::createFromFile(const QString& certificatePath,
    const QString& privateKeyPath, const QByteArray& privateKeyPassPhrase, QStringList* errors)
{
    // Cleared here as well, because the file failures below return before createFromPemData() gets
    // to clear the list.
    if (errors)
        errors->clear();
    if (!QFileInfo::exists(certificatePath))
        return failFromFile(
            QStringLiteral("SSL Certificate is not found by path: ") + certificatePath, errors);
    if (!QFileInfo::exists(privateKeyPath))
        return failFromFile(
            QStringLiteral("SSL Private Key is not found by path: ") + privateKeyPath, errors);
    QByteArray certificatePem;
    // Still needed after the existence checks: a file can exist and be unreadable, or vanish in
    // between. The first failure returns, so a file error leaves exactly one text in the list.
    if (!FileUtil::readAll(certificatePath, &certificatePem))
        return failFromFile(
            QStringLiteral("SSL Certificate file read error, path: ") + certificatePath, errors);
    QByteArray privateKeyPem;
    if (!FileUtil::readAll(privateKeyPath, &privateKeyPem))
        return failFromFile(
            QStringLiteral("SSL Private Key file read error, path: ") + privateKeyPath, errors);
    return createFromPemData(certificatePem, privateKeyPem, privateKeyPassPhrase, errors);
}
