#include "qtaux_network/src/impl/TlsHandshakeThreads.h"

#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "qtaux_network/src/SilentHolderBound.h"
#include "qtaux_network/src/TlsSocket.h"
#include "qtaux_network/src/impl/BoundTicket.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <utility>

namespace qtaux_network_impl {

namespace {

// Receives the sockets on their handshake thread and is the parent of their resolvers there,
// so that stopping the thread destroys what is still in a handshake.
class HandshakeGate : public QObject
{
    Q_OBJECT

public:
    /// `takePending` tells whether a socket posted to the gate is still to be started, and
    /// takes it off the thread's list of those.
    HandshakeGate(std::shared_ptr<TlsHandshakeThreads::Shared> shared,
        std::function<bool(QObject*)> takePending)
        : m_shared(std::move(shared))
        , m_takePending(std::move(takePending))
    { }
    // The resolvers go while the gate is whole, so that each leaves its table.
    ~HandshakeGate() override
    {
        qDeleteAll(findChildren<TcpSocketProtocolResolver*>(Qt::FindDirectChildrenOnly));
    }

    Q_INVOKABLE void start(QObject* object)
    {
        if (!m_takePending(object))
            return;
        ThreadSanitizer::acquire(object);
        auto* socket = static_cast<TlsSocket*>(object);
        BoundTicket* ticket = BoundTicket::of(socket);
        socket->startServerEncryption();
        auto* resolver = new TcpSocketProtocolResolver(socket, this);
        if (ticket) {
            // Its silence counts from here: a start delayed behind other handshakes is the
            // server's wait, not the peer's.
            ticket->touch();
            const quint64 id = ticket->id();
            m_resolvers.insert(id, resolver);
            connect(resolver, &QObject::destroyed, this, [this, id] { m_resolvers.remove(id); });
            // What arrives during the handshake shows only in its progress.
            connect(socket, &TlsSocket::encrypted, ticket, &BoundTicket::touch);
            connect(socket, &QIODevice::readyRead, ticket, &BoundTicket::touch);
        }
        std::shared_ptr<TlsHandshakeThreads::Shared> shared = m_shared;
        connect(resolver, &TcpSocketProtocolResolver::resolved, this,
            [resolver, shared] { sendBack(resolver, shared); });
    }

