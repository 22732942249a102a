/*
 * Converts the data type of a local item between its number and its name. The known numbers form a
 * closed range starting at 0, so two comparisons validate them. Adding a type means touching the
 * range check, the list in all() and the switch in name().
 */
#include "model/text_messages/src/LocalDataItemDataType.h"

#include "foundation/prime/src/StringUtil.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>
#include <QList>
#include <QStringList>

namespace {

bool isKnown(int value)
{
    return value >= LocalDataItemDataType::Undefined
        && value <= LocalDataItemDataType::StorageCache;
}

} // namespace

LocalDataItemDataType LocalDataItemDataType::fromInt(int value)
{
    // Kept when the number is rejected, for example 3 or -1.
    LocalDataItemDataType result = Undefined;
    fromInt(value, &result);
    return result;
}

// Writes `out` only after the check, so a failed call keeps the caller's value.
bool LocalDataItemDataType::fromInt(int value, LocalDataItemDataType* out)
{
    if (!isKnown(value)) {
        qCritical() << "Unexpected value:" << value;
        return false;
    }
    *out = static_cast<Value>(value);
    return true;
}

const FlatSet<LocalDataItemDataType>& LocalDataItemDataType::all()
{
    static const FlatSet<LocalDataItemDataType> values(
        QList<LocalDataItemDataType> { Undefined, TextMessagesReadTimestamps, StorageCache });
    return values;
}

QString LocalDataItemDataType::name() const
{
    // The switch is on a plain qint8, so compilers do not warn about an enumerator left out.
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case TextMessagesReadTimestamps:
        return QStringLiteral("TextMessagesReadTimestamps");
    case StorageCache:
        return QStringLiteral("StorageCache");
    default:
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(m_value);
    }
}

QString LocalDataItemDataType::displayName() const
{
    // Built on name(), so an unknown value is logged and shown as digits here too.
    return StringUtil::splitCamelCase(name()).join(QLatin1Char(' '));
}
