/*
 * Ties a host and port to a TcpServer and passes its newConnection signal on. The constructors
 * only store the settings; nothing is bound until listen() is called.
 */
#include "http_server_core/src/impl/TcpListener.h"

#include "http_server_core/src/impl/TcpServer.h"

#include <QHostAddress>

namespace http_server_core_impl {

TcpListener::TcpListener(QString const& host, quint16 port, QObject* parent)
    : QObject(parent)
    , m_tcpServer(new TcpServer(this))
    , m_host(host)
    , m_port(port)
{ }

TcpListener::TcpListener(QString const& host, quint16 port, QSslCertificate const& certificate,
    QSslKey const& key, QObject* parent)
    : QObject(parent)
    , m_tcpServer(new TcpServer(certificate, key, this))
    , m_host(host)
    , m_port(port)
{ }

bool TcpListener::listen()
{
    QString const address = m_host + QLatin1Char(':') + QString::number(m_port);
    if (m_tcpServer->isListening()) {
        qWarning().noquote() << "Already listening at:" << address;
        return false;
    }
    // A unique connection allows listen() to be tried again after a failure without each socket
    // being announced twice.
    connect(m_tcpServer, &TcpServer::newConnection, this, &TcpListener::newConnection,
        Qt::UniqueConnection);
    // The host has to be a literal address, since QHostAddress does not look names up.
    if (m_tcpServer->listen(QHostAddress(m_host), m_port)) {
        // The port is read back from the server: with 0 configured, the system has picked one.
        qDebug().noquote() << "Starting listening at:"
                           << m_host + QLatin1Char(':')
                + QString::number(m_tcpServer->serverPort());
        return true;
    }
    qCritical().noquote() << "Cannot listen at: " + address
            + ". System Error: " + m_tcpServer->errorString();
    return false;
}

quint16 TcpListener::serverPort() const { return m_tcpServer->serverPort(); }

} // namespace http_server_core_impl
