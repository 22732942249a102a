#pragma once

#include <QSslCertificate>
#include <QSslKey>

#include <memory>

struct ssl_ctx_st;

namespace qtaux_network_impl {

/// The one TLS server configuration of a listener, shared by all its connections: the
/// certificate and key imported once, the protocol versions, ciphers and options that the
/// framework's TLS socket uses by default. Safe to use from every thread once made.
///
/// TLS 1.2 and 1.3. The TLS 1.2 suites are ECDHE with AES-GCM or ChaCha20-Poly1305 only, the
/// standard safe form: forward secrecy and authenticated encryption. It turns away TLS 1.2
/// clients that offer only CBC suites or only RSA key exchange, and those without TLS 1.2 at
/// all, such as very old Android (before 5), Java (before 8) and Windows (before 10, without
/// updates) stacks. No renegotiation: the socket closes a connection at its first attempt, and
/// one that asks for key updates past their bound.
class TlsServerContext
{
public:
    /// Null when the certificate or the key cannot be used.
    static std::shared_ptr<TlsServerContext> create(
        const QSslCertificate& certificate, const QSslKey& privateKey);
    ~TlsServerContext();
    TlsServerContext(const TlsServerContext&) = delete;
    TlsServerContext& operator=(const TlsServerContext&) = delete;

    ssl_ctx_st* handle() const { return m_context; }

private:
    explicit TlsServerContext(ssl_ctx_st* context);

    ssl_ctx_st* m_context;
};

} // namespace qtaux_network_impl
