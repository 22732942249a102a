#pragma once

#include <QSslCertificate>
#include <QSslKey>

#include <memory>

struct ssl_ctx_st;

namespace qtaux_network_impl {

/// The one TLS server configuration of a listener, shared by all its connections: the
/// certificate and key imported once, the protocol versions, ciphers and options that the
/// framework's TLS socket uses by default. Safe to use from every thread once made.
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
