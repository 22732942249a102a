#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include <atomic>
#include <mutex>

namespace client_server_protocol {
class NetworkMessage;
}

namespace tcp_connection_impl {

/// One message on its way to one or more connections. Its frame is encoded at most once per
/// form (compressed or not), by the first worker thread that needs that form, and every
/// connection writes the same bytes: a fan-out to a room costs one encoding, not one per member.
class OutgoingFrame
{
public:
    explicit OutgoingFrame(QSharedPointer<const client_server_protocol::NetworkMessage> message);
    ~OutgoingFrame();
    OutgoingFrame(const OutgoingFrame&) = delete;
    OutgoingFrame& operator=(const OutgoingFrame&) = delete;

    const client_server_protocol::NetworkMessage& message() const { return *m_message; }

    /// The whole frame as it goes on the wire. Any thread; the bytes stay valid for this
    /// object's life.
    const QByteArray& bytes(bool isCompressionAllowed) const;

    /// Frames encoded so far by the whole process: lets a test count a fan-out's encodings.
    static qint64 encodingCount() { return s_encodingCount.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<qint64> s_encodingCount { 0 };

    QSharedPointer<const client_server_protocol::NetworkMessage> m_message;
    mutable std::once_flag m_isEncoded[2];
    mutable QByteArray m_bytes[2];
};

} // namespace tcp_connection_impl
