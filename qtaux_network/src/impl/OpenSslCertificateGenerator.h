#pragma once

#include <QByteArray>
#include <QSsl>
#include <QStringList>

class QSslCertificate;
class QSslKey;

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace qtaux_network_impl {

/// Makes or reads one certificate and key pair with OpenSSL; one generator per pair.
class OpenSslCertificateGenerator
{
public:
    OpenSslCertificateGenerator() = default;
    ~OpenSslCertificateGenerator();
    OpenSslCertificateGenerator(const OpenSslCertificateGenerator&) = delete;
    OpenSslCertificateGenerator& operator=(const OpenSslCertificateGenerator&) = delete;

    /// A new key (RSA 4096 bits or EC secp384r1) and a self-signed certificate for it. False
    /// once the generator holds anything.
    bool generate(QSsl::KeyAlgorithm algorithm);
    /// Reads the first certificate and the private key, and checks that they belong together.
    /// An encrypted key is read only with a non-empty `passPhrase`; nothing ever prompts.
    bool generate(const QByteArray& certificatePem, const QByteArray& privateKeyPem,
        const QByteArray& passPhrase);
    /// Leaves the outputs untouched unless both a certificate and a key are held.
    void get(QSslCertificate* certificate, QSslKey* key) const;
    /// The generator's own failure texts, then the library's pending error lines of this thread
    /// (which are consumed).
    QStringList getLastErrors() const;

private:
    bool createCertificate();
    bool signCertificate();
    static QSsl::KeyAlgorithm type(EVP_PKEY* key);

    X509* m_certificate = nullptr;
    EVP_PKEY* m_key = nullptr;
    QStringList m_errors;
};

} // namespace qtaux_network_impl
