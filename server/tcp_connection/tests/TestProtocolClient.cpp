/*
 * Speaks the framed binary protocol over one TLS socket, for tests that need a real peer. Outgoing
 * messages are serialized, wrapped in a data frame and flushed at once. Incoming bytes gather in a
 * buffer, from which whole frames are cut, decoded, stored and announced by signal. The wait
 * methods poll that stored state while the event loop runs, so the client needs no thread of its
 * own. Both ways of connecting set up certificate trust first, and report trouble through the
 * error text and the disconnected flag.
 */
#include "server/tcp_connection/tests/TestProtocolClient.h"

#include "serialization/src/DataFrame.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QtEndian>

#include <unistd.h>

namespace tcp_connection_test {

namespace {

// 8 MiB (8,388,608 bytes), the size limit given to the frame reader for incoming frames.
constexpr int kMaxDataFrameSize = 0x800000;

} // namespace

TestProtocolClient::TestProtocolClient(QObject* parent)
    : QObject(parent)
{
    connect(&m_socket, &QIODevice::readyRead, this, &TestProtocolClient::onReadyRead);
    connect(&m_socket, &QAbstractSocket::disconnected, this, [this] { m_wasDisconnected = true; });
}

// The socket is the first member declared and so the last destroyed, after the buffer and message
// list its slots use. Cutting its signals first keeps abort() and its own destruction from calling
// into a half-destroyed client.
TestProtocolClient::~TestProtocolClient()
{
    m_socket.disconnect(this);
    m_socket.abort();
}

bool TestProtocolClient::trustTestCertificate()
{
    const test_support::TestCertificate& certificate = test_support::TestCertificate::instance();
    if (!certificate.isValid()) {
        m_errorText = QStringLiteral("no test certificate: ") + certificate.error;
        return false;
    }
    // sslConfiguration() returns a copy, so the changes take effect only when it is set back,
    // which must happen before the handshake starts.
    QSslConfiguration configuration = m_socket.sslConfiguration();
    configuration.setCaCertificates({ certificate.certificate });
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket.setSslConfiguration(configuration);
    m_wasDisconnected = false;
    return true;
}

void TestProtocolClient::startConnectFrom(const QHostAddress& source, quint16 port)
{
    if (!trustTestCertificate())
        return;
    // A TLS socket bound before its connect gets no data here, so a plain socket makes the
    // connection and the TLS socket takes over a duplicate of its descriptor.
    auto* plain = new QTcpSocket(this);
    connect(plain, &QAbstractSocket::connected, this, [this, plain] {
        // abort() closes the plain socket's own descriptor. The duplicate refers to the same TCP
        // connection and keeps it open for the TLS socket.
        const int descriptor = ::dup(int(plain->socketDescriptor()));
        plain->abort();
        // This runs inside a signal of the plain socket, so deleting it directly would destroy the
        // sender in the middle of its emission.
        plain->deleteLater();
        if (descriptor < 0 || !m_socket.setSocketDescriptor(descriptor)) {
            m_errorText = QStringLiteral("the connected descriptor was not taken");
            m_wasDisconnected = true;
            return;
        }
        // A socket built from a descriptor was never given a host name, so the name to check the
        // certificate against is set by hand. connectToHostEncrypted() takes it from its host
        // argument.
        m_socket.setPeerVerifyName(QStringLiteral("127.0.0.1"));
        m_socket.startClientEncryption();
    });
    connect(plain, &QAbstractSocket::errorOccurred, this, [this, plain] {
        m_errorText = plain->errorString();
        m_wasDisconnected = true;
        plain->deleteLater();
    });
    if (!plain->bind(source)) {
        m_errorText = plain->errorString();
        m_wasDisconnected = true;
        return;
    }
    plain->connectToHost(QStringLiteral("127.0.0.1"), port);
}

bool TestProtocolClient::connectToServer(quint16 port, int timeoutMs)
{
    if (!trustTestCertificate())
        return false;
    m_socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    const bool encrypted = test_support::waitUntil(
        [this] { return m_socket.isEncrypted() || m_wasDisconnected; }, timeoutMs);
    // The wait also ends when the connection drops, so its success alone does not prove that the
    // handshake finished.
    if (!encrypted || !m_socket.isEncrypted()) {
        m_errorText = m_socket.errorString();
        return false;
    }
    return true;
}

void TestProtocolClient::disconnectFromServer() { m_socket.disconnectFromHost(); }

bool TestProtocolClient::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState && m_socket.isEncrypted();
}

QByteArray TestProtocolClient::frame(const NetworkMessage& message, bool compress)
{
    return DataFrame(message.toByteArray(compress)).toByteArray();
}

