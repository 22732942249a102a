#pragma once

#include "serialization/src/ArgList.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace rooms_test {

/// Builds an argument list element by element, so that a test can state a received body inline.
class ArgsBuilder
{
public:
    ArgsBuilder& boolean(bool value)
    {
        m_args.appendBool(value);
        return *this;
    }
    ArgsBuilder& int8(qint8 value)
    {
        m_args.appendInt8(value);
        return *this;
    }
    ArgsBuilder& int16(qint16 value)
    {
        m_args.appendInt16(value);
        return *this;
    }
    ArgsBuilder& int32(qint32 value)
    {
        m_args.appendInt32(value);
        return *this;
    }
    ArgsBuilder& int64(qint64 value)
    {
        m_args.appendInt64(value);
        return *this;
    }
    ArgsBuilder& string(const QString& value)
    {
        m_args.appendString(value);
        return *this;
    }
    ArgsBuilder& bytes(const QByteArray& value)
    {
        m_args.appendByteArray(value);
        return *this;
    }
    ArgsBuilder& int64List(const QList<qint64>& values)
    {
        m_args.appendInt64List(values);
        return *this;
    }

    const ArgList& args() const { return m_args; }
    operator const ArgList&() const { return m_args; }

private:
    ArgList m_args;
};

inline ArgsBuilder args() { return ArgsBuilder(); }

/// Little-endian raw 8-byte values one after the other, as the raw id arrays carry them.
inline QByteArray rawIds(const QList<qint64>& ids)
{
    QByteArray bytes;
    for (const qint64 id : ids) {
        for (int i = 0; i < 8; ++i)
            bytes.append(static_cast<char>((static_cast<quint64>(id) >> (8 * i)) & 0xFF));
    }
    return bytes;
}

} // namespace rooms_test
