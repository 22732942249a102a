#include "qtaux_network/src/TlsSocket.h"

#include "foundation/prime/src/ThreadSanitizer.h"
#include "qtaux_network/src/impl/TlsServerContext.h"

#include <QDebug>
#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTimer>
#include <QVariant>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What one call decrypts at most: one record's worth, on the stack.
constexpr int kReadStepSize = 16384;
// What one turn of the event loop decrypts at most, so that a fast sender cannot keep the
// thread from its other connections; the rest follows in the next turn.
constexpr qsizetype kMaxReadPerTurn = 16 * kReadStepSize;
// Records and time of one turn: each record costs a decryption and a system call whatever its
// size, so a peer sending one-byte records would hold the thread for 256 Ki records per turn.
// 64 full records are past the byte bound, so well-filled records never meet this one.
constexpr int kMaxRecordsPerTurn = 64;
constexpr auto kMaxReadTimePerTurn = std::chrono::milliseconds(2);
// A graceful close waits this long for a peer that does not read what is still queued.
constexpr int kCloseFlushTimeoutMs = 30000;
// Key updates a peer may ask for within one window before its connection is closed. A client
// renews its keys once per some hundreds of GiB for the cipher's sake, or now and then by its
// own schedule; each update costs the server a key derivation and a record of its own, so a
// peer asking thousands of times a second would spend a thread's time on nothing else.
constexpr int kMaxKeyUpdatesPerWindow = 16;
constexpr auto kKeyUpdateWindow = std::chrono::seconds(10);

bool isRetry(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

void readAddress(int descriptor, bool peer, QHostAddress* address, quint16* port)
{
    sockaddr_storage storage {};
    socklen_t size = sizeof storage;
    auto* raw = reinterpret_cast<sockaddr*>(&storage);
    if ((peer ? ::getpeername(descriptor, raw, &size) : ::getsockname(descriptor, raw, &size)) != 0)
        return;
    address->setAddress(raw);
    if (storage.ss_family == AF_INET)
        *port = ntohs(reinterpret_cast<sockaddr_in*>(raw)->sin_port);
    else if (storage.ss_family == AF_INET6)
        *port = ntohs(reinterpret_cast<sockaddr_in6*>(raw)->sin6_port);
}

} // namespace

// The library reads and writes the descriptor through this, after the bytes received before the
// handshake: no buffer of its own between the two.
struct TlsSocketBio
{
    static BIO_METHOD* method()
    {
        static BIO_METHOD* const bioMethod = [] {
            BIO_METHOD* created
                = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tls socket");
            BIO_meth_set_write(created, &TlsSocketBio::write);
            BIO_meth_set_read(created, &TlsSocketBio::read);
            BIO_meth_set_ctrl(created, &TlsSocketBio::control);
            BIO_meth_set_create(created, [](BIO* bio) {
                BIO_set_init(bio, 1);
                return 1;
            });
            return created;
        }();
        return bioMethod;
    }

    static int write(BIO* bio, const char* data, int size)
    {
        auto* socket = static_cast<TlsSocket*>(BIO_get_data(bio));
        BIO_clear_retry_flags(bio);
        const ssize_t written = ::send(socket->m_descriptor, data, size_t(size), MSG_NOSIGNAL);
        if (written >= 0)
            return int(written);
        if (isRetry(errno)) {
            BIO_set_retry_write(bio);
            socket->m_wantsWrite = true;
        } else {
            socket->m_isPeerGone = true;
        }
        return -1;
    }

    static int read(BIO* bio, char* data, int size)
    {
        auto* socket = static_cast<TlsSocket*>(BIO_get_data(bio));
        BIO_clear_retry_flags(bio);
        // The library reads on after a refused hello within the same call; an end here ends
        // that call too.
        if (socket->m_refusal != nullptr)
            return -1;
        if (!socket->m_prefix.isEmpty()) {
            const int taken = int(std::min<qsizetype>(size, socket->m_prefix.size()));
            std::memcpy(data, socket->m_prefix.constData(), size_t(taken));
            socket->m_prefix = socket->m_prefix.mid(taken);
            return taken;
        }
        const ssize_t received = ::recv(socket->m_descriptor, data, size_t(size), 0);
        if (received > 0)
            return int(received);
        if (received < 0 && isRetry(errno)) {
            BIO_set_retry_read(bio);
            return -1;
        }
        if (received == 0) {
            // The peer's FIN: it may still read what is queued for it.
            socket->m_isReadClosed = true;
            return 0;
        }
        socket->m_isPeerGone = true;
        return -1;
    }

