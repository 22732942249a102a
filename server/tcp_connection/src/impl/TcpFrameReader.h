#pragma once

#include "serialization/src/DataFrame.h"

#include <QByteArray>

namespace tcp_connection_impl {

/// Cuts data frames out of the bytes received on one connection, with the framing rules of
/// DataFrame::readFrom and the same log texts, but consumed by an offset instead of removing
/// each frame from the front of the buffer, and with each frame's data a slice that shares the
/// received bytes instead of a copy of them. Bounded: bytes without a frame magic shrink to the
/// 7 that could start one; isOverflowing() tells when more is held than the largest frame and
/// its header. One thread at a time; no shared state (slices handed out share storage only
/// through the atomic reference count, and shared storage is never written).
class TcpFrameReader
{
public:
    enum class Result
    {
        Frame, ///< a complete frame with a matching checksum was taken
        NeedMoreData, ///< no complete frame is buffered
        DroppedFrame, ///< a complete frame was taken and dropped for its checksum
    };

    static constexpr int HeaderSize = 16;

    explicit TcpFrameReader(int maxDataSize);

    void append(const QByteArray& bytes);
    /// Takes the next frame; the frame is null unless the result is Frame.
    DataFrame next(Result* result);
    /// Received bytes not yet consumed.
    qsizetype bufferedSize() const { return m_buffer.size() - m_offset; }
    /// More is buffered than a whole frame of the largest size can take, so the peer is not
    /// sending frames.
    bool isOverflowing() const { return bufferedSize() > qsizetype(m_maxDataSize) + HeaderSize; }
    void clear();

private:
    int m_maxDataSize;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
};

} // namespace tcp_connection_impl
