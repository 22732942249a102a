#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

/// Writes the byte form of an ArgMap straight from the values, with no map in between. Given the
/// keys in ascending order, each once, it gives the bytes that inserting the same values into an
/// ArgMap and calling toByteArray() gives. For maps written on every message.
class ArgMapWriter
{
public:
    /// bytes: a guess of the size, reserved at once.
    explicit ArgMapWriter(qsizetype bytes = 0);

    void appendInt8(qint16 key, qint8 value);
    void appendInt64(qint16 key, qint64 value);
    void appendByteArray(qint16 key, const QByteArray& value);
    void appendInt64List(qint16 key, const QList<qint64>& values);

    const QByteArray& data() const { return m_data; }

private:
    /// Writes the key and the value's frame for a value element of payloadSize bytes with the
    /// given tag; returns where its payload goes.
    char* startPair(qint16 key, qint8 valueType, qsizetype payloadSize);

    QByteArray m_data;
#ifndef QT_NO_DEBUG
    int m_lastKey = -0x10000;
#endif
};
