#include "qtaux_network/src/impl/TlsServerContext.h"

#include "qtaux_network/src/OpenSslUtil.h"

#include <QByteArray>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QStringList>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace qtaux_network_impl {

namespace {

// Resumed sessions must come from this server's own contexts.
const unsigned char kSessionIdContext[] = "orlimo-server";

// A peer certificate is asked for but not required, and never judged: the server
// authenticates its users by their login, not by certificates.
int acceptAnyPeer(int, X509_STORE_CTX*) { return 1; }

template <typename T, void (*Free)(T*)> struct Deleter
{
    void operator()(T* object) const { Free(object); }
};
using BioPointer = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using X509Pointer = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using KeyPointer = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;

BioPointer memoryBio(const QByteArray& bytes)
{
    return BioPointer(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

} // namespace

std::shared_ptr<TlsServerContext> TlsServerContext::create(
    const QSslCertificate& certificate, const QSslKey& privateKey)
{
    if (certificate.isNull() || privateKey.isNull())
        return nullptr;
    OpenSslUtil::loadDefaultProvider();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context)
        return nullptr;
    std::shared_ptr<TlsServerContext> result(new TlsServerContext(context));

    // The framework's defaults for a server: TLS 1.2 and later, its cipher list in its order
    // with the server's preference, no compression, a peer certificate asked for.
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_options(
        context, SSL_OP_ALL | SSL_OP_NO_COMPRESSION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    // Record buffers go back while a connection is idle; a write may resume from a moved buffer.
    SSL_CTX_set_mode(context,
        SSL_MODE_RELEASE_BUFFERS | SSL_MODE_ENABLE_PARTIAL_WRITE
            | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, acceptAnyPeer);
    SSL_CTX_set_session_id_context(context, kSessionIdContext, sizeof kSessionIdContext - 1);

    QStringList tls12Ciphers;
    QStringList tls13Suites;
    const QList<QSslCipher> ciphers = QSslConfiguration::defaultConfiguration().ciphers();
    for (const QSslCipher& cipher : ciphers) {
        if (cipher.name().startsWith(QLatin1String("TLS_")))
            tls13Suites.append(cipher.name());
        else
            tls12Ciphers.append(cipher.name());
    }
    if (!tls12Ciphers.isEmpty()
        && SSL_CTX_set_cipher_list(context, tls12Ciphers.join(QLatin1Char(':')).toLatin1()) != 1)
        return nullptr;
    if (!tls13Suites.isEmpty()
        && SSL_CTX_set_ciphersuites(context, tls13Suites.join(QLatin1Char(':')).toLatin1()) != 1)
        return nullptr;

    // The buffers are read in place: they outlive their readers.
    const QByteArray certificatePem = certificate.toPem();
    const QByteArray keyPem = privateKey.toPem();
    const BioPointer certificateBio = memoryBio(certificatePem);
    const X509Pointer x509(certificateBio
            ? PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr)
            : nullptr);
    const BioPointer keyBio = memoryBio(keyPem);
    const KeyPointer key(
        keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!x509 || !key || SSL_CTX_use_certificate(context, x509.get()) != 1
        || SSL_CTX_use_PrivateKey(context, key.get()) != 1
        || SSL_CTX_check_private_key(context) != 1) {
        ERR_clear_error();
        return nullptr;
    }
    return result;
}

TlsServerContext::TlsServerContext(ssl_ctx_st* context)
    : m_context(context)
{ }

TlsServerContext::~TlsServerContext() { SSL_CTX_free(m_context); }

} // namespace qtaux_network_impl
