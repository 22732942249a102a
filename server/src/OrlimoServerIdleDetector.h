#pragma once

#include <QObject>

class GreenTimer;
class TcpConnectionPool;

/// Ends the event loop (exit code 0) once the server has had no binary-protocol connection for
/// the whole idle time-out, so that an unused cloud instance stops by itself. Only the
/// connection pool's connections count: web clients over HTTP or WebSocket neither keep the
/// instance alive nor start the count. Main thread only; the pool is not owned.
class OrlimoServerIdleDetector : public QObject
{
    Q_OBJECT

public:
    OrlimoServerIdleDetector(int idleTimeoutInSeconds, TcpConnectionPool* pool, QObject* parent);

public slots:
    /// Counting while the pool is empty, waiting while it holds a connection. A disconnect
    /// while counting does not restart the count.
    void checkConnections();
    void onIdleTimeout();

private:
    TcpConnectionPool* m_tcpConnectionPool;
    GreenTimer* m_idleTimer;
};
