/*
 * Appends each field to m_data in little-endian order; the numeric writes share writeValue(),
 * which converts the value and appends its bytes. Nothing marks where a field ends, so a reader
 * must know the same order and widths.
 */
#include "serialization/src/ByteArrayWriter.h"

#include <QtEndian>

#include <cstring>

template <typename T> void ByteArrayWriter::writeValue(T value)
{
    const T littleEndian = qToLittleEndian(value);
    m_data.append(reinterpret_cast<const char*>(&littleEndian), sizeof(T));
}

void ByteArrayWriter::writeInt8(qint8 value) { writeValue(value); }

void ByteArrayWriter::writeUInt8(quint8 value) { writeValue(value); }

void ByteArrayWriter::writeInt16(qint16 value) { writeValue(value); }

void ByteArrayWriter::writeUInt16(quint16 value) { writeValue(value); }

void ByteArrayWriter::writeInt32(qint32 value) { writeValue(value); }

void ByteArrayWriter::writeUInt32(quint32 value) { writeValue(value); }

void ByteArrayWriter::writeInt64(qint64 value) { writeValue(value); }

void ByteArrayWriter::writeUInt64(quint64 value) { writeValue(value); }

void ByteArrayWriter::writeFloat(float value) { writeValue(value); }

void ByteArrayWriter::writeDouble(double value) { writeValue(value); }

void ByteArrayWriter::writeByteArray(const QByteArray& bytes) { m_data.append(bytes); }

// A len of 0 writes nothing, and only a negative one makes the terminator decide the length.
void ByteArrayWriter::writeRawData(const void* data, int len)
{
    if (len < 0) {
        if (data) {
            m_data.append(static_cast<const char*>(data));
        }
        return;
    }
    if (len > 0) {
        m_data.append(static_cast<const char*>(data), len);
    }
}

void ByteArrayWriter::writeInt64List(const QList<qint64>& values)
{
    if (values.isEmpty()) {
        return;
    }
    const qsizetype start = m_data.size();
    m_data.resize(start + values.size() * 8);
    // The data pointer is taken after the resize, which may move the storage. With 3 bytes held
    // and two values, the array grows to 19 bytes and the values start at offset 3.
    qToLittleEndian<qint64>(values.constData(), values.size(), m_data.data() + start);
}
