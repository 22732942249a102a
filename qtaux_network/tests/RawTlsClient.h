#pragma once

#include <QByteArray>

#include <cerrno>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

// A blocking TLS client on a descriptor of its own, for the tests that need what a framework
// socket does not do: records of a chosen size, segments packed at will, a half close. Meant to
// run on a thread of its own while the server's thread runs its event loop. It does not verify
// the server: these tests are about what the server does, not whom the client trusts.
class RawTlsClient
{
public:
    /// `maxVersion` 0: the newest version both sides speak.
    explicit RawTlsClient(int maxVersion = 0)
        : m_context(SSL_CTX_new(TLS_client_method()))
    {
        if (maxVersion != 0)
            SSL_CTX_set_max_proto_version(m_context, maxVersion);
    }
    ~RawTlsClient()
    {
        if (m_ssl)
            SSL_free(m_ssl);
        SSL_CTX_free(m_context);
        if (m_descriptor != -1)
            ::close(m_descriptor);
    }
    RawTlsClient(const RawTlsClient&) = delete;
    RawTlsClient& operator=(const RawTlsClient&) = delete;

    bool connect(quint16 port)
    {
        m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Nothing in these tests waits for long; a server that stops answering fails the test
        // instead of hanging it.
        const timeval timeout { 20, 0 };
        ::setsockopt(m_descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(m_descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return false;
        m_ssl = SSL_new(m_context);
        SSL_set_fd(m_ssl, m_descriptor);
        const bool connected = SSL_connect(m_ssl) == 1;
        ERR_clear_error();
        return connected;
    }

    /// Holds small writes back until uncorked (or the write side is shut), so that they leave
    /// in as few segments as possible.
    void setCorked(bool corked)
    {
        const int flag = corked ? 1 : 0;
        ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_CORK, &flag, sizeof flag);
    }

    /// One record.
    bool write(const QByteArray& bytes)
    {
        return SSL_write(m_ssl, bytes.constData(), int(bytes.size())) == int(bytes.size());
    }

    /// Asks for a new handshake on the established connection (TLS 1.2) and sends its hello,
    /// without reading what the server answers: a peer that does not give up on a refusal.
    bool sendRenegotiationHello()
    {
        ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) | O_NONBLOCK);
        const bool started = SSL_renegotiate(m_ssl) == 1;
        const int result = SSL_do_handshake(m_ssl);
        const bool sent
            = started && result != 1 && SSL_get_error(m_ssl, result) == SSL_ERROR_WANT_READ;
        ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) & ~O_NONBLOCK);
        ERR_clear_error();
        return sent;
    }

    /// Sends one key update (TLS 1.3) that asks the server for one in return.
    bool requestKeyUpdate()
    {
        const bool sent
            = SSL_key_update(m_ssl, SSL_KEY_UPDATE_REQUESTED) == 1 && SSL_do_handshake(m_ssl) == 1;
        ERR_clear_error();
        return sent;
    }

    /// Ends what this side sends: the close notice first if asked, then the FIN.
    void shutdownWrite(bool withCloseNotice)
    {
        if (withCloseNotice)
            SSL_shutdown(m_ssl);
        ::shutdown(m_descriptor, SHUT_WR);
        ERR_clear_error();
    }

    /// Application bytes until the server ends the connection (or nothing comes for 20 s).
    QByteArray readToEnd()
    {
        QByteArray received;
        char buffer[16384];
        for (;;) {
            const int size = SSL_read(m_ssl, buffer, sizeof buffer);
            if (size <= 0)
                break;
            received.append(buffer, size);
        }
        ERR_clear_error();
        return received;
    }

    /// Whether the server ends the connection (rather than falling silent for 20 s); what it
    /// sends before is dropped unread.
    bool waitForEnd()
    {
        char buffer[16384];
        for (;;) {
            const ssize_t size = ::recv(m_descriptor, buffer, sizeof buffer, 0);
            if (size <= 0)
                return size == 0 || errno == ECONNRESET;
        }
    }

    /// Raw bytes until the server ends the connection, without decrypting them.
    qint64 drainRaw()
    {
        qint64 total = 0;
        char buffer[16384];
        for (;;) {
            const ssize_t size = ::recv(m_descriptor, buffer, sizeof buffer, 0);
            if (size <= 0)
                return total;
            total += size;
        }
    }

private:
    SSL_CTX* m_context;
    SSL* m_ssl = nullptr;
    int m_descriptor = -1;
};
