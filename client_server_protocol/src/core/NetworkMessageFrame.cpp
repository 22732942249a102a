#include "client_server_protocol/src/core/NetworkMessageFrame.h"

#include "serialization/src/ArgList.h"
#include "serialization/src/ByteArraySlice.h"

#include <QDebug>
#include <QtEndian>

#include <zlib.h>

#include <utility>

namespace client_server_protocol {

namespace {

constexpr quint16 kCompressionMark = NetworkMessageType::NetworkMessageWithCompressedArgsDataMark;

Q_NEVER_INLINE void logShortFrame()
{
    qCritical() << "Cannot read quint16 from serializedNetworkMessage";
}

// Inline, with the log out of the way: every received message reads its type through here.
inline bool readUInt16(const QByteArray& bytes, qsizetype pos, quint16* value)
{
    if (Q_UNLIKELY(bytes.size() - pos < 2)) {
        logShortFrame();
        return false;
    }
    *value = qFromLittleEndian<quint16>(bytes.constData() + pos);
    return true;
}

void writeUInt16(char* out, quint16 value) { qToLittleEndian<quint16>(value, out); }

// One deflate state per thread, reset between bodies: setting up a fresh state costs a quarter
// megabyte of allocation per message, far more than compressing a chat message. A reset stream
// at the default level writes exactly the bytes of the framework's qCompress(data, -1).
class ThreadDeflater
{
public:
    ThreadDeflater() { m_isValid = deflateInit(&m_stream, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~ThreadDeflater()
    {
        if (m_isValid) {
            deflateEnd(&m_stream);
        }
    }
    ThreadDeflater(const ThreadDeflater&) = delete;
    ThreadDeflater& operator=(const ThreadDeflater&) = delete;

    /// Appends the framework's compressed form of data to out (from offset on); false when zlib
    /// refuses, which leaves out unspecified.
    bool compress(const QByteArray& data, QByteArray* out, qsizetype offset)
    {
        if (!m_isValid || deflateReset(&m_stream) != Z_OK) {
            return false;
        }
        const uLong bound = deflateBound(&m_stream, uLong(data.size()));
        out->resize(offset + 4 + qsizetype(bound));
        qToBigEndian<quint32>(quint32(data.size()), out->data() + offset);
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        m_stream.avail_in = uInt(data.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(out->data() + offset + 4);
        m_stream.avail_out = uInt(bound);
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END) {
            return false;
        }
        out->truncate(offset + 4 + qsizetype(m_stream.total_out));
        return true;
    }

private:
    z_stream m_stream {};
    bool m_isValid = false;
};

QByteArray compressedFrame(quint16 type, const QByteArray& argsData)
{
    thread_local ThreadDeflater deflater;
    QByteArray frame;
    if (!deflater.compress(argsData, &frame, 4)) {
        frame = QByteArray(4, Qt::Uninitialized) + qCompress(argsData, -1);
    }
    writeUInt16(frame.data(), kCompressionMark);
    writeUInt16(frame.data() + 2, type);
    return frame;
}

} // namespace

QByteArray NetworkMessageFrame::write(
    NetworkMessageType type, const QByteArray& argsData, bool isCompressionAllowed)
{
    if (isCompressionAllowed && type.isCompressionWorthIt()
        && argsData.size() > kCompressionThreshold) {
        return compressedFrame(type.value(), argsData);
    }
    QByteArray frame(2 + argsData.size(), Qt::Uninitialized);
    writeUInt16(frame.data(), type.value());
    if (!argsData.isEmpty()) {
        memcpy(frame.data() + 2, argsData.constData(), size_t(argsData.size()));
    }
    return frame;
}

bool NetworkMessageFrame::read(
    const QByteArray& serializedNetworkMessage, NetworkMessageType* type, ArgList* args)
{
    // The body shares the frame's bytes; the argument list only reads them.
    return read(QByteArray(serializedNetworkMessage), type, args);
}

bool NetworkMessageFrame::read(QByteArray&& frame, NetworkMessageType* type, ArgList* args)
{
    return read(std::move(frame), type, args, kMaxUncompressedArgsDataSize);
}

bool NetworkMessageFrame::read(
    QByteArray&& frame, NetworkMessageType* type, ArgList* args, qint64 maxUncompressedArgsDataSize)
{
    quint16 typeValue = 0;
    if (!readUInt16(frame, 0, &typeValue)) {
        return false;
    }
    qsizetype pos = 2;
    const bool isCompressed = typeValue == kCompressionMark;
    if (isCompressed) {
        if (!readUInt16(frame, pos, &typeValue)) {
            return false;
        }
        pos += 2;
    }
    const NetworkMessageType messageType = NetworkMessageType::fromInt(typeValue);
    if (messageType == NetworkMessageType::Unknown) {
        qCritical() << "Unexpected typeValue=" << typeValue;
        return false;
    }
    // Refused before the body is inflated: there is nothing to decode it into.
    if (messageType == NetworkMessageType::NetworkMessageWithCompressedArgsDataMark) {
        qCritical() << "NetworkMessageWithCompressedArgsDataMark is unexpected";
        return false;
    }
    // The frame is this function's own, so the body can be its window.
    ByteArraySlice::narrow(&frame, pos, frame.size() - pos);
    if (isCompressed) {
        frame = uncompressArgsData(frame, maxUncompressedArgsDataSize);
    }
    // A refused body leaves *args as it was.
    if (!ArgList::fromByteArray(std::move(frame), args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    *type = messageType;
    return true;
}

NetworkMessageType NetworkMessageFrame::peekType(const QByteArray& serializedNetworkMessage)
{
    quint16 typeValue = 0;
    if (!readUInt16(serializedNetworkMessage, 0, &typeValue)) {
        return NetworkMessageType::Unknown;
    }
    if (typeValue == kCompressionMark && !readUInt16(serializedNetworkMessage, 2, &typeValue)) {
        return NetworkMessageType::Unknown;
    }
    return NetworkMessageType::fromInt(typeValue);
}

QByteArray NetworkMessageFrame::uncompressArgsData(const QByteArray& compressedArgsData)
{
    return uncompressArgsData(compressedArgsData, kMaxUncompressedArgsDataSize);
}

QByteArray NetworkMessageFrame::uncompressArgsData(
    const QByteArray& compressedArgsData, qint64 maxUncompressedArgsDataSize)
{
    const qint64 limit
        = qBound<qint64>(0, maxUncompressedArgsDataSize, kMaxUncompressedArgsDataSize);
    if (compressedArgsData.size() < 4) {
        qWarning() << "qUncompress: Input data is corrupted";
        return QByteArray();
    }
    const quint32 announcedSize = qFromBigEndian<quint32>(compressedArgsData.constData());
    if (announcedSize > quint64(limit)) {
        qWarning() << "Compressed args data announces" << announcedSize
                   << "bytes, more than the limit of" << limit;
        return QByteArray();
    }
    if (compressedArgsData.size() == 4) {
        if (announcedSize != 0) {
            qWarning() << "qUncompress: Input data is corrupted";
        }
        return QByteArray();
    }

    z_stream stream {};
    if (inflateInit(&stream) != Z_OK) {
        qWarning() << "qUncompress: Z_MEM_ERROR: Not enough memory";
        return QByteArray();
    }
    const auto* input = reinterpret_cast<const Bytef*>(compressedArgsData.constData() + 4);
    const qint64 inputSize = compressedArgsData.size() - 4;
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = uInt(inputSize);

    // The announced size is only a hint: a stream that inflates to more still decodes, up to
    // the limit, as the framework's own decompressor would.
    qint64 capacity = qMax<qint64>(announcedSize, 1);
    QByteArray out(capacity, Qt::Uninitialized);
    int status = Z_OK;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data()) + stream.total_out;
        stream.avail_out = uInt(capacity - qint64(stream.total_out));
        status = inflate(&stream, Z_FINISH);
        if (status == Z_STREAM_END) {
            break;
        }
        const bool needsRoom = stream.avail_out == 0 && (status == Z_OK || status == Z_BUF_ERROR);
        if (!needsRoom) {
            break;
        }
        if (capacity >= limit) {
            inflateEnd(&stream);
            qWarning() << "Compressed args data inflates beyond the limit of" << limit << "bytes";
            return QByteArray();
        }
        capacity = qMin(capacity * 2, limit);
        out.resize(capacity);
    }
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        qWarning() << "qUncompress: Input data is corrupted";
        return QByteArray();
    }
    out.truncate(produced);
    return out;
}

} // namespace client_server_protocol
