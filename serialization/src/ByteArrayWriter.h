#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

/// Appends untagged little-endian fields to a byte array, with no tags, counts or lengths.
/// Starts empty; data() gives the bytes written so far, takeData() hands them out and leaves
/// the writer empty. Writes cannot fail.
class ByteArrayWriter
{
public:
    ByteArrayWriter() = default;

    void writeInt8(qint8 value);
    void writeUInt8(quint8 value);
    void writeInt16(qint16 value);
    void writeUInt16(quint16 value);
    void writeInt32(qint32 value);
    void writeUInt32(quint32 value);
    void writeInt64(qint64 value);
    void writeUInt64(quint64 value);
    void writeFloat(float value);
    void writeDouble(double value);
    /// The bytes as they are, with no length in front.
    void writeByteArray(const QByteArray& bytes);
    /// len bytes from data; a negative len takes data as a zero-terminated string (nothing for
    /// a null data).
    void writeRawData(const void* data, int len);
    /// Each value as 8 bytes, with no count in front.
    void writeInt64List(const QList<qint64>& values);

    const QByteArray& data() const { return m_data; }
    QByteArray takeData() { return std::exchange(m_data, QByteArray()); }

private:
    template <typename T> void writeValue(T value);

    QByteArray m_data;
};
