/*
 * Appends encoded key and value pairs directly to one growing byte array. Each append method asks
 * startPair() to make room and write the framing, then fills in the payload at the pointer it
 * returns. Numbers are written little-endian.
 */
#include "serialization/src/ArgMapWriter.h"

#include "serialization/src/ArgType.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qsizetype kLengthFieldSize = 4;
// The key element (tag and 16 bits), then the tag and length of the ByteArray around the value.
constexpr qsizetype kPairHeaderSize = 1 + 2 + 1 + kLengthFieldSize;

} // namespace

ArgMapWriter::ArgMapWriter(qsizetype bytes) { m_data.reserve(bytes); }

// For an Int8 the value element is 2 bytes, so the pair takes 8 + 2 = 10, and the payload goes at
// offset 9. The returned pointer is good only until the next append, which may reallocate m_data.
char* ArgMapWriter::startPair(qint16 key, qint8 valueType, qsizetype payloadSize)
{
#ifndef QT_NO_DEBUG
    // m_lastKey starts below the whole qint16 range, so any first key passes.
    Q_ASSERT(key > m_lastKey);
    m_lastKey = key;
#endif
    const qsizetype start = m_data.size();
    const qsizetype valueSize = 1 + payloadSize;
    m_data.resize(start + kPairHeaderSize + valueSize);
    char* out = m_data.data() + start;
    out[0] = char(ArgType::Int16);
    qToLittleEndian<qint16>(key, out + 1);
    out[3] = char(ArgType::ByteArray);
    qToLittleEndian<qint32>(qint32(valueSize), out + 4);
    out[kPairHeaderSize] = char(valueType);
    return out + kPairHeaderSize + 1;
}

void ArgMapWriter::appendInt8(qint16 key, qint8 value)
{
    *startPair(key, ArgType::Int8, 1) = char(value);
}

void ArgMapWriter::appendInt64(qint16 key, qint64 value)
{
    qToLittleEndian<qint64>(value, startPair(key, ArgType::Int64, 8));
}

void ArgMapWriter::appendByteArray(qint16 key, const QByteArray& value)
{
    char* payload = startPair(key, ArgType::ByteArray, kLengthFieldSize + value.size());
    qToLittleEndian<qint32>(qint32(value.size()), payload);
    if (!value.isEmpty()) {
        std::memcpy(payload + kLengthFieldSize, value.constData(), size_t(value.size()));
    }
}

void ArgMapWriter::appendInt64List(qint16 key, const QList<qint64>& values)
{
    char* payload = startPair(
        key, ArgType::Int64List, kLengthFieldSize + values.size() * qsizetype(sizeof(qint64)));
    // The field holds the element count, not bytes: three values write 3, within a payload of 4 +
    // 24 = 28 bytes.
    qToLittleEndian<qint32>(qint32(values.size()), payload);
    if (!values.isEmpty()) {
        qToLittleEndian<qint64>(values.constData(), values.size(), payload + kLengthFieldSize);
    }
}