    static long control(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH; }

    // Sees each protocol message: a refused renegotiation is the library's own warning sent,
    // a key update one the peer sent.
    static void message(
        int isWrite, int, int contentType, const void* bytes, size_t size, SSL*, void* argument)
    {
        auto* socket = static_cast<TlsSocket*>(argument);
        if (size < 2 || !socket->m_isEncrypted || socket->m_refusal != nullptr)
            return;
        const auto* message = static_cast<const unsigned char*>(bytes);
        if (isWrite && contentType == SSL3_RT_ALERT && message[1] == SSL_AD_NO_RENEGOTIATION) {
            socket->m_refusal = "renegotiation attempt";
        } else if (!isWrite && contentType == SSL3_RT_HANDSHAKE
            && message[0] == SSL3_MT_KEY_UPDATE) {
            const auto now = std::chrono::steady_clock::now();
            if (socket->m_keyUpdates == 0
                || now - socket->m_keyUpdateWindowStart > kKeyUpdateWindow) {
                socket->m_keyUpdateWindowStart = now;
                socket->m_keyUpdates = 0;
            }
            if (++socket->m_keyUpdates > kMaxKeyUpdatesPerWindow)
                socket->m_refusal = "too many key updates";
        }
    }
};

TlsSocket::TlsSocket(int descriptor, const QByteArray& received,
    std::shared_ptr<qtaux_network_impl::TlsServerContext> context, QObject* parent)
    : QTcpSocket(parent)
    , m_descriptor(descriptor)
    , m_prefix(received)
    , m_context(std::move(context))
{
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    QHostAddress address;
    quint16 port = 0;
    readAddress(descriptor, true, &address, &port);
    setPeerAddress(address);
    setPeerPort(port);
    readAddress(descriptor, false, &address, &port);
    setLocalAddress(address);
    setLocalPort(port);
    setSocketState(QAbstractSocket::ConnectedState);
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

TlsSocket::~TlsSocket()
{
    // A scheduled advance that never ran is freed with this object's posted events, here, after
    // the thread that scheduled it made it: the same mark as the slot's own.
    ThreadSanitizer::acquire(this);
    release();
    // Closed already: the base class's destructor then emits nothing from a half-gone object.
    setSocketState(QAbstractSocket::UnconnectedState);
}

void TlsSocket::startServerEncryption()
{
    if (m_ssl || m_descriptor == -1)
        return;
    m_ssl = SSL_new(m_context->handle());
    BIO* bio = m_ssl ? BIO_new(TlsSocketBio::method()) : nullptr;
    if (!bio) {
        ERR_clear_error();
        fail(QAbstractSocket::SslInternalError, QStringLiteral("Cannot create a TLS session"));
        return;
    }
    BIO_set_data(bio, this);
    SSL_set_bio(m_ssl, bio, bio);
    SSL_set_msg_callback(m_ssl, &TlsSocketBio::message);
    SSL_set_msg_callback_arg(m_ssl, this);
    SSL_set_accept_state(m_ssl);
    m_readNotifier = new QSocketNotifier(qintptr(m_descriptor), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &TlsSocket::advance);
    m_writeNotifier = new QSocketNotifier(qintptr(m_descriptor), QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &TlsSocket::onWritable);
    advance();
}

bool TlsSocket::isEncryptedSocket(const QTcpSocket* socket)
{
    if (const auto* own = qobject_cast<const TlsSocket*>(socket))
        return own->isEncrypted();
    const auto* framework = qobject_cast<const QSslSocket*>(socket);
    return framework && framework->isEncrypted();
}

qint64 TlsSocket::bytesAvailable() const
{
    return m_in.size() - m_inOffset + QIODevice::bytesAvailable();
}

qint64 TlsSocket::bytesToWrite() const { return m_out.size() - m_outOffset; }

bool TlsSocket::canReadLine() const
{
    return m_in.indexOf('\n', m_inOffset) != -1 || QIODevice::canReadLine();
}

void TlsSocket::close()
{
    // abort() drops the write channel before it closes: nothing queued is sent then.
    const bool isAbort = writeChannelCount() == 0;
    QIODevice::close();
    m_in = QByteArray();
    m_inOffset = 0;
    if (isAbort) {
        m_out = QByteArray();
        m_outOffset = 0;
        finishClose(false);
    } else {
        disconnectFromHost();
    }
}

void TlsSocket::disconnectFromHost()
{
    if (state() == QAbstractSocket::UnconnectedState)
        return;
    if (!m_isEncrypted || bytesToWrite() == 0) {
        finishClose(m_isEncrypted);
        return;
    }
    if (m_isClosing)
        return;
    m_isClosing = true;
    setSocketState(QAbstractSocket::ClosingState);
    emit stateChanged(QAbstractSocket::ClosingState);
    QTimer::singleShot(kCloseFlushTimeoutMs, this, [this] { finishClose(false); });
    scheduleAdvance();
}

void TlsSocket::setReadBufferSize(qint64 size)
{
    QAbstractSocket::setReadBufferSize(size);
    m_readLimit = size;
    updateReadNotifier();
    // Records the library already holds raise no notification of their own.
    scheduleAdvance();
}

void TlsSocket::setSocketOption(QAbstractSocket::SocketOption option, const QVariant& value)
{
    const int flag = value.toInt();
    if (option == QAbstractSocket::LowDelayOption)
        ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag);
    else if (option == QAbstractSocket::KeepAliveOption)
        ::setsockopt(m_descriptor, SOL_SOCKET, SO_KEEPALIVE, &flag, sizeof flag);
}

