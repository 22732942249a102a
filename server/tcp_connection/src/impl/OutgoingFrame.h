#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include <atomic>
#include <functional>
#include <mutex>

namespace client_server_protocol {
class NetworkMessage;
}

namespace tcp_connection_impl {

/// One message on its way to one or more connections. Its frame is encoded at most once per
/// form (compressed or not), by the first thread that needs that form, and every connection
/// writes the same bytes: a fan-out to a room costs one encoding, not one per member.
class OutgoingFrame
{
public:
    /// Argument bytes past which the compressed form is encoded off the worker thread: zlib
    /// takes about 35 ms per MiB of such a body here (a 2.4 MB page list of a room with 10
    /// million messages, 84 ms), so below this a worker spends under 10 ms on one frame, and
    /// every other connection of its thread waits no longer than that behind it.
    static constexpr qsizetype PooledEncodingArgsSize = 0x40000;

    explicit OutgoingFrame(QSharedPointer<const client_server_protocol::NetworkMessage> message);
    ~OutgoingFrame();
    OutgoingFrame(const OutgoingFrame&) = delete;
    OutgoingFrame& operator=(const OutgoingFrame&) = delete;

    const client_server_protocol::NetworkMessage& message() const { return *m_message; }

    /// The whole frame as it goes on the wire. Any thread; the bytes stay valid for this
    /// object's life.
    const QByteArray& bytes(bool isCompressionAllowed) const;
    /// Any thread: whether bytes() of the form returns at once.
    bool isEncoded(bool isCompressionAllowed) const;
    /// Whether the form costs its caller too long to encode on a thread that serves other
    /// connections. Writes the message's arguments (kept for the encoding) unless done already.
    bool needsPooledEncoding(bool isCompressionAllowed) const;

    /// Frames encoded so far by the whole process: lets a test count a fan-out's encodings.
    static qint64 encodingCount() { return s_encodingCount.load(std::memory_order_relaxed); }
    /// Runs on the encoding thread before each encoding handed off there (none when empty):
    /// lets a test hold the encoding until it has seen what must not wait for it.
    static void setBeforePooledEncoding(std::function<void()> hook);
    /// Encodes the form on another thread and then calls done there; the task keeps the frame.
    static void encodeInPool(QSharedPointer<const OutgoingFrame> frame, bool isCompressionAllowed,
        std::function<void()> done);

private:
    const QByteArray& argsData() const;

    static inline std::atomic<qint64> s_encodingCount { 0 };

    QSharedPointer<const client_server_protocol::NetworkMessage> m_message;
    mutable std::once_flag m_isArgsWritten;
    mutable QByteArray m_argsData;
    mutable std::once_flag m_isEncodedOnce[2];
    mutable std::atomic<bool> m_isEncoded[2] { false, false };
    mutable QByteArray m_bytes[2];
};

} // namespace tcp_connection_impl
