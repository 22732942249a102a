#pragma once

#include "serialization/src/DataFrame.h"

#include <QByteArray>

namespace tcp_connection_impl {

/// Cuts data frames out of the bytes received on one connection, with the framing rules of
/// DataFrame::readFrom and the same log texts, but consumed by an offset instead of removing
/// each frame from the front of the buffer, and with each frame's data a slice that shares the
/// received bytes instead of a copy of them. Bounded: bytes without a frame magic shrink to the
/// 7 that could start one; isOverflowing() tells when more is held than the largest accepted
/// frame and its header; a stream that goes on without a frame, or a header announcing more than
/// the accepted size, gives a result that tells the caller to drop the peer. One thread at a time;
/// no shared state (slices handed out share storage only through the atomic reference count, and
/// shared storage is never written).
class TcpFrameReader
{
public:
    enum class Result {
        Frame, ///< a complete frame with a matching checksum was taken
        NeedMoreData, ///< no complete frame is buffered
        DroppedFrame, ///< a complete frame was taken and dropped for its checksum
        TooLarge, ///< a header announced more than the accepted size; nothing was taken
        Unframed, ///< more than MaxSkippedBytes were skipped since the latest frame
    };

    static constexpr int HeaderSize = 16;
    /// Twice the largest frame: a peer resynchronising after a fault skips less than one frame
    /// before the next magic, so this much without any frame is not the protocol. Skipped bytes
    /// are not held, so the bound is on the peer's time, not on the memory.
    static constexpr qint64 MaxSkippedBytes = 0x1000000;

    /// Lengths up to maxDataSize are frames; any other length drops its magic.
    explicit TcpFrameReader(int maxDataSize);

    /// While this is below maxDataSize, a header announcing more than this gives TooLarge
    /// instead of its frame; at maxDataSize (the default) every length keeps the rule above.
    void setAcceptedDataSize(int acceptedDataSize);
    int acceptedDataSize() const { return m_acceptedDataSize; }

    void append(const QByteArray& bytes);
    /// Takes the next frame; the frame is null unless the result is Frame.
    DataFrame next(Result* result);
    /// Received bytes not yet consumed.
    qsizetype bufferedSize() const { return m_buffer.size() - m_offset; }
    /// More is buffered than a whole frame of the largest accepted size can take, so the peer
    /// is not sending frames.
    bool isOverflowing() const
    {
        return bufferedSize() > qsizetype(m_acceptedDataSize) + HeaderSize;
    }
    void clear();

private:
    int m_maxDataSize;
    int m_acceptedDataSize;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    qint64 m_skippedBytes = 0;
};

} // namespace tcp_connection_impl
