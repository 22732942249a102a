/*
 * Fills a certificate and key pair once, either by making a key and signing a certificate with it
 * or by parsing PEM text, and then exports it as Qt objects. Both generate() overloads refuse to
 * run when either pointer is set, and a failed run may leave one set, so a retry needs a new
 * object. get() writes its outputs only when both are held, and the destructor frees them.
 */
#include "qtaux_network/src/impl/OpenSslCertificateGenerator.h"

#include <QSslCertificate>
#include <QSslKey>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstring>

namespace qtaux_network_impl {

namespace {

// Three years of 365 days: 3 * 365 * 86400 seconds.
constexpr long kValiditySeconds = 94608000;

// Hands OpenSSL the caller's pass phrase, and fails where the library would otherwise ask for
// one on the terminal.
int passPhraseCallback(char* buffer, int size, int, void* userData)
{
    const auto* passPhrase = static_cast<const QByteArray*>(userData);
    // The certificate read passes null here and so fails if its PEM is encrypted. A phrase longer
    // than the buffer is refused, not cut short.
    if (!passPhrase || passPhrase->isEmpty() || passPhrase->size() > size)
        return -1;
    std::memcpy(buffer, passPhrase->constData(), size_t(passPhrase->size()));
    return int(passPhrase->size());
}

QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data still belongs to the BIO; QByteArray copies it, so the caller may free the BIO
    // afterwards.
    return size > 0 ? QByteArray(data, size) : QByteArray();
}

} // namespace

OpenSslCertificateGenerator::~OpenSslCertificateGenerator()
{
    X509_free(m_certificate);
    EVP_PKEY_free(m_key);
}

bool OpenSslCertificateGenerator::generate(QSsl::KeyAlgorithm algorithm)
{
    if (m_key || m_certificate)
        return false;
    // Reasons left by earlier work on this thread would be reported as this one's.
    ERR_clear_error();
    if (algorithm == QSsl::Rsa)
        m_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(4096));
    else if (algorithm == QSsl::Ec)
        m_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "secp384r1");
    // For any other algorithm, or when key generation failed, m_key is null: createCertificate()
    // then makes nothing and signCertificate() finds no certificate, so the result is false.
    const bool created = createCertificate();
    const bool signedCertificate = signCertificate();
    return m_key && created && signedCertificate;
}

bool OpenSslCertificateGenerator::generate(
    const QByteArray& certificatePem, const QByteArray& privateKeyPem, const QByteArray& passPhrase)
{
    if (m_key || m_certificate)
        return false;
    ERR_clear_error();
    BIO* certificateBio = BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size()));
    if (!certificateBio)
        return false;
    m_certificate = PEM_read_bio_X509(certificateBio, nullptr, passPhraseCallback, nullptr);
    BIO_free(certificateBio);
    // From here on a failure keeps the certificate, yet get() still exports nothing because m_key
    // is null.
    if (!m_certificate)
        return false;
    BIO* keyBio = BIO_new_mem_buf(privateKeyPem.constData(), int(privateKeyPem.size()));
    if (!keyBio)
        return false;
    m_key = PEM_read_bio_PrivateKey(
        keyBio, nullptr, passPhraseCallback, const_cast<QByteArray*>(&passPhrase));
    BIO_free(keyBio);
    if (!m_key)
        return false;
    if (X509_check_private_key(m_certificate, m_key) != 1) {
        m_errors.append(QStringLiteral("SSL Private Key does not match the SSL Certificate"));
        // Dropping the key keeps get() from handing out a mismatched pair.
        EVP_PKEY_free(m_key);
        m_key = nullptr;
        return false;
    }
    return true;
}

bool OpenSslCertificateGenerator::createCertificate()
{
    if (!m_key)
        return false;
    m_certificate = X509_new();
    if (!m_certificate)
        return false;
    // The serial number is 1, and validity runs from the current time.
    return ASN1_INTEGER_set(X509_get_serialNumber(m_certificate), 1) == 1
        && X509_gmtime_adj(X509_getm_notBefore(m_certificate), 0)
        && X509_gmtime_adj(X509_getm_notAfter(m_certificate), kValiditySeconds);
}

bool OpenSslCertificateGenerator::signCertificate()
{
    if (!m_certificate)
        return false;
    // Issuer equals subject, which makes the certificate self-signed; no subject is set, so both
    // names are empty. Signing comes last because the signature covers the fields set before it.
    // X509_sign returns the signature's length, hence the test for more than 0.
    return X509_set_pubkey(m_certificate, m_key) == 1
        && X509_set_issuer_name(m_certificate, X509_get_subject_name(m_certificate)) == 1
        && X509_sign(m_certificate, m_key, EVP_sha384()) > 0;
}

void OpenSslCertificateGenerator::get(QSslCertificate* certificate, QSslKey* key) const
{
    if (!m_certificate || !m_key)
        return;
    BIO* certificateBio = BIO_new(BIO_s_mem());
    BIO* keyBio = BIO_new(BIO_s_mem());
    // With no cipher given the key is written unencrypted, so QSslKey needs no pass phrase to read
    // it.
    if (certificateBio && keyBio && PEM_write_bio_X509(certificateBio, m_certificate) == 1
        && PEM_write_bio_PrivateKey(keyBio, m_key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        *certificate = QSslCertificate(bioBytes(certificateBio), QSsl::Pem);
        *key = QSslKey(bioBytes(keyBio), type(m_key), QSsl::Pem, QSsl::PrivateKey);
    }
    // BIO_free accepts null, so this also covers a failed BIO_new.
    BIO_free(certificateBio);
    BIO_free(keyBio);
}

QStringList OpenSslCertificateGenerator::getLastErrors() const
{
    QStringList lines = m_errors;
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio)
        return lines;
    ERR_print_errors(bio);
    lines += QString::fromUtf8(bioBytes(bio)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    BIO_free(bio);
    return lines;
}

QSsl::KeyAlgorithm OpenSslCertificateGenerator::type(EVP_PKEY* key)
{
    if (!key)
        return QSsl::Opaque;
    // EVP_PKEY_type maps alias ids to their base type; key kinds without a case, such as Ed25519,
    // end as Opaque.
    switch (EVP_PKEY_type(EVP_PKEY_get_id(key))) {
    case EVP_PKEY_RSA:
        return QSsl::Rsa;
    case EVP_PKEY_DSA:
        return QSsl::Dsa;
    case EVP_PKEY_EC:
        return QSsl::Ec;
    case EVP_PKEY_DH:
        return QSsl::Dh;
    default:
        return QSsl::Opaque;
    }
}

} // namespace qtaux_network_impl
