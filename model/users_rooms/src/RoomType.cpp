/*
 * Converts a room type between its number, its value and its name, and lists the known types; a
 * new type needs a case in fromInt and in name and an entry in all.
 */
#include "model/users_rooms/src/RoomType.h"

#include "serialization/src/FlatSet.h"

#include <QDebug>

RoomType::RoomType(Value value)
    : m_value(static_cast<qint8>(value))
{ }

RoomType RoomType::fromInt(int value)
{
    // The int is tested before any narrowing, so 257 is logged and becomes Private rather than
    // wrapping to 1, which is Public.
    switch (value) {
    case Private:
        return RoomType(Private);
    case Public:
        return RoomType(Public);
    default:
        qCritical() << "Unexpected value:" << value;
        return RoomType(Private);
    }
}

QString RoomType::name() const
{
    switch (m_value) {
    case Private:
        return QStringLiteral("Private");
    case Public:
        return QStringLiteral("Public");
    default:
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(int(m_value));
    }
}

const FlatSet<RoomType>& RoomType::all()
{
    static const FlatSet<RoomType> values(QList<RoomType> { RoomType(Private), RoomType(Public) });
    return values;
}
