#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QSharedPointer>
#include <QSslCertificate>
#include <QString>

#include <functional>

class QSslSocket;
class QObject;

namespace load_tool {

class LatencyTracker;

/// How every client of a run reaches the server.
struct ConnectionSettings
{
    QString host;
    quint16 port = 0;
    /// Certificates trusted besides the system's.
    QList<QSslCertificate> caCertificates;
    /// Whether a self-signed server certificate is accepted. Once pinnedCertificate is set, only
    /// that very certificate is.
    bool acceptSelfSigned = false;
    QSslCertificate pinnedCertificate;
    /// The local address connections leave from; null lets the system choose.
    QHostAddress sourceAddress;
};

/// One protocol connection over TLS: handshake, login, requests with their answers and the
/// text messages that arrive for the load run. Lives on the thread that created it and must
/// be used there only.
class LoadClient
{
public:
    using Message = client_server_protocol::NetworkMessage;
    using ResponseHandler = std::function<void(const QSharedPointer<Message>& response)>;
    /// Called once: the user id on success, else -1 with the reason.
    using LoginHandler = std::function<void(qint64 userId, const QString& errorText)>;
    /// Called once: an empty text once the handshake is accepted, else the reason.
    using HandshakeHandler = std::function<void(const QString& errorText)>;

    LoadClient(const ConnectionSettings& settings, LatencyTracker* tracker, QObject* context);
    ~LoadClient();
    LoadClient(const LoadClient&) = delete;
    LoadClient& operator=(const LoadClient&) = delete;

    void connectAndLogin(const QString& userName, const QString& password, LoginHandler done);
    /// Connects and makes the protocol handshake only: logins follow with sendLoginRequest.
    void connectAndHandshake(HandshakeHandler done);
    /// One login request as a desktop client; the handler gets its answer (null when the
    /// connection is lost). A refused login leaves the connection open for another.
    void sendLoginRequest(
        const QString& userName, const QString& password, ResponseHandler handler);
    /// Sends the request; the handler gets its response (null when the connection is lost).
    void sendRequest(const client_server_protocol::Request& request, ResponseHandler handler);
    /// A text message whose arrival at the other members the tracker follows.
    void sendTrackedTextMessage(qint64 roomId, quint64 sendId);
    void disconnectFromServer();
    /// A ping, as real clients send between requests: a connection silent for long is closed.
    void sendKeepAlive();
    /// A ping whose response goes to the handler (null when the connection is lost).
    void sendPing(ResponseHandler handler);

    bool isLoggedIn() const { return m_userId > 0 && !m_isLost; }
    qint64 userId() const { return m_userId; }
    int pendingRequestCount() const { return int(m_handlers.size() + m_trackedSends.size()); }
    /// The certificate the server showed, once encrypted.
    QSslCertificate peerCertificate() const;

    /// The text of a tracked message, and the send id read back from it (0 if it is none).
    static QString trackedText(quint64 sendId);
    static quint64 sendIdOfText(const QString& text);

private:
    void onEncrypted();
    void onReadyRead();
    void onMessage(const QByteArray& frameData);
    void onLost(const QString& reason);
    void finishHandshake(const QString& errorText);
    void finishLogin(qint64 userId, const QString& errorText);
    void write(const Message& message);

    ConnectionSettings m_settings;
    LatencyTracker* m_tracker;
    QSslSocket* m_socket;
    QByteArray m_inBuffer;
    QString m_userName;
    QString m_password;
    LoginHandler m_loginHandler;
    HandshakeHandler m_handshakeHandler;
    QHash<int, ResponseHandler> m_handlers;
    QHash<int, quint64> m_trackedSends; // request id -> send id
    qint64 m_userId = -1;
    bool m_isLost = false;
};

} // namespace load_tool
