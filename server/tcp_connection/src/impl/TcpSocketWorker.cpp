#include "server/tcp_connection/src/impl/TcpSocketWorker.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "serialization/src/DataFrame.h"
#include "server/tcp_connection/src/impl/ConnectionInbox.h"
#include "server/tcp_connection/src/impl/OutgoingFrame.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThread.h"

#include <QDateTime>
#include <QDebug>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

using client_server_protocol::InitConnectionResponse;
using client_server_protocol::LoginResponse;
using client_server_protocol::NetworkMessage;
using client_server_protocol::NetworkMessageType;

namespace tcp_connection_impl {

namespace {

/// The answers that tell a client its connection now carries a session: once it has one, it
/// may send large requests at once, so the limits are lifted before these bytes go out.
bool announcesBoundSession(const NetworkMessage& message)
{
    if (message.type() == NetworkMessageType::LoginResponse) {
        const auto* login = dynamic_cast<const LoginResponse*>(&message);
        return login && login->status() == LoginResponseStatus::Success;
    }
    if (message.type() == NetworkMessageType::InitConnectionResponse) {
        const auto* init = dynamic_cast<const InitConnectionResponse*>(&message);
        return init && init->status() == InitConnectionResponse::StatusIsLoggedIn;
    }
    return false;
}

} // namespace

std::atomic<qint64> TcpSocketWorker::s_pingTimeoutMillis { TcpSocketWorker::PingTimeoutMillis };
std::atomic<qint64> TcpSocketWorker::s_stalledPauseMillis { TcpSocketWorker::StalledPauseMillis };
std::atomic<qint64> TcpSocketWorker::s_preLoginReceiveBudget {
    TcpSocketWorker::PreLoginReceiveBudget
};
std::atomic<qint64> TcpSocketWorker::s_preLoginHeldBytes { 0 };
std::atomic<qsizetype> TcpSocketWorker::s_maxOutBufferSize { TcpSocketWorker::MaxOutBufferSize };
std::atomic<qsizetype> TcpSocketWorker::s_maxOutBufferSizeBeforeLogin {
    TcpSocketWorker::MaxOutBufferSizeBeforeLogin
};

TcpSocketWorker::TcpSocketWorker(QTcpSocket* socket)
    : m_socket(socket)
    , m_stats(socket->peerAddress())
    , m_inBuffer(MaxDataFrameSize)
    , m_backlog(std::make_shared<ReceiveBacklog>())
    , m_encodingHandoff(std::make_shared<EncodingHandoff>())
    , m_maxOutBufferSize(s_maxOutBufferSize.load())
    , m_maxOutBufferSizeBeforeLogin(s_maxOutBufferSizeBeforeLogin.load())
{
    m_socket->setParent(this);
    m_inBuffer.setAcceptedDataSize(MaxDataFrameSizeBeforeLogin);
    m_backlog->outputPauseBytes = outBufferPauseSize();
}

TcpSocketWorker::~TcpSocketWorker()
{
    ThreadSanitizer::acquire(this);
    TcpSocketWorkerThread::unregisterWorkerOfCurrentThread(this);
    {
        // An encoding that ends from now on wakes nobody.
        const ThreadSanitizer::LockGuard lock(m_encodingHandoff->mutex);
        m_encodingHandoff->thread = nullptr;
    }
    if (m_socket) {
        m_socket->disconnect(this);
        QObject* lingeringParent = TcpSocketWorkerThread::lingeringSocketParentOfCurrentThread();
        if (lingeringParent && m_socket->state() == QAbstractSocket::ConnectedState) {
            // Answers queued just before the connection went (a logout, a deleted session) still
            // reach the peer, and the TLS session ends with its close notice instead of a reset;
            // a peer that does not read them is cut off after the linger time. A release waits
            // for the frames it finds waiting for their encoding; only one that came after it (a
            // fan-out's, sent on a kept route) can still wait here, and is encoded here, once.
            for (const QSharedPointer<const OutgoingFrame>& frame :
                std::as_const(m_waitingFrames)) {
                m_outBuffer.append(frame->bytes(m_isCompressionAllowed));
            }
            m_waitingFrames.clear();
            flushOutBuffer();
            QTcpSocket* socket = m_socket;
            socket->setParent(lingeringParent);
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(LingerMillis, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            socket->disconnectFromHost();
        } else {
            delete m_socket;
        }
        m_socket = nullptr;
    }
    holdBeforeLogin(0);
    m_stats.onSocketDestroyed();
    qDebug().noquote() << "Destroyed;" << m_stats.toStringForLog();
}

void TcpSocketWorker::setPingTimeoutMillis(qint64 millis)
{
    s_pingTimeoutMillis.store(millis > 0 ? millis : PingTimeoutMillis);
}

void TcpSocketWorker::setStalledPauseMillis(qint64 millis)
{
    s_stalledPauseMillis.store(millis > 0 ? millis : StalledPauseMillis);
}

void TcpSocketWorker::setPreLoginReceiveBudget(qint64 bytes)
{
    s_preLoginReceiveBudget.store(bytes > 0 ? bytes : PreLoginReceiveBudget);
}

void TcpSocketWorker::setMaxOutBufferSizes(qsizetype afterLogin, qsizetype beforeLogin)
{
    s_maxOutBufferSize.store(afterLogin > 0 ? afterLogin : MaxOutBufferSize);
    s_maxOutBufferSizeBeforeLogin.store(
        beforeLogin > 0 ? beforeLogin : MaxOutBufferSizeBeforeLogin);
}

void TcpSocketWorker::setReceiver(ConnectionInbox* inbox, const QPointer<TcpConnection>& connection)
{
    m_inbox = inbox;
    m_connection = connection;
}

qint64 TcpSocketWorker::preLoginHeldBytes()
{
    return s_preLoginHeldBytes.load(std::memory_order_relaxed);
}

void TcpSocketWorker::init()
{
    TcpSocketWorkerThread::registerWorkerOfCurrentThread(this);
    {
        const ThreadSanitizer::LockGuard lock(m_encodingHandoff->mutex);
        m_encodingHandoff->thread = qobject_cast<TcpSocketWorkerThread*>(QThread::currentThread());
        m_encodingHandoff->worker = this;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (!m_isUserSessionBound && !m_isReadingPaused) {
        m_socket->setReadBufferSize(PreLoginReadBufferSize);
    }

    m_pingTimeoutTimer = new GreenTimer(this);
    connect(m_pingTimeoutTimer, &GreenTimer::timeout, this, &TcpSocketWorker::onPingTimeout);
    m_pingTimeoutTimer->setInterval(s_pingTimeoutMillis.load());
    m_pingTimeoutTimer->setSingleShot(true);
    m_pingTimeoutTimer->start();
    m_stallTimer = new GreenTimer(this);
    connect(m_stallTimer, &GreenTimer::timeout, this, &TcpSocketWorker::onPauseStalled);
    m_stallTimer->setInterval(s_stalledPauseMillis.load());
    m_stallTimer->setSingleShot(true);

    connect(m_socket, &QIODevice::readyRead, this, &TcpSocketWorker::onSocketReadyRead);
    connect(m_socket, &QAbstractSocket::disconnected, this,
        &TcpSocketWorker::onSocketDisconnectedFromHost);
    connect(m_socket, &QIODevice::bytesWritten, this, &TcpSocketWorker::onBytesWritten);

    // The listener only peeked at the first bytes: they, and whatever followed them before the
    // connections above existed, are already buffered and raise no readyRead of their own.
    auto* firstRead = new GreenTimer(this);
    firstRead->setInterval(0);
    firstRead->setSingleShot(true);
    connect(firstRead, &GreenTimer::timeout, this, &TcpSocketWorker::onSocketReadyRead);
    connect(firstRead, &GreenTimer::timeout, firstRead, &QObject::deleteLater);
    firstRead->start();
}

void TcpSocketWorker::onSocketReadyRead()
{
    if (!m_socket || m_isReadingPaused) {
        // Paused: the bytes wait in the socket, which takes no more from the system than its
        // read buffer holds, so TCP pushes back on the peer.
        return;
    }
    m_lastReadyReadUtcMillis = QDateTime::currentMSecsSinceEpoch();
    m_pingTimeoutTimer->start();
    if (m_isAwaitingLoginAnswer) {
        // Left in the socket, whose small read buffer then holds the peer back.
        return;
    }

    const QByteArray bytes = m_socket->readAll();
    m_stats.onDataReceived(bytes.size());
    m_inBuffer.append(bytes);
    processBufferedFrames();
}

void TcpSocketWorker::processBufferedFrames()
{
    for (;;) {
        if (m_isReadingPaused || m_isAwaitingLoginAnswer) {
            // The frames behind wait here, bounded by what the socket had read.
            break;
        }
        TcpFrameReader::Result result;
        DataFrame frame = m_inBuffer.next(&result);
        if (result == TcpFrameReader::Result::TooLarge) {
            qCritical() << "A frame larger than" << MaxDataFrameSizeBeforeLogin
                        << "bytes was announced before login; closing the connection; peer:"
                        << m_stats.peerAddress();
            dropPeer();
            return;
        }
        if (result == TcpFrameReader::Result::Unframed) {
            qCritical() << "Received data holds no frame in" << TcpFrameReader::MaxSkippedBytes
                        << "bytes; closing the connection; peer:" << m_stats.peerAddress();
            dropPeer();
            return;
        }
        if (result == TcpFrameReader::Result::DroppedFrame) {
            if (++m_droppedFramesInARow > MaxDroppedFramesInARow) {
                qCritical() << "Received" << m_droppedFramesInARow
                            << "frames with a wrong checksum in a row; closing the connection;"
                            << "peer:" << m_stats.peerAddress();
                dropPeer();
                return;
            }
            // The frames behind it may be whole already: they need no further bytes.
            continue;
        }
        if (result != TcpFrameReader::Result::Frame) {
            break;
        }
        m_droppedFramesInARow = 0;
        const qint64 frameBytes = frame.data().size();
        // Before login a compressed body inflates no further than such a connection's frames.
        NetworkMessage* message = m_isUserSessionBound
            ? NetworkMessage::createFromByteArray(frame.takeData())
            : NetworkMessage::createFromByteArray(frame.takeData(), MaxDataFrameSizeBeforeLogin);
        if (!message) {
            qCritical() << "Cannot create NetworkMessage from DataFrame.";
            continue;
        }
        const bool isLogin = message->type() == NetworkMessageType::LoginRequest;
        // The inbox takes the only reference: the message is freed where it is handled, never
        // here behind the main thread's back.
        const bool mayReadOn
            = onNetworkMessageCreated(QSharedPointer<NetworkMessage>(message), frameBytes);
        if (!mayReadOn) {
            pauseReading();
        }
        if (!m_socket) {
            return;
        }
        if (isLogin && !m_isUserSessionBound) {
            // What a client sends right behind its login is meant for the session it is about
            // to get: cut under the limits before login, a large request there would close the
            // connection. It waits for the answer instead.
            m_isAwaitingLoginAnswer = true;
            break;
        }
    }

    if (!m_isReadingPaused && m_inBuffer.isOverflowing()) {
        // Only frames dropped for their checksum can leave this much behind: the peer is not
        // speaking the protocol, and holding its bytes would let it fill the memory.
        qCritical() << "Received data holds no valid frame within the largest frame size;"
                    << m_inBuffer.bufferedSize()
                    << "bytes; closing the connection; peer:" << m_stats.peerAddress();
        dropPeer();
        return;
    }
    // The connection that would pass the budget goes, not a newcomer's reads that wait: what is
    // held here is an unfinished frame, which a well-behaved client before login never leaves
    // between reads, and a paused holder would keep the budget until its ping time-out.
    if (!m_isUserSessionBound && !holdBeforeLogin(m_inBuffer.bufferedSize())) {
        qWarning() << "Unfinished frames of connections without a session fill their budget;"
                   << m_inBuffer.bufferedSize()
                   << "bytes; closing the connection; peer:" << m_stats.peerAddress();
        dropPeer();
    }
}

bool TcpSocketWorker::onNetworkMessageCreated(
    QSharedPointer<NetworkMessage> message, qint64 frameBytes)
{
    if (message->type() == NetworkMessageType::HandshakeRequest) {
        const auto* handshake
            = dynamic_cast<const client_server_protocol::HandshakeRequest*>(message.get());
        m_isCompressionAllowed = handshake && handshake->isCompressionSupportedByClient();
    }
    if (m_isCloseAfterFlushRequested) {
        // The connection is going; nothing it sends now can still be answered.
        return true;
    }
    if (!m_inbox) {
        return true;
    }
    return m_inbox->post(m_connection, m_backlog, std::move(message), frameBytes);
}

bool TcpSocketWorker::isPausedForBacklog() const { return m_backlog->isPaused.load(); }

void TcpSocketWorker::pauseReading()
{
    if (!m_socket) {
        return;
    }
    if (!m_isReadingPaused) {
        m_isReadingPaused = true;
        m_socket->setReadBufferSize(PausedReadBufferSize);
    }
    updatePauseTimers();
}

void TcpSocketWorker::updatePauseTimers()
{
    if (!m_pingTimeoutTimer || !m_stallTimer) {
        return;
    }
    const bool isBacklogWaited = isPausedForBacklog();
    if (isBacklogWaited && !m_isPausedForOutput) {
        // What holds the reading is this server's own backlog, not the peer's silence: the
        // pings the peer sent meanwhile wait unread in the socket. The stall time-out stands in.
        m_pingTimeoutTimer->stop();
    } else if (!m_pingTimeoutTimer->isActive()) {
        // A peer whose answers pile up keeps its ping time-out: only its reading keeps it alive.
        m_pingTimeoutTimer->start();
    }
    if (isBacklogWaited && !m_stallTimer->isActive()) {
        m_stallTimer->start(s_stalledPauseMillis.load());
    } else if (!isBacklogWaited) {
        m_stallTimer->stop();
    }
}

void TcpSocketWorker::resumeReading()
{
    if (!m_socket || !m_isReadingPaused) {
        return;
    }
    if (isPausedForBacklog() || m_isPausedForOutput) {
        updatePauseTimers();
        return;
    }
    m_isReadingPaused = false;
    m_stallTimer->stop();
    m_socket->setReadBufferSize(m_isUserSessionBound ? 0 : PreLoginReadBufferSize);
    m_pingTimeoutTimer->start();
    // The frames left whole in the buffer first, then whatever the socket holds.
    processBufferedFrames();
    if (m_socket && !m_isReadingPaused && m_socket->bytesAvailable() > 0) {
        onSocketReadyRead();
    }
}

void TcpSocketWorker::onPauseStalled()
{
    if (!m_socket || !m_isReadingPaused || !isPausedForBacklog() || !m_inbox) {
        return;
    }
    const qint64 limit = s_stalledPauseMillis.load();
    const ConnectionInbox::Stall stall = m_inbox->stallOf(*m_backlog, steadyMillis());
    if (stall.millis < limit) {
        // It moved meanwhile: the time counts from its latest step.
        m_stallTimer->start(limit - stall.millis);
        return;
    }
    qCritical().noquote() << QStringLiteral("Closing a connection whose reading has been paused "
                                            "for %1 s without progress; it waited for %2; peer:")
                                 .arg(stall.millis / 1000)
                                 .arg(stall.waitedFor)
                          << m_stats.peerAddress();
    dropPeer();
}

void TcpSocketWorker::onBytesWritten()
{
    if (m_isReadingPaused) {
        m_backlog->lastProgressMillis.store(steadyMillis(), std::memory_order_relaxed);
    }
    publishOutput();
    if (!m_isPausedForOutput) {
        return;
    }
    // The peer takes what it is sent: it is alive, though its requests wait unread.
    if (m_pingTimeoutTimer) {
        m_pingTimeoutTimer->start();
    }
    if (pendingOutBytes() <= outBufferPauseSize() / 2) {
        m_isPausedForOutput = false;
        resumeReading();
    }
}

void TcpSocketWorker::publishOutput(int framesTaken)
{
    m_backlog->unsentBytes.store(pendingOutBytes());
    // Counted as taken once its bytes are in the count: the main thread never misses both.
    if (framesTaken > 0) {
        m_backlog->framesTaken.fetch_add(framesTaken);
    }
    if (m_backlog->isAwaitingOutput.load() && !m_backlog->isOutputFull()
        && m_backlog->isAwaitingOutput.exchange(false) && m_inbox) {
        m_inbox->postOutputDrained(m_connection, m_backlog);
    }
}

qsizetype TcpSocketWorker::outBufferLimit() const
{
    return m_isUserSessionBound ? m_maxOutBufferSize : m_maxOutBufferSizeBeforeLogin;
}

qsizetype TcpSocketWorker::outBufferPauseSize() const
{
    // The same share of a bound set by hand as of the default one.
    return m_maxOutBufferSize / (MaxOutBufferSize / OutBufferPauseSize);
}

void TcpSocketWorker::send(const QSharedPointer<const OutgoingFrame>& frame)
{
    m_backlog->lastProgressMillis.store(steadyMillis(), std::memory_order_relaxed);
    if (!m_socket || m_isCloseAfterFlushRequested
        || m_socket->state() != QAbstractSocket::ConnectedState) {
        // Nothing written now would reach the peer: the connection is closing or gone.
        publishOutput(1);
        return;
    }
    m_waitingFrames.append(frame);
    writeWaitingFrames();
}

void TcpSocketWorker::writeWaitingFrames()
{
    while (!m_waitingFrames.isEmpty()) {
        const QSharedPointer<const OutgoingFrame>& next = m_waitingFrames.first();
        const bool isWritable = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
        if (isWritable && next->needsPooledEncoding(m_isCompressionAllowed)) {
            if (!m_isEncodingElsewhere && startEncodingElsewhere(next)) {
                return;
            }
            if (m_isEncodingElsewhere) {
                // The encoding under way wakes this worker when it ends.
                return;
            }
        }
        const QSharedPointer<const OutgoingFrame> frame = m_waitingFrames.takeFirst();
        writeFrame(*frame);
    }
    if (m_isReleaseRequested) {
        m_isReleaseRequested = false;
        deleteLater();
        return;
    }
    closeIfFlushed();
}

bool TcpSocketWorker::startEncodingElsewhere(const QSharedPointer<const OutgoingFrame>& frame)
{
    {
        const ThreadSanitizer::LockGuard lock(m_encodingHandoff->mutex);
        if (!m_encodingHandoff->thread) {
            // Not on a worker thread that could be woken: encoded here.
            return false;
        }
    }
    m_isEncodingElsewhere = true;
    OutgoingFrame::encodeInPool(frame, m_isCompressionAllowed, [handoff = m_encodingHandoff] {
        const ThreadSanitizer::LockGuard lock(handoff->mutex);
        // Under the lock the worker, and so its thread, cannot go.
        if (handoff->thread) {
            handoff->thread->deliverEncoded(handoff->worker);
        }
    });
    return true;
}

void TcpSocketWorker::onFrameEncoded()
{
    m_isEncodingElsewhere = false;
    writeWaitingFrames();
}

void TcpSocketWorker::release()
{
    if (m_waitingFrames.isEmpty() || !m_socket
        || m_socket->state() != QAbstractSocket::ConnectedState) {
        deleteLater();
        return;
    }
    m_isReleaseRequested = true;
}

void TcpSocketWorker::writeFrame(const OutgoingFrame& frame)
{
    // Whatever becomes of the frame, the main thread learns what is held for the peer now.
    const auto published = qScopeGuard([this] { publishOutput(1); });
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    if (!m_isUserSessionBound && announcesBoundSession(frame.message())) {
        // Before the answer leaves: the client may send a large request as soon as it reads it.
        onUserSessionBound();
    }
    if (m_isAwaitingLoginAnswer && frame.message().type() == NetworkMessageType::LoginResponse) {
        // Refused: what follows is cut under the limits before login again.
        resumeAfterLogin();
    }
    const QByteArray& framed = frame.bytes(m_isCompressionAllowed);
    // What the socket still holds counts too: the socket accepts every write, so without it a
    // peer that does not read would make this process keep every frame sent to it. Past the
    // bound the connection goes as a whole: without one of its frames the client would go on
    // from a state that lacks it, while a client that reconnects synchronises again.
    const qsizetype pending = pendingOutBytes();
    if (pending + framed.size() > outBufferLimit()) {
        qCritical() << "Unable to send networkMessage to client because m_outBuffer is full.";
        qWarning() << "Closing a connection that does not read its answers;" << pending
                   << "bytes wait for it, the bound is" << outBufferLimit()
                   << "; peer:" << m_stats.peerAddress();
        dropPeer();
        return;
    }
    if (m_outBufferOffset == m_outBuffer.size()) {
        m_outBuffer = framed;
        m_outBufferOffset = 0;
    } else {
        m_outBuffer.append(framed);
    }
    flushOutBuffer();
    if (m_socket && m_isUserSessionBound && !m_isPausedForOutput
        && pendingOutBytes() > outBufferPauseSize()) {
        // Its requests are read once their answers have gone, so that they cannot make more
        // answers pile up than the peer takes.
        m_isPausedForOutput = true;
        pauseReading();
    }
}

void TcpSocketWorker::closeAfterFlush()
{
    m_isCloseAfterFlushRequested = true;
    closeIfFlushed();
}

void TcpSocketWorker::abortConnection() { dropPeer(); }

void TcpSocketWorker::onUserSessionBound()
{
    if (m_isUserSessionBound) {
        return;
    }
    m_isUserSessionBound = true;
    m_inBuffer.setAcceptedDataSize(MaxDataFrameSize);
    holdBeforeLogin(0);
    if (m_socket && !m_isReadingPaused) {
        m_socket->setReadBufferSize(0);
    }
    resumeAfterLogin();
}

void TcpSocketWorker::resumeAfterLogin()
{
    if (!m_isAwaitingLoginAnswer) {
        return;
    }
    m_isAwaitingLoginAnswer = false;
    // The frames already read raise no readyRead of their own.
    QMetaObject::invokeMethod(this, &TcpSocketWorker::onSocketReadyRead, Qt::QueuedConnection);
}

void TcpSocketWorker::flushOutBuffer()
{
    if (!m_socket) {
        return;
    }
    const qsizetype remaining = m_outBuffer.size() - m_outBufferOffset;
    if (remaining > 0) {
        const qint32 written
            = qint32(m_socket->write(m_outBuffer.constData() + m_outBufferOffset, remaining));
        if (written == -1) {
            qCritical() << "QTcpSocket write error; peer:" << m_stats.peerAddress();
            return;
        }
        m_stats.onDataSent(written);
        m_outBufferOffset += written;
        if (m_outBufferOffset == m_outBuffer.size()) {
            m_outBuffer = QByteArray();
            m_outBufferOffset = 0;
        } else {
            qDebug() << "Not all data has been sent to the client. Another flushOutBuffer call "
                        "will be made.";
            auto* retry = new GreenTimer(this);
            retry->setInterval(FlushRetryMillis);
            retry->setSingleShot(true);
            connect(retry, &GreenTimer::timeout, this, &TcpSocketWorker::flushOutBuffer);
            connect(retry, &GreenTimer::timeout, retry, &QObject::deleteLater);
            retry->start();
        }
        m_socket->flush();
        publishOutput();
    }
    closeIfFlushed();
}

void TcpSocketWorker::closeIfFlushed()
{
    if (m_isCloseAfterFlushRequested && m_socket && m_waitingFrames.isEmpty()
        && m_outBufferOffset == m_outBuffer.size()
        && m_socket->state() == QAbstractSocket::ConnectedState) {
        // A graceful close: the socket writes what it still holds before it closes.
        m_socket->disconnectFromHost();
    }
}

void TcpSocketWorker::onPingTimeout()
{
    qDebug() << "Ping timeout; timeout:"
             << QDateTime::currentMSecsSinceEpoch() - m_lastReadyReadUtcMillis
             << ", peer:" << m_stats.peerAddress();
    dropPeer();
}

void TcpSocketWorker::dropPeer()
{
    if (m_socket) {
        m_socket->abort();
    }
    m_inBuffer.clear();
    m_outBuffer.clear();
    m_outBufferOffset = 0;
    const int dropped = int(m_waitingFrames.size());
    m_waitingFrames.clear();
    holdBeforeLogin(0);
    publishOutput(dropped);
    if (m_isReleaseRequested) {
        m_isReleaseRequested = false;
        deleteLater();
    }
}

bool TcpSocketWorker::holdBeforeLogin(qint64 heldBytes)
{
    const qint64 delta = heldBytes - m_preLoginHeldBytes;
    if (delta > 0) {
        // Never past the bound, not even for a moment: concurrent charges each see the sum.
        const qint64 budget = s_preLoginReceiveBudget.load(std::memory_order_relaxed);
        qint64 total = s_preLoginHeldBytes.load(std::memory_order_relaxed);
        do {
            if (total + delta > budget) {
                return false;
            }
        } while (!s_preLoginHeldBytes.compare_exchange_weak(
            total, total + delta, std::memory_order_relaxed));
    } else if (delta < 0) {
        s_preLoginHeldBytes.fetch_add(delta, std::memory_order_relaxed);
    }
    m_preLoginHeldBytes = heldBytes;
    return true;
}

void TcpSocketWorker::onSocketDisconnectedFromHost()
{
    qDebug() << "Disconnected From Host; peer:" << m_stats.peerAddress();
    if (m_inbox) {
        m_inbox->postDisconnection(m_connection, m_backlog);
    }
}

qsizetype TcpSocketWorker::pendingOutBytes() const
{
    qsizetype pending = m_outBuffer.size() - m_outBufferOffset;
    if (m_socket) {
        // The listener's TLS sockets count what they still have to encrypt and send.
        pending += m_socket->bytesToWrite();
    }
    return pending;
}

} // namespace tcp_connection_impl
