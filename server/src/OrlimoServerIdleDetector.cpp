/*
 * Quits the application when a single-shot timer runs out before a pool connection stops it. The
 * pool's created and destroyed signals lead to one check, which starts or stops the timer from the
 * connection count alone.
 */
#include "server/src/OrlimoServerIdleDetector.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QCoreApplication>
#include <QDebug>

OrlimoServerIdleDetector::OrlimoServerIdleDetector(
    int idleTimeoutInSeconds, TcpConnectionPool* pool, QObject* parent)
    : QObject(parent)
    , m_tcpConnectionPool(pool)
    , m_idleTimer(new GreenTimer(this))
{
    connect(m_tcpConnectionPool, &TcpConnectionPool::connectionCreated, this,
        &OrlimoServerIdleDetector::checkConnections);
    connect(m_tcpConnectionPool, &TcpConnectionPool::connectionDestroyed, this,
        &OrlimoServerIdleDetector::checkConnections);
    m_idleTimer->setSingleShot(true);
    // Widened before multiplying: from 2,147,484 seconds on, the milliseconds no longer fit a
    // 32-bit int.
    m_idleTimer->setInterval(qint64(idleTimeoutInSeconds) * 1000);
    connect(m_idleTimer, &GreenTimer::timeout, this, &OrlimoServerIdleDetector::onIdleTimeout);
    // Starts the count for a server that nobody ever connects to, since no pool signal would
    // arrive to do it.
    checkConnections();
}

void OrlimoServerIdleDetector::checkConnections()
{
    if (m_tcpConnectionPool->connectionCount() > 0) {
        if (m_idleTimer->isActive()) {
            m_idleTimer->stop();
            qDebug() << "Idle timeout canceled by incoming connection.";
        }
        return;
    }
    if (!m_idleTimer->isActive()) {
        m_idleTimer->start();
        qDebug() << "Idle timeout is set to" << m_idleTimer->interval() / 1000 << "seconds.";
    }
}

void OrlimoServerIdleDetector::onIdleTimeout()
{
    qInfo() << "Quit by idle timeout";
    // This only tells the event loop to return; cleanup is left to the code after the loop.
    QCoreApplication::exit(0);
}
