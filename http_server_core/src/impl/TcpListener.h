#pragma once

#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpSocket>

namespace http_server_core_impl {

class TcpServer;

/// The server's own listening port, plain or TLS.
class TcpListener : public QObject
{
    Q_OBJECT

public:
    TcpListener(QString const& host, quint16 port, QObject* parent);
    TcpListener(QString const& host, quint16 port, QSslCertificate const& certificate,
        QSslKey const& key, QObject* parent);

    /// Logs and gives false when already listening or when the port cannot be bound.
    bool listen();
    quint16 serverPort() const;

signals:
    void newConnection(QTcpSocket* socket);

private:
    TcpServer* m_tcpServer = nullptr;
    QString m_host;
    quint16 m_port = 0;
};

} // namespace http_server_core_impl
