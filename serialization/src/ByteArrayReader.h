#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

/// Reads untagged little-endian fields from a byte array that it neither owns nor copies (it must
/// outlive the reader). A read that would run past the end fails and changes nothing, so a caller
/// may test and retry once more bytes have arrived. Never logs, never throws.
class ByteArrayReader
{
public:
    explicit ByteArrayReader(const QByteArray* byteArray);

    /// Moves to pos when 0 <= pos <= size; otherwise false and the position stays.
    bool seek(qint64 pos);
    qint64 pos() const { return m_pos; }
    qint64 bytesLeft() const;
    bool atEnd() const;
    /// True when at least n bytes remain.
    bool isNextDataAvailable(qint64 n) const;

    bool readByteArray(qint64 n, QByteArray* out);
    /// Everything from the position to the end; the position moves to the end.
    QByteArray readRemaining();

    bool readInt8(qint8* out);
    bool readUInt8(quint8* out);
    bool readInt16(qint16* out);
    bool readUInt16(quint16* out);
    bool readInt32(qint32* out);
    bool readUInt32(quint32* out);
    bool readInt64(qint64* out);
    bool readUInt64(quint64* out);
    bool readFloat(float* out);
    bool readDouble(double* out);

    /// These give 0 on a short read, without moving.
    qint8 readInt8();
    quint8 readUInt8();
    qint16 readInt16();
    quint16 readUInt16();
    qint32 readInt32();
    quint32 readUInt32();
    qint64 readInt64();
    quint64 readUInt64();
    float readFloat();
    double readDouble();

    /// A run of count 64-bit values; count -1 takes every whole value that remains.
    bool readInt64List(QList<qint64>* out, qint64 count);
    /// Empty when the first form fails.
    QList<qint64> readInt64List(qint64 count);

private:
    template <typename T> bool readValue(T* out);
    template <typename T> T readValue();

    const QByteArray* m_byteArray;
    qint64 m_pos = 0;
};