void TestProtocolClient::send(const NetworkMessage& message, bool compress)
{
    sendRaw(frame(message, compress));
}

void TestProtocolClient::sendInOneWrite(const QList<const NetworkMessage*>& messages, bool compress)
{
    QByteArray bytes;
    for (const NetworkMessage* message : messages) {
        bytes.append(frame(*message, compress));
    }
    sendRaw(bytes);
}

// pieceSize must be positive, or the loop never ends. A 10-byte frame with a piece size of 4 goes
// out as 4, 4 and 2 bytes, since mid() stops at the end of the data. Processing events between
// pieces can also deliver incoming data, so messageReceived may be emitted before this returns.
void TestProtocolClient::sendSplit(const NetworkMessage& message, int pieceSize, bool compress)
{
    const QByteArray bytes = frame(message, compress);
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
        m_socket.write(bytes.mid(at, pieceSize));
        // Each piece leaves in a TLS record of its own.
        m_socket.flush();
        QCoreApplication::processEvents();
    }
}

void TestProtocolClient::sendRaw(const QByteArray& bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

int TestProtocolClient::countOfType(NetworkMessageType type) const
{
    int count = 0;
    for (const QSharedPointer<NetworkMessage>& message : m_messages) {
        if (message->type() == type) {
            ++count;
        }
    }
    return count;
}

void TestProtocolClient::clearMessages()
{
    m_messages.clear();
    // The indexes point into the list just emptied. A leftover index of 3 would make the next wait
    // skip three new messages. The undecodable and byte counters keep running, and a partly
    // received frame stays in the buffer.
    m_nextIndexByType.clear();
    m_compressedFrameCount = 0;
}

// Each type has its own read position, and messages that arrived before the call count too. With
// A, B, A stored, the first wait for A takes index 0 and the second resumes at 1 and takes index
// 2, while a wait for B still finds index 1.
QSharedPointer<client_server_protocol::NetworkMessage> TestProtocolClient::waitForMessage(
    NetworkMessageType type, int timeoutMs)
{
    const int key = int(type.value());
    QSharedPointer<NetworkMessage> found;
    test_support::waitUntil(
        [&] {
            for (int i = m_nextIndexByType.value(key, 0); i < m_messages.size(); ++i) {
                if (m_messages.at(i)->type() == type) {
                    found = m_messages.at(i);
                    m_nextIndexByType.insert(key, i + 1);
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool TestProtocolClient::waitForMessageCount(int count, int timeoutMs)
{
    return test_support::waitUntil([&] { return m_messages.size() >= count; }, timeoutMs);
}

bool TestProtocolClient::waitForDisconnected(int timeoutMs)
{
    return test_support::waitUntil(
        [this] {
            return m_wasDisconnected || m_socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
}

void TestProtocolClient::setReadingPaused(bool paused)
{
    m_isReadingPaused = paused;
    // A small read buffer makes the socket leave the rest in the kernel, so the peer's writes
    // back up instead of piling up here.
    m_socket.setReadBufferSize(paused ? 4096 : 0);
    // readyRead is not emitted again for bytes already buffered during the pause, so they are read
    // here. A buffer size of 0 means unlimited.
    if (!paused) {
        onReadyRead();
    }
}

void TestProtocolClient::onReadyRead()
{
    if (m_isReadingPaused) {
        return;
    }
    const QByteArray bytes = m_socket.readAll();
    m_receivedBytes += bytes.size();
    m_inBuffer.append(bytes);
    for (;;) {
        // One read may hold several frames or only part of one. A null frame ends the loop, and
        // the remaining bytes wait in the buffer for the next read.
        const DataFrame frame = DataFrame::readFrom(&m_inBuffer, kMaxDataFrameSize);
        if (frame.isNull()) {
            break;
        }
        const QByteArray& data = frame.data();
        // The first two bytes carry the message type, low byte first: 0x34 0x12 reads as 0x1234.
        // The size check keeps the read within the frame. Counting happens before decoding, so a
        // compressed frame that fails to decode raises both counters.
        if (data.size() >= 2
            && qFromLittleEndian<quint16>(data.constData())
                == quint16(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark)) {
            ++m_compressedFrameCount;
        }
        NetworkMessage* message = NetworkMessage::createFromByteArray(data);
        if (!message) {
            ++m_undecodableFrameCount;
            continue;
        }
        const QSharedPointer<NetworkMessage> shared(message);
        // Stored before the signal, so a connected slot already finds the message in messages().
        m_messages.append(shared);
        emit messageReceived(shared);
    }
}

} // namespace tcp_connection_test
