#pragma once

#include "serialization/src/ArgList.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace test_support {

/// Builds an argument list element by element, so that a test states a received body inline:
///     Message::fromArgs(ArgsBuilder().int32(1).string("name").bytes(data))
/// Header-only: the tests that use it link the serialization library themselves.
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
    ArgsBuilder& uint16(quint16 value)
    {
        m_args.appendUInt16(value);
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
    ArgsBuilder& int16List(const QList<qint16>& values)
    {
        m_args.appendInt16List(values);
        return *this;
    }
    ArgsBuilder& int64List(const QList<qint64>& values)
    {
        m_args.appendInt64List(values);
        return *this;
    }
    ArgsBuilder& stringList(const QList<QString>& values)
    {
        m_args.appendStringList(values);
        return *this;
    }

    /// Copies, so that a list taken from a temporary builder outlives it.
    ArgList args() const { return m_args; }
    operator ArgList() const { return m_args; }

private:
    ArgList m_args;
};

} // namespace test_support
