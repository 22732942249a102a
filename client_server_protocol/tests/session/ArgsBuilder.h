/*
 * Lets a test chain calls that each append one typed value to a single ArgList, in call order, so
 * i32(1).str("h") puts the number at index 0 and the string at index 1.
 */
#pragma once

#include "serialization/src/ArgList.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace session_messages_test {

/// Builds argument lists for decoding cases in one expression.
class ArgsBuilder
{
public:
    ArgsBuilder& b(bool value) { m_args.appendBool(value); return *this; }
    ArgsBuilder& i8(qint8 value) { m_args.appendInt8(value); return *this; }
    ArgsBuilder& i16(qint16 value) { m_args.appendInt16(value); return *this; }
    ArgsBuilder& u16(quint16 value) { m_args.appendUInt16(value); return *this; }
    ArgsBuilder& i32(qint32 value) { m_args.appendInt32(value); return *this; }
    ArgsBuilder& i64(qint64 value) { m_args.appendInt64(value); return *this; }
    ArgsBuilder& bytes(const QByteArray& value) { m_args.appendByteArray(value); return *this; }
    ArgsBuilder& str(const char* value) { m_args.appendString(QString::fromUtf8(value)); return *this; }
    ArgsBuilder& i16s(const QList<qint16>& value) { m_args.appendInt16List(value); return *this; }
    ArgsBuilder& i64s(const QList<qint64>& value) { m_args.appendInt64List(value); return *this; }
    ArgsBuilder& strs(const QList<QString>& value) { m_args.appendStringList(value); return *this; }
    // Not explicit, so a whole chain can be passed where an ArgList is wanted; the list is
    // returned by value and outlives a temporary builder.
    operator ArgList() const { return m_args; }

private:
    ArgList m_args;
};

} // namespace session_messages_test