QVariant TlsSocket::socketOption(QAbstractSocket::SocketOption option)
{
    int flag = 0;
    socklen_t size = sizeof flag;
    if (option == QAbstractSocket::LowDelayOption
        && ::getsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &flag, &size) == 0)
        return flag;
    if (option == QAbstractSocket::KeepAliveOption
        && ::getsockopt(m_descriptor, SOL_SOCKET, SO_KEEPALIVE, &flag, &size) == 0)
        return flag;
    return QVariant();
}

// Served from the event loop only: a server's sockets never block their thread.
bool TlsSocket::waitForConnected(int) { return state() == QAbstractSocket::ConnectedState; }
bool TlsSocket::waitForReadyRead(int) { return false; }
bool TlsSocket::waitForBytesWritten(int) { return false; }
bool TlsSocket::waitForDisconnected(int) { return false; }

qint64 TlsSocket::readData(char* data, qint64 maxSize)
{
    const qint64 size = std::min<qint64>(maxSize, m_in.size() - m_inOffset);
    if (size <= 0)
        return state() == QAbstractSocket::UnconnectedState && maxSize > 0 ? -1 : 0;
    std::memcpy(data, m_in.constData() + m_inOffset, size_t(size));
    consume(size);
    return size;
}

qint64 TlsSocket::readLineData(char* data, qint64 maxSize)
{
    const qsizetype end = m_in.indexOf('\n', m_inOffset);
    const qint64 lineSize = end == -1 ? m_in.size() - m_inOffset : end + 1 - m_inOffset;
    return readData(data, std::min(maxSize, lineSize));
}

qint64 TlsSocket::skipData(qint64 maxSize)
{
    const qint64 size = std::min<qint64>(maxSize, m_in.size() - m_inOffset);
    consume(size);
    return size;
}

qint64 TlsSocket::writeData(const char* data, qint64 size)
{
    if (state() != QAbstractSocket::ConnectedState || m_isClosing || !m_ssl)
        return -1;
    m_out.append(data, size);
    scheduleAdvance();
    return size;
}

void TlsSocket::onWritable()
{
    m_writeNotifier->setEnabled(false);
    advance();
}

