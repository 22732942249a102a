#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QTcpSocket>

#include <chrono>
#include <memory>

class QSocketNotifier;
struct ssl_st;
struct bio_st;

namespace qtaux_network_impl {
class TlsServerContext;
}

/// The server side of one TLS connection, driven on its descriptor directly: one TLS context
/// shared by every connection of the listener, the library's record buffers released while
/// idle, and no buffer of its own kept beyond what is still to be read or sent. An idle
/// connection costs a few KB. Speaks the QTcpSocket interface, so that the binary protocol,
/// HTTP and WebSocket consumers serve it as they serve any socket.
///
/// Lives on one thread at a time; it may be moved between threads while no handshake step
/// runs. close() after abort() drops the connection at once; close() and disconnectFromHost()
/// otherwise send what is queued, then the close notice, then close. A peer that ends its side
/// (FIN or close notice) gets readChannelFinished(), and what is queued for it is still sent
/// before the socket closes.
class TlsSocket : public QTcpSocket
{
    Q_OBJECT

public:
    /// Takes the connected descriptor over; `received` are the bytes already read from it.
    TlsSocket(int descriptor, const QByteArray& received,
        std::shared_ptr<qtaux_network_impl::TlsServerContext> context, QObject* parent = nullptr);
    ~TlsSocket() override;

    /// Answers the peer's handshake, on the thread the socket lives on. encrypted() follows, or
    /// errorOccurred() and disconnected().
    void startServerEncryption();
    bool isEncrypted() const { return m_isEncrypted; }
    /// The decrypted bytes not read yet, without consuming or copying them; valid until the
    /// socket reads or receives again.
    QByteArrayView peekReceived() const { return QByteArrayView(m_in).sliced(m_inOffset); }

    /// Whether the socket is a TLS socket (ours or the framework's) that finished its handshake.
    static bool isEncryptedSocket(const QTcpSocket* socket);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool canReadLine() const override;
    void close() override;
    void disconnectFromHost() override;
    void setReadBufferSize(qint64 size) override;
    void setSocketOption(QAbstractSocket::SocketOption option, const QVariant& value) override;
    QVariant socketOption(QAbstractSocket::SocketOption option) override;
    bool waitForConnected(int msecs = 30000) override;
    bool waitForReadyRead(int msecs = 30000) override;
    bool waitForBytesWritten(int msecs = 30000) override;
    bool waitForDisconnected(int msecs = 30000) override;

signals:
    void encrypted();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 readLineData(char* data, qint64 maxSize) override;
    qint64 skipData(qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    friend struct TlsSocketBio;

    void onWritable();
    void advance();
    bool advanceHandshake();
    bool receive();
    /// After the peer stopped sending: closes once nothing is queued for it any more.
    bool closeIfFlushed();
    bool send();
    /// advance() from the event loop: to send what was queued, or read what the library holds.
    void scheduleAdvance();
    void runScheduledAdvance();
    void consume(qint64 size);
    void fail(QAbstractSocket::SocketError error, const QString& text);
    void finishClose(bool sendCloseNotice);
    void release();
    void updateReadNotifier();

    int m_descriptor;
    QByteArray m_prefix; // received before the handshake started, fed to the library first
    std::shared_ptr<qtaux_network_impl::TlsServerContext> m_context;
    ssl_st* m_ssl = nullptr;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_in; // decrypted, from m_inOffset on
    qsizetype m_inOffset = 0;
    QByteArray m_out; // plaintext queued, from m_outOffset on
    qsizetype m_outOffset = 0;
    qint64 m_readLimit = 0;
    bool m_isEncrypted = false;
    bool m_isSendScheduled = false;
    bool m_isClosing = false;
    bool m_isPeerGone = false; // reset or write failure: nothing more goes either way
    bool m_isReadClosed = false; // FIN or close notice: the peer may still read
    bool m_isFlushTimerStarted = false;
    bool m_wantsWrite = false;
    bool m_isReadWaitingForWrite = false; // the library must write before it reads on
    // Set when the peer asked for what closes its connection (a renegotiation, too many key
    // updates): what the log line says; nothing more is read from then on.
    const char* m_refusal = nullptr;
    int m_keyUpdates = 0;
    std::chrono::steady_clock::time_point m_keyUpdateWindowStart;
};
