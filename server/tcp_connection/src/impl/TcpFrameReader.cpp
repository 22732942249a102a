#include "server/tcp_connection/src/impl/TcpFrameReader.h"

#include "serialization/src/ByteArraySlice.h"

#include <QDebug>
#include <QtEndian>

#include <cstring>

#include <utility>

namespace tcp_connection_impl {

namespace {

constexpr qsizetype kSignatureSize = 8;
constexpr qsizetype kChecksumOffset = 12;

} // namespace

TcpFrameReader::TcpFrameReader(int maxDataSize)
    : m_maxDataSize(maxDataSize)
    , m_acceptedDataSize(maxDataSize)
{ }

void TcpFrameReader::setAcceptedDataSize(int acceptedDataSize)
{
    m_acceptedDataSize = qBound(0, acceptedDataSize, m_maxDataSize);
}

void TcpFrameReader::append(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return;
    }
    const qsizetype remaining = bufferedSize();
    if (remaining == 0) {
        // Shares the socket's bytes instead of copying them.
        m_buffer = bytes;
        m_offset = 0;
        return;
    }
    if (m_offset == 0 && m_buffer.isDetached()) {
        m_buffer.append(bytes);
        return;
    }
    // Frames were taken from the front (and may still be held as slices of it): only the
    // unfinished rest moves, once per read, and the old storage stays with those slices.
    QByteArray fresh;
    fresh.reserve(remaining + bytes.size());
    fresh.append(m_buffer.constData() + m_offset, remaining);
    fresh.append(bytes);
    m_buffer = std::move(fresh);
    m_offset = 0;
}

DataFrame TcpFrameReader::next(Result* result)
{
    const QByteArray& signature = DataFrame::DataFrameSignature;
    for (;;) {
        if (m_skippedBytes > MaxSkippedBytes) {
            *result = Result::Unframed;
            return DataFrame();
        }
        if (bufferedSize() == 0) {
            // The count of skipped bytes goes on: only a frame ends it.
            m_buffer = QByteArray();
            m_offset = 0;
            *result = Result::NeedMoreData;
            return DataFrame();
        }
        // A frame normally starts where the last one ended: no search then.
        const qsizetype index = bufferedSize() >= signature.size()
                && memcmp(m_buffer.constData() + m_offset, signature.constData(),
                       size_t(signature.size()))
                    == 0
            ? m_offset
            : m_buffer.indexOf(signature, m_offset);
        if (index < 0) {
            // Only a magic split over two reads can still begin in what is held.
            const qsizetype keep = qMin(bufferedSize(), signature.size() - 1);
            m_skippedBytes += bufferedSize() - keep;
            m_offset = m_buffer.size() - keep;
            if (m_skippedBytes > MaxSkippedBytes) {
                continue;
            }
            *result = Result::NeedMoreData;
            return DataFrame();
        }
        if (index > m_offset) {
            qCritical() << "Data frame signature " << signature.constData() << " found at index"
                        << index - m_offset
                        << " while expected at zero index. All previous data will be ignored.";
            m_skippedBytes += index - m_offset;
            m_offset = index;
            continue;
        }
        if (bufferedSize() < HeaderSize) {
            *result = Result::NeedMoreData;
            return DataFrame();
        }
        const char* header = m_buffer.constData() + m_offset;
        const qint32 dataLength = qFromLittleEndian<qint32>(header + kSignatureSize);
        // Refused on its header alone: the body is never waited for.
        if (dataLength > m_acceptedDataSize && m_acceptedDataSize < m_maxDataSize) {
            *result = Result::TooLarge;
            return DataFrame();
        }
        if (dataLength < 0 || dataLength > m_maxDataSize) {
            qCritical() << "Invalid dataLength: " << dataLength;
            m_skippedBytes += kSignatureSize;
            m_offset += kSignatureSize;
            continue;
        }
        if (bufferedSize() < HeaderSize + qsizetype(dataLength)) {
            *result = Result::NeedMoreData;
            return DataFrame();
        }
        const qint32 expected = qFromLittleEndian<qint32>(header + kChecksumOffset);
        const QByteArray data = ByteArraySlice::shared(m_buffer, m_offset + HeaderSize, dataLength);
        m_offset += HeaderSize + dataLength;
        m_skippedBytes = 0;
        const int computed = DataFrame::checksum(data);
        if (computed != expected) {
            qCritical() << "Wrong checksum: " << computed << ", while" << expected << "expected";
            *result = Result::DroppedFrame;
            return DataFrame();
        }
        *result = Result::Frame;
        return DataFrame(data);
    }
}

void TcpFrameReader::clear()
{
    m_buffer = QByteArray();
    m_offset = 0;
    m_skippedBytes = 0;
}

} // namespace tcp_connection_impl