void TlsSocket::advance()
{
    if (!m_ssl)
        return;
    m_wantsWrite = false;
    m_isReadWaitingForWrite = false;
    if (!m_isEncrypted && !advanceHandshake())
        return;
    if (!send() || !receive())
        return;
    m_writeNotifier->setEnabled(m_wantsWrite || m_isReadWaitingForWrite);
    updateReadNotifier();
}

bool TlsSocket::advanceHandshake()
{
    ERR_clear_error();
    const int result = SSL_do_handshake(m_ssl);
    if (result == 1) {
        m_isEncrypted = true;
        const QPointer<TlsSocket> self(this);
        emit encrypted();
        return self && m_ssl;
    }
    const int error = SSL_get_error(m_ssl, result);
    if ((error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) && !m_isPeerGone
        && !m_isReadClosed) {
        // Until the library's bytes are out, what the peer sends cannot be taken: a read
        // notifier armed meanwhile would fire at once, and again, for nothing.
        m_isReadWaitingForWrite = error == SSL_ERROR_WANT_WRITE;
        m_writeNotifier->setEnabled(m_wantsWrite || m_isReadWaitingForWrite);
        updateReadNotifier();
        return false;
    }
    ERR_clear_error();
    fail(m_isPeerGone || m_isReadClosed ? QAbstractSocket::RemoteHostClosedError
                                        : QAbstractSocket::SslHandshakeFailedError,
        QStringLiteral("The TLS handshake failed"));
    return false;
}

bool TlsSocket::receive()
{
    if (m_isReadClosed)
        return closeIfFlushed();
    qsizetype received = 0;
    int records = 0;
    const auto deadline = std::chrono::steady_clock::now() + kMaxReadTimePerTurn;
    while (m_readLimit == 0 || bytesAvailable() < m_readLimit) {
        if (received >= kMaxReadPerTurn || records >= kMaxRecordsPerTurn
            || (records > 0 && std::chrono::steady_clock::now() >= deadline)) {
            scheduleAdvance();
            break;
        }
        char buffer[kReadStepSize];
        ERR_clear_error();
        const int size = SSL_read(m_ssl, buffer, kReadStepSize);
        ++records;
        if (size > 0) {
            m_in.append(buffer, size);
            received += size;
            continue;
        }
        const int error = SSL_get_error(m_ssl, size);
        ERR_clear_error();
        if (m_refusal != nullptr)
            break;
        // A record without data (a key update, a ticket) ends the call too. The library reads
        // no record ahead, so what follows is still in the kernel, and the read notifier
        // brings it; only bytes held here or data decrypted already are read on at once (a
        // part of a record the library holds is no reason: the rest has to arrive first).
        if (error == SSL_ERROR_WANT_READ && (SSL_pending(m_ssl) > 0 || !m_prefix.isEmpty()))
            continue;
        if (error == SSL_ERROR_ZERO_RETURN) {
            // The peer's close notice: like its FIN, the end of what it sends.
            m_isReadClosed = true;
        } else if (error == SSL_ERROR_WANT_WRITE && !m_isPeerGone) {
            m_isReadWaitingForWrite = true;
        } else if (error != SSL_ERROR_WANT_READ && !m_isReadClosed) {
            m_isPeerGone = true;
        }
        break;
    }
    const QPointer<TlsSocket> self(this);
    if (received > 0)
        emit readyRead();
    if (!self || !m_ssl)
        return false;
    if (m_refusal != nullptr) {
        qDebug().noquote() << "TLS connection closed:" << m_refusal << "from"
                           << peerAddress().toString();
        m_isPeerGone = true;
        fail(QAbstractSocket::SslHandshakeFailedError,
            QStringLiteral("The peer's %1 was refused").arg(QLatin1String(m_refusal)));
        return false;
    }
    if (m_isPeerGone) {
        fail(QAbstractSocket::RemoteHostClosedError,
            QStringLiteral("The remote host closed the connection"));
        return false;
    }
    if (m_isReadClosed) {
        emit readChannelFinished();
        if (!self || !m_ssl)
            return false;
        return closeIfFlushed();
    }
    return true;
}

