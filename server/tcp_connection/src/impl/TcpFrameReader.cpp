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
{ }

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
        if (bufferedSize() == 0) {
            clear();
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
            m_offset = m_buffer.size() - keep;
            *result = Result::NeedMoreData;
            return DataFrame();
        }
        if (index > m_offset) {
            qCritical() << "Data frame signature " << signature.constData() << " found at index"
                        << index - m_offset
                        << " while expected at zero index. All previous data will be ignored.";
            m_offset = index;
        }
        if (bufferedSize() < HeaderSize) {
            *result = Result::NeedMoreData;
            return DataFrame();
        }
        const char* header = m_buffer.constData() + m_offset;
        const qint32 dataLength = qFromLittleEndian<qint32>(header + kSignatureSize);
        if (dataLength < 0 || dataLength > m_maxDataSize) {
            qCritical() << "Invalid dataLength: " << dataLength;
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
}

} // namespace tcp_connection_impl
