/*
 * Decodes fields at a cursor, m_pos, that moves only after a read has succeeded. The fixed-size
 * reads go through the readValue() templates, which test the remaining length, copy the bytes,
 * convert them from little-endian and then advance. The array's size is asked for at each call, so
 * bytes appended to it between reads are seen.
 */
#include "serialization/src/ByteArrayReader.h"

#include <QtEndian>

#include <cstring>

ByteArrayReader::ByteArrayReader(const QByteArray* byteArray)
    : m_byteArray(byteArray)
{ }

bool ByteArrayReader::seek(qint64 pos)
{
    // pos equal to the size is accepted: it is the end position, where atEnd() is true.
    if (pos < 0 || pos > m_byteArray->size()) {
        return false;
    }
    m_pos = pos;
    return true;
}

// The difference turns negative if the array has shrunk below the position; that counts as nothing
// left.
qint64 ByteArrayReader::bytesLeft() const { return qMax<qint64>(0, m_byteArray->size() - m_pos); }

bool ByteArrayReader::atEnd() const { return m_pos >= m_byteArray->size(); }

bool ByteArrayReader::isNextDataAvailable(qint64 n) const
{
    // Compared as bytesLeft() >= n so that no n, however large, can wrap the sum.
    return n <= bytesLeft();
}

bool ByteArrayReader::readByteArray(qint64 n, QByteArray* out)
{
    // A negative n would pass isNextDataAvailable() and then move the position backwards, so it is
    // refused first.
    if (n < 0 || !isNextDataAvailable(n)) {
        return false;
    }
    *out = m_byteArray->mid(m_pos, n);
    m_pos += n;
    return true;
}

QByteArray ByteArrayReader::readRemaining()
{
    const qint64 left = bytesLeft();
    QByteArray result = left > 0 ? m_byteArray->mid(m_pos, left) : QByteArray();
    m_pos = m_byteArray->size();
    return result;
}

template <typename T> bool ByteArrayReader::readValue(T* out)
{
    if (!isNextDataAvailable(qint64(sizeof(T)))) {
        return false;
    }
    T value;
    // Copied rather than read through a cast pointer, as the position need not be aligned for T.
    std::memcpy(&value, m_byteArray->constData() + m_pos, sizeof(T));
    *out = qFromLittleEndian(value);
    m_pos += qint64(sizeof(T));
    return true;
}

// A stored zero and a short read look alike here; the form with an out pointer tells them apart.
template <typename T> T ByteArrayReader::readValue()
{
    T value {};
    return readValue(&value) ? value : T {};
}

bool ByteArrayReader::readInt8(qint8* out) { return readValue(out); }

bool ByteArrayReader::readUInt8(quint8* out) { return readValue(out); }

bool ByteArrayReader::readInt16(qint16* out) { return readValue(out); }

bool ByteArrayReader::readUInt16(quint16* out) { return readValue(out); }

bool ByteArrayReader::readInt32(qint32* out) { return readValue(out); }

bool ByteArrayReader::readUInt32(quint32* out) { return readValue(out); }

bool ByteArrayReader::readInt64(qint64* out) { return readValue(out); }

bool ByteArrayReader::readUInt64(quint64* out) { return readValue(out); }

bool ByteArrayReader::readFloat(float* out) { return readValue(out); }

bool ByteArrayReader::readDouble(double* out) { return readValue(out); }

qint8 ByteArrayReader::readInt8() { return readValue<qint8>(); }

quint8 ByteArrayReader::readUInt8() { return readValue<quint8>(); }

qint16 ByteArrayReader::readInt16() { return readValue<qint16>(); }

quint16 ByteArrayReader::readUInt16() { return readValue<quint16>(); }

qint32 ByteArrayReader::readInt32() { return readValue<qint32>(); }

quint32 ByteArrayReader::readUInt32() { return readValue<quint32>(); }

qint64 ByteArrayReader::readInt64() { return readValue<qint64>(); }

quint64 ByteArrayReader::readUInt64() { return readValue<quint64>(); }

float ByteArrayReader::readFloat() { return readValue<float>(); }

double ByteArrayReader::readDouble() { return readValue<double>(); }

// With 20 bytes left there are 2 whole values: count -1 takes both and leaves 4 bytes, count 3
// fails, and count 0 succeeds with an empty list.
bool ByteArrayReader::readInt64List(QList<qint64>* out, qint64 count)
{
    if (count < -1) {
        return false;
    }
    const qint64 whole = bytesLeft() / 8;
    const qint64 taken = count == -1 ? whole : count;
    // Comparing numbers of values instead of bytes avoids multiplying an unchecked count by 8,
    // which could overflow.
    if (taken > whole) {
        return false;
    }
    QList<qint64> values(taken);
    if (taken > 0) {
        qFromLittleEndian<qint64>(m_byteArray->constData() + m_pos, taken, values.data());
    }
    m_pos += taken * 8;
    *out = std::move(values);
    return true;
}

QList<qint64> ByteArrayReader::readInt64List(qint64 count)
{
    QList<qint64> values;
    return readInt64List(&values, count) ? values : QList<qint64>();
}
