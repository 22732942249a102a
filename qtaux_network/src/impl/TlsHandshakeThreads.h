#pragma once

#include "qtaux_network/src/TcpSocketProtocolResolver.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class QTcpSocket;
class SilentHolderBound;
class TlsSocket;

namespace qtaux_network_impl {

class TlsHandshakeThread;

/// The threads on which one listener's TLS handshakes run and the protocol inside TLS is
/// resolved, so that the public-key work of many clients connecting at once never holds the
/// thread that serves everyone. Owned and called on one thread, the listener's. The threads
/// start with the first handshake; the destructor joins them, after which every socket that was
/// still in its handshake has been destroyed on its handshake thread.
class TlsHandshakeThreads
{
public:
    /// Runs on the owner's thread with the socket back on it and owned by the callee, once the
    /// protocol inside TLS is known. It may run after this object is gone.
    using ResolvedHandler
        = std::function<void(QTcpSocket* socket, TcpSocketProtocolResolver::Protocol protocol)>;

    /// `bound` gets back each socket's place when its protocol inside TLS is known or it is gone,
    /// whichever way it goes: its handshake ended, its thread ended before or after its start
    /// ran, the socket was destroyed.
    TlsHandshakeThreads(ResolvedHandler onResolved, std::shared_ptr<SilentHolderBound> bound);
    ~TlsHandshakeThreads();
    TlsHandshakeThreads(const TlsHandshakeThreads&) = delete;
    TlsHandshakeThreads& operator=(const TlsHandshakeThreads&) = delete;

    /// Takes the socket over (without parent, on the owner's thread) and starts its server
    /// handshake on one of the threads; it keeps its place `holderId` in the bound until then,
    /// and the bound may close it there to make room for another.
    void startServerEncryption(TlsSocket* socket, quint64 holderId);

    /// Sockets handed over whose protocol inside TLS is not known yet.
    int unresolvedCount() const;

    /// What the threads and the sockets on their way back share.
    struct Shared
    {
        ResolvedHandler onResolved;
        std::shared_ptr<SilentHolderBound> bound;
        QThread* ownerThread = nullptr;
        std::atomic<int> unresolvedCount { 0 };
    };

private:
    std::shared_ptr<Shared> m_shared;
    QList<TlsHandshakeThread*> m_threads;
    qsizetype m_nextThread = 0;
};

} // namespace qtaux_network_impl