bool TlsSocket::closeIfFlushed()
{
    if (bytesToWrite() == 0) {
        finishClose(true);
        return false;
    }
    // What is queued still goes to a peer that only stopped sending, within the time any
    // graceful close gets.
    if (!m_isFlushTimerStarted) {
        m_isFlushTimerStarted = true;
        QTimer::singleShot(kCloseFlushTimeoutMs, this, [this] { finishClose(false); });
    }
    return true;
}

bool TlsSocket::send()
{
    qint64 sent = 0;
    while (m_outOffset < m_out.size()) {
        ERR_clear_error();
        const int size = SSL_write(m_ssl, m_out.constData() + m_outOffset,
            int(std::min<qsizetype>(m_out.size() - m_outOffset, 1 << 20)));
        if (size > 0) {
            m_outOffset += size;
            sent += size;
            continue;
        }
        const int error = SSL_get_error(m_ssl, size);
        ERR_clear_error();
        if ((error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) && !m_isPeerGone)
            break;
        fail(QAbstractSocket::RemoteHostClosedError,
            QStringLiteral("The remote host closed the connection"));
        return false;
    }
    if (m_outOffset == m_out.size()) {
        m_out = QByteArray();
        m_outOffset = 0;
    }
    const QPointer<TlsSocket> self(this);
    if (sent > 0)
        emit bytesWritten(sent);
    if (!self || !m_ssl)
        return false;
    if ((m_isClosing || m_isReadClosed) && bytesToWrite() == 0) {
        finishClose(true);
        return false;
    }
    return true;
}

void TlsSocket::scheduleAdvance()
{
    if (m_isSendScheduled || !m_ssl)
        return;
    m_isSendScheduled = true;
    // A member function rather than a lambda: the call may be posted on the thread that hands
    // the socket over and run on the one it goes to, and only the slot's own code can take the
    // mark of that hand-off before it touches the socket (Qt's event queue orders the two,
    // unseen by ThreadSanitizer).
    ThreadSanitizer::release(this);
    QMetaObject::invokeMethod(this, &TlsSocket::runScheduledAdvance, Qt::QueuedConnection);
}

void TlsSocket::runScheduledAdvance()
{
    ThreadSanitizer::acquire(this);
    m_isSendScheduled = false;
    advance();
}

void TlsSocket::consume(qint64 size)
{
    const bool wasFull = m_readLimit > 0 && bytesAvailable() >= m_readLimit;
    m_inOffset += size;
    if (m_inOffset == m_in.size()) {
        // Nothing kept at its high-water size while idle.
        m_in = QByteArray();
        m_inOffset = 0;
    } else if (m_inOffset > kReadStepSize && m_inOffset > m_in.size() / 2) {
        m_in.remove(0, m_inOffset);
        m_inOffset = 0;
    }
    if (wasFull) {
        updateReadNotifier();
        scheduleAdvance();
    }
}

void TlsSocket::fail(QAbstractSocket::SocketError error, const QString& text)
{
    setSocketError(error);
    setErrorString(text);
    const QPointer<TlsSocket> self(this);
    emit errorOccurred(error);
    if (self)
        finishClose(false);
}

void TlsSocket::finishClose(bool sendCloseNotice)
{
    if (m_descriptor == -1)
        return;
    if (sendCloseNotice && m_ssl && m_isEncrypted && !m_isPeerGone) {
        // Best effort on a non-blocking socket: the notice goes if the kernel takes it now.
        ERR_clear_error();
        SSL_shutdown(m_ssl);
        ERR_clear_error();
    }
    release();
    m_out = QByteArray();
    m_outOffset = 0;
    m_isClosing = false;
    setSocketState(QAbstractSocket::UnconnectedState);
    const QPointer<TlsSocket> self(this);
    emit stateChanged(QAbstractSocket::UnconnectedState);
    if (self)
        emit disconnected();
}

void TlsSocket::release()
{
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_ssl) {
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
    if (m_descriptor != -1) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    m_prefix = QByteArray();
}

void TlsSocket::updateReadNotifier()
{
    if (m_readNotifier) {
        m_readNotifier->setEnabled(!m_isReadClosed && !m_isReadWaitingForWrite
            && (m_readLimit == 0 || bytesAvailable() < m_readLimit));
    }
}
