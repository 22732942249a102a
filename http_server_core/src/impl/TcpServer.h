#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>

namespace http_server_core_impl {

/// The server's own TCP server: plain, or TLS when it has a certificate. A TLS socket is
/// announced only once its handshake has completed.
class TcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit TcpServer(QObject* parent);
    TcpServer(QSslCertificate const& certificate, QSslKey const& key, QObject* parent);

signals:
    void newConnection(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private slots:
    void onSslSocketEncrypted();
    void onSslSocketPeerVerifyError(QSslError const& error);
    void onSslSocketSslErrors(QList<QSslError> const& errors);
    void onSocketDisconnected();

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace http_server_core_impl
