#pragma once

#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"

#include <QByteArray>
#include <QList>

#include <ostream>

inline void PrintTo(const PermissionState& state, std::ostream* os)
{
    *os << state.name().toStdString();
}

inline void PrintTo(const GlobalPermissions& permissions, std::ostream* os)
{
    *os << permissions.toString().toStdString();
}

inline void PrintTo(const RoomPermissions& permissions, std::ostream* os)
{
    *os << permissions.toString().toStdString();
}

namespace permissions_test {

constexpr PermissionState::Value D = PermissionState::Denied;
constexpr PermissionState::Value G = PermissionState::Granted;
constexpr PermissionState::Value I = PermissionState::Inherited;

/// Bytes written by hand (not through the serialization classes), so the tests pin the stored
/// form independently of the code under test.
inline QByteArray le32(quint32 value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
    return bytes;
}

inline QByteArray boolElement(bool value)
{
    return QByteArray::fromHex("01") + char(value ? 1 : 0);
}

inline QByteArray int8Element(qint8 value) { return QByteArray::fromHex("02") + char(value); }

inline QByteArray int16Element(qint16 value)
{
    return QByteArray::fromHex("04") + char(value & 0xff) + char((value >> 8) & 0xff);
}

inline QByteArray uint16Element(quint16 value)
{
    return QByteArray::fromHex("05") + char(value & 0xff) + char((value >> 8) & 0xff);
}

inline QByteArray int32Element(qint32 value)
{
    return QByteArray::fromHex("06") + le32(quint32(value));
}

inline QByteArray int64Element(qint64 value)
{
    return QByteArray::fromHex("08") + le32(quint32(quint64(value) & 0xffffffffu))
        + le32(quint32(quint64(value) >> 32));
}

inline QByteArray int8ListElement(const QList<qint8>& values)
{
    QByteArray bytes = QByteArray::fromHex("0c") + le32(quint32(values.size()));
    for (const qint8 value : values)
        bytes.append(char(value));
    return bytes;
}

inline QByteArray byteArrayElement(const QByteArray& value)
{
    return QByteArray::fromHex("18") + le32(quint32(value.size())) + value;
}

inline QByteArray stringElement(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    return QByteArray::fromHex("1a") + le32(quint32(utf8.size())) + utf8;
}

/// One key of a property map holding an Int8 value.
inline QByteArray int8MapEntry(qint16 key, qint8 value)
{
    return int16Element(key) + byteArrayElement(int8Element(value));
}

/// A property map with keys 1..count, each an Int8 holding `value`.
inline QByteArray uniformInt8Map(int count, qint8 value)
{
    QByteArray bytes;
    for (int key = 1; key <= count; ++key)
        bytes += int8MapEntry(qint16(key), value);
    return bytes;
}

} // namespace permissions_test