    /// Closes the socket that holds the place, if it is still here: the bound chose it to make
    /// room for another.
    Q_INVOKABLE void close(quint64 holderId)
    {
        if (TcpSocketProtocolResolver* resolver = m_resolvers.take(holderId))
            resolver->deleteLater();
    }

private:
    static void sendBack(TcpSocketProtocolResolver* resolver,
        const std::shared_ptr<TlsHandshakeThreads::Shared>& shared)
    {
        QTcpSocket* socket = resolver->takeSocket();
        resolver->deleteLater();
        if (!socket)
            return;
        const TcpSocketProtocolResolver::Protocol protocol = resolver->m_protocol;
        // Classified: the place is given back here, before the socket leaves.
        delete BoundTicket::of(socket);
        socket->moveToThread(shared->ownerThread);
        ThreadSanitizer::release(socket);
        QMetaObject::invokeMethod(
            socket,
            [socket, protocol, shared] {
                ThreadSanitizer::acquire(socket);
                shared->onResolved(socket, protocol);
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<TlsHandshakeThreads::Shared> m_shared;
    std::function<bool(QObject*)> m_takePending;
    // The resolvers in their handshake, by their place in the bound.
    QHash<quint64, TcpSocketProtocolResolver*> m_resolvers;
};

} // namespace

/// One handshake thread: an event loop that runs the handshakes placed on it. Started by its
/// constructor; its destructor quits and joins it.
class TlsHandshakeThread : public QThread
{
public:
    explicit TlsHandshakeThread(std::shared_ptr<TlsHandshakeThreads::Shared> shared)
        : m_shared(std::move(shared))
    {
        setObjectName(QStringLiteral("TlsHandshakeThread"));
        start();
        // Sockets are posted to the gate only once it exists on this thread.
        m_isRunning.wait(false, std::memory_order_acquire);
    }

    ~TlsHandshakeThread() override
    {
        ThreadSanitizer::release(&m_isRunning);
        quit();
        wait();
        ThreadSanitizer::acquire(this);
    }

    /// False, with the socket untouched, when the thread has ended.
    bool startServerEncryption(TlsSocket* socket)
    {
        const ThreadSanitizer::LockGuard lock(m_gateMutex);
        if (!m_gate)
            return false;
        socket->moveToThread(this);
        ThreadSanitizer::release(socket);
        m_pending.insert(socket);
        // By name: a call by member pointer allocates its slot object here and frees it there.
        QMetaObject::invokeMethod(
            m_gate, "start", Qt::QueuedConnection, Q_ARG(QObject*, static_cast<QObject*>(socket)));
        return true;
    }

    /// Closes the socket holding the place on this thread, if it is still in its handshake.
    void close(quint64 holderId)
    {
        const ThreadSanitizer::LockGuard lock(m_gateMutex);
        if (m_gate)
            QMetaObject::invokeMethod(
                m_gate, "close", Qt::QueuedConnection, Q_ARG(quint64, holderId));
    }

protected:
    void run() override
    {
        // An exception escaping a handshake is logged and ends this thread, as on every other
        // thread of the server, instead of ending the process without a word.
        ExecutionMonitor::execute([this] { runGate(); });
        ThreadSanitizer::release(this);
    }

private:
    void runGate()
    {
        {
            // A queued start may never run: the loop ended by an exception first, and the call
            // went with the gate. Its socket goes after the gate, on this thread, whichever way
            // the loop ended, and so gives its place back.
            struct PendingCloser
            {
                TlsHandshakeThread* thread;
                ~PendingCloser()
                {
                    QSet<QObject*> left;
                    {
                        const ThreadSanitizer::LockGuard lock(thread->m_gateMutex);
                        left.swap(thread->m_pending);
                    }
                    for (QObject* socket : std::as_const(left)) {
                        ThreadSanitizer::acquire(socket);
                        delete socket;
                    }
                }
            } pendingCloser { this };
            HandshakeGate gate(m_shared, [this](QObject* socket) {
                const ThreadSanitizer::LockGuard lock(m_gateMutex);
                return m_pending.remove(socket);
            });
            // Gone before the gate, whether the loop ends or an exception leaves it: nothing is
            // posted to a gate that no longer is.
            struct GateCloser
            {
                TlsHandshakeThread* thread;
                ~GateCloser()
                {
                    const ThreadSanitizer::LockGuard lock(thread->m_gateMutex);
                    thread->m_gate = nullptr;
                }
            } gateCloser { this };
            {
                const ThreadSanitizer::LockGuard lock(m_gateMutex);
                m_gate = &gate;
            }
            m_isRunning.store(true, std::memory_order_release);
            m_isRunning.notify_all();
            exec();
            ThreadSanitizer::acquire(&m_isRunning);
            // Sockets posted before the stop still get their resolver, and then go with the
            // gate on this thread instead of never.
            QCoreApplication::sendPostedEvents(nullptr, 0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::shared_ptr<TlsHandshakeThreads::Shared> m_shared;
    std::atomic<bool> m_isRunning { false };
    std::mutex m_gateMutex;
    // Lives on this thread while it runs; set before m_isRunning, null once it ended.
    QObject* m_gate = nullptr;
    // Posted to the gate and not started yet; under m_gateMutex.
    QSet<QObject*> m_pending;
};

TlsHandshakeThreads::TlsHandshakeThreads(
    ResolvedHandler onResolved, std::shared_ptr<SilentHolderBound> bound)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->onResolved = std::move(onResolved);
    m_shared->bound = std::move(bound);
    m_shared->ownerThread = QThread::currentThread();
}

TlsHandshakeThreads::~TlsHandshakeThreads() { qDeleteAll(m_threads); }

void TlsHandshakeThreads::startServerEncryption(TlsSocket* socket, quint64 holderId)
{
    if (m_threads.isEmpty()) {
        // As many as the machine runs at once: a burst of handshakes uses every core, and the
        // thread that serves everyone keeps its share.
        const int threadCount = std::max(1, QThread::idealThreadCount());
        for (int i = 0; i < threadCount; ++i)
            m_threads.append(new TlsHandshakeThread(m_shared));
    }
    ++m_shared->unresolvedCount;
    // Whatever ends the socket before it is classified (its thread, its peer, the bound) ends
    // the ticket with it, which gives the place and the count back.
    std::shared_ptr<Shared> shared = m_shared;
    new BoundTicket(m_shared->bound, holderId, socket, [shared] { --shared->unresolvedCount; });
    // A thread that an exception ended takes no more sockets; the others go on.
    for (qsizetype tried = 0; tried < m_threads.size(); ++tried) {
        TlsHandshakeThread* thread = m_threads.at(m_nextThread);
        m_nextThread = (m_nextThread + 1) % m_threads.size();
        // Set before the start is posted, so that a close always finds the start ahead of it.
        m_shared->bound->setCloser(holderId, [thread, holderId] { thread->close(holderId); });
        if (thread->startServerEncryption(socket))
            return;
    }
    delete socket;
}

int TlsHandshakeThreads::unresolvedCount() const { return m_shared->unresolvedCount.load(); }

} // namespace qtaux_network_impl

#include "TlsHandshakeThreads.moc"
