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

// TLS 1.2 with forward secrecy and authenticated encryption only; the strongest first, with the
// server's preference. Every TLS 1.2 stack of the last decade offers ECDHE with AES-GCM.
constexpr char kTls12Ciphers[] = "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                 "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
                                 "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256";
// What the server signs its key exchange with: no SHA-1 or SHA-224 digest.
constexpr char kSignatureAlgorithms[]
    = "ECDSA+SHA256:ECDSA+SHA384:ECDSA+SHA512:ed25519:ed448:rsa_pss_pss_sha256:"
      "rsa_pss_pss_sha384:rsa_pss_pss_sha512:rsa_pss_rsae_sha256:rsa_pss_rsae_sha384:"
      "rsa_pss_rsae_sha512:RSA+SHA256:RSA+SHA384:RSA+SHA512";

// Sessions a client may resume, and for how long: a reconnecting client skips the key exchange,
// while the cache stays a few MiB whatever the peers do.
constexpr long kSessionCacheSize = 4096;
constexpr long kSessionLifetimeSeconds = 600;
// No certificate is asked of a client, so none has a place in a handshake; this bounds what a
// peer may send as one anyway.
constexpr long kMaxPeerCertificateListBytes = 16384;

// The library's error queue is per thread and outlives the call that filled it: whatever this
// set-up leaves there would be read as the cause of a later, unrelated failure on the thread.
struct ErrorQueueCleaner
{
    ~ErrorQueueCleaner() { ERR_clear_error(); }
};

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
    const ErrorQueueCleaner cleaner;
    OpenSslUtil::loadDefaultProvider();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context)
        return nullptr;
    std::shared_ptr<TlsServerContext> result(new TlsServerContext(context));

    // TLS 1.2 and later, no compression, the server's preference. No certificate is asked of
    // a client: users authenticate by their login, and a chain a client sent would be verified
    // and kept with its session for nothing.
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // No renegotiation: no client of this server needs one, and each attempt would cost a
    // handshake's work; the socket closes a connection at its first attempt.
    SSL_CTX_set_options(context,
        SSL_OP_ALL | SSL_OP_NO_COMPRESSION | SSL_OP_CIPHER_SERVER_PREFERENCE
            | SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_clear_options(context, SSL_OP_ALLOW_CLIENT_RENEGOTIATION);
    // Record buffers go back while a connection is idle; a write may resume from a moved buffer.
    SSL_CTX_set_mode(context,
        SSL_MODE_RELEASE_BUFFERS | SSL_MODE_ENABLE_PARTIAL_WRITE
            | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // A read returns after every record that carries no data (a key update, a refused hello)
    // instead of reading on inside the same call: the socket's bounds of one turn count them.
    SSL_CTX_clear_mode(context, SSL_MODE_AUTO_RETRY);
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    SSL_CTX_set_max_cert_list(context, kMaxPeerCertificateListBytes);
    SSL_CTX_set_session_id_context(context, kSessionIdContext, sizeof kSessionIdContext - 1);
    SSL_CTX_sess_set_cache_size(context, kSessionCacheSize);
    SSL_CTX_set_timeout(context, kSessionLifetimeSeconds);

    if (SSL_CTX_set_cipher_list(context, kTls12Ciphers) != 1
        || SSL_CTX_set1_sigalgs_list(context, kSignatureAlgorithms) != 1)
        return nullptr;
    // TLS 1.3 keeps the framework's suites in its order.
    QStringList tls13Suites;
    const QList<QSslCipher> ciphers = QSslConfiguration::defaultConfiguration().ciphers();
    for (const QSslCipher& cipher : ciphers) {
        if (cipher.name().startsWith(QLatin1String("TLS_")))
            tls13Suites.append(cipher.name());
    }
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
        || SSL_CTX_check_private_key(context) != 1)
        return nullptr;
    return result;
}

TlsServerContext::TlsServerContext(ssl_ctx_st* context)
    : m_context(context)
{ }

TlsServerContext::~TlsServerContext() { SSL_CTX_free(m_context); }

} // namespace qtaux_network_impl
