/*
 * Maps entity type numbers to typed values, names and display texts. Both fromInt overloads pass
 * through one check of the known numbers, and displayName is derived from name.
 */
#include "model/users_rooms/src/EntityType.h"

#include "foundation/prime/src/StringUtil.h"

#include <QDebug>

namespace {

// A switch rather than a range test, because 4 lies between TextMessage and Attachment and must be
// refused. A new type has to be added here, in name() and in all().
bool isEntityTypeNumber(int value)
{
    switch (value) {
    case EntityType::Unknown:
    case EntityType::User:
    case EntityType::Room:
    case EntityType::TextMessage:
    case EntityType::Attachment:
    case EntityType::LocalDataItem:
        return true;
    default:
        return false;
    }
}

} // namespace

EntityType::EntityType(Value value)
    : m_value(static_cast<qint8>(value))
{ }

EntityType EntityType::fromInt(int value)
{
    // The other overload leaves its output alone on failure, so this initial Unknown is the result
    // for a number such as 4.
    EntityType result(Unknown);
    fromInt(value, &result);
    return result;
}

bool EntityType::fromInt(int value, EntityType* out)
{
    if (!isEntityTypeNumber(value)) {
        qCritical() << "Unexpected value:" << value;
        return false;
    }
    *out = EntityType(static_cast<Value>(value));
    return true;
}

QString EntityType::name() const
{
    switch (m_value) {
    case Unknown:
        return QStringLiteral("Unknown");
    case User:
        return QStringLiteral("User");
    case Room:
        return QStringLiteral("Room");
    case TextMessage:
        return QStringLiteral("TextMessage");
    case Attachment:
        return QStringLiteral("Attachment");
    case LocalDataItem:
        return QStringLiteral("LocalDataItem");
    default:
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(int(m_value));
    }
}

QString EntityType::displayName() const
{
    // Works on the output of name(), so renaming a type there also changes the text shown.
    return StringUtil::splitCamelCase(name()).join(QLatin1Char(' '));
}

const QList<EntityType>& EntityType::all()
{
    // Built once, on the first call; later calls return a reference to the same list.
    static const QList<EntityType> values { EntityType(Unknown), EntityType(User), EntityType(Room),
        EntityType(TextMessage), EntityType(Attachment), EntityType(LocalDataItem) };
    return values;
}
