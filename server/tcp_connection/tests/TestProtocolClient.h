#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/NetworkMessageType.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QSslSocket>

class QHostAddress;

namespace tcp_connection_test {

/// A binary-protocol client for tests: a TLS connection to 127.0.0.1 that trusts the test
/// certificate, frames messages as a client does and decodes every frame it receives. Lives on
/// the test's thread; its waits spin that thread's event loop.
class TestProtocolClient : public QObject
{
    Q_OBJECT

public:
    using NetworkMessage = client_server_protocol::NetworkMessage;
    using NetworkMessageType = client_server_protocol::NetworkMessageType;

    explicit TestProtocolClient(QObject* parent = nullptr);
    ~TestProtocolClient() override;

    /// Connects and completes the TLS handshake; false (with errorText()) on failure or timeout.
    bool connectToServer(quint16 port, int timeoutMs = 10000);
    /// Starts connecting from the given local address (another loopback address, say) and then
    /// the TLS handshake, without waiting: isConnected() tells when both are done.
    void startConnectFrom(const QHostAddress& source, quint16 port);
    void disconnectFromServer();
    bool isConnected() const;
    QString errorText() const { return m_errorText; }
    QSslSocket* socket() { return &m_socket; }

    /// The frame a client writes for the message.
    static QByteArray frame(const NetworkMessage& message, bool compress = false);
    /// One message, one write.
    void send(const NetworkMessage& message, bool compress = false);
    /// Several frames in one write (and so, as far as they fit, in one TLS record).
    void sendInOneWrite(const QList<const NetworkMessage*>& messages, bool compress = false);
    /// One frame cut into pieces of the given size, each written and flushed on its own.
    void sendSplit(const NetworkMessage& message, int pieceSize, bool compress = false);
    /// Bytes as they are, for malformed input.
    void sendRaw(const QByteArray& bytes);

    /// Every message decoded so far, in arrival order.
    const QList<QSharedPointer<NetworkMessage>>& messages() const { return m_messages; }
    int countOfType(NetworkMessageType type) const;
    /// Frames that arrived but did not decode into a message.
    int undecodableFrameCount() const { return m_undecodableFrameCount; }
    /// Frames that arrived with a compressed body since the latest clearMessages().
    int compressedFrameCount() const { return m_compressedFrameCount; }
    void clearMessages();
    /// The first message of the type that arrived after the previous wait for that type took
    /// one; null when none arrives in time.
    QSharedPointer<NetworkMessage> waitForMessage(NetworkMessageType type, int timeoutMs = 5000);
    template <typename Message>
    QSharedPointer<Message> waitFor(NetworkMessageType type, int timeoutMs = 5000)
    {
        return waitForMessage(type, timeoutMs).template dynamicCast<Message>();
    }
    /// Waits until the given number of messages have arrived in total.
    bool waitForMessageCount(int count, int timeoutMs = 5000);
    /// True once the server closed the connection (or it was never open).
    bool waitForDisconnected(int timeoutMs = 5000);
    bool wasDisconnected() const { return m_wasDisconnected; }

    /// Stops taking bytes off the socket, so that the server's writes back up; resuming reads
    /// what has arrived in the meantime.
    void setReadingPaused(bool paused);
    qint64 receivedBytes() const { return m_receivedBytes; }

signals:
    void messageReceived(const QSharedPointer<client_server_protocol::NetworkMessage>& message);

private slots:
    void onReadyRead();

private:
    /// Sets up the socket to trust the test certificate alone; false without one.
    bool trustTestCertificate();

    QSslSocket m_socket;
    QByteArray m_inBuffer;
    QList<QSharedPointer<NetworkMessage>> m_messages;
    QHash<int, int> m_nextIndexByType;
    int m_undecodableFrameCount = 0;
    int m_compressedFrameCount = 0;
    qint64 m_receivedBytes = 0;
    bool m_wasDisconnected = false;
    bool m_isReadingPaused = false;
    QString m_errorText;
};

} // namespace tcp_connection_test
