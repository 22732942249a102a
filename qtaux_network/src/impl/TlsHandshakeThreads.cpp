#include "qtaux_network/src/impl/TlsHandshakeThreads.h"

#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "qtaux_network/src/TlsSocket.h"
#include "qtaux_network/src/impl/UnclassifiedShares.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace qtaux_network_impl {

namespace {

// Receives the sockets on their handshake thread and is the parent of their resolvers there,
// so that stopping the thread destroys what is still in a handshake.
class HandshakeGate : public QObject
{
    Q_OBJECT

public:
    explicit HandshakeGate(std::shared_ptr<TlsHandshakeThreads::Shared> shared)
        : m_shared(std::move(shared))
    { }

    Q_INVOKABLE void start(QObject* object, const QByteArray& network)
    {
        ThreadSanitizer::acquire(object);
        auto* socket = static_cast<TlsSocket*>(object);
        socket->startServerEncryption();
        auto* resolver = new TcpSocketProtocolResolver(socket, this);
        std::shared_ptr<TlsHandshakeThreads::Shared> shared = m_shared;
        connect(resolver, &QObject::destroyed, [shared, network] {
            shared->shares->give(network);
            --shared->unresolvedCount;
        });
        connect(resolver, &TcpSocketProtocolResolver::resolved, this,
            [resolver, shared] { sendBack(resolver, shared); });
    }

private:
    static void sendBack(TcpSocketProtocolResolver* resolver,
        const std::shared_ptr<TlsHandshakeThreads::Shared>& shared)
    {
        QTcpSocket* socket = resolver->takeSocket();
        const TcpSocketProtocolResolver::Protocol protocol = resolver->m_protocol;
        resolver->deleteLater();
        if (!socket)
            return;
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
    bool startServerEncryption(TlsSocket* socket, const QByteArray& network)
    {
        const ThreadSanitizer::LockGuard lock(m_gateMutex);
        if (!m_gate)
            return false;
        socket->moveToThread(this);
        ThreadSanitizer::release(socket);
        // By name: a call by member pointer allocates its slot object here and frees it there.
        QMetaObject::invokeMethod(m_gate, "start", Qt::QueuedConnection,
            Q_ARG(QObject*, static_cast<QObject*>(socket)), Q_ARG(QByteArray, network));
        return true;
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
            HandshakeGate gate(m_shared);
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
};

TlsHandshakeThreads::TlsHandshakeThreads(
    ResolvedHandler onResolved, std::shared_ptr<UnclassifiedShares> shares)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->onResolved = std::move(onResolved);
    m_shared->shares = std::move(shares);
    m_shared->ownerThread = QThread::currentThread();
}

TlsHandshakeThreads::~TlsHandshakeThreads() { qDeleteAll(m_threads); }

void TlsHandshakeThreads::startServerEncryption(TlsSocket* socket, const QByteArray& network)
{
    if (m_threads.isEmpty()) {
        // As many as the machine runs at once: a burst of handshakes uses every core, and the
        // thread that serves everyone keeps its share.
        const int threadCount = std::max(1, QThread::idealThreadCount());
        for (int i = 0; i < threadCount; ++i)
            m_threads.append(new TlsHandshakeThread(m_shared));
    }
    ++m_shared->unresolvedCount;
    m_shared->shares->take(network);
    // A thread that an exception ended takes no more sockets; the others go on.
    for (qsizetype tried = 0; tried < m_threads.size(); ++tried) {
        TlsHandshakeThread* thread = m_threads.at(m_nextThread);
        m_nextThread = (m_nextThread + 1) % m_threads.size();
        if (thread->startServerEncryption(socket, network))
            return;
    }
    m_shared->shares->give(network);
    --m_shared->unresolvedCount;
    delete socket;
}

int TlsHandshakeThreads::unresolvedCount() const { return m_shared->unresolvedCount.load(); }

} // namespace qtaux_network_impl

#include "TlsHandshakeThreads.moc"
