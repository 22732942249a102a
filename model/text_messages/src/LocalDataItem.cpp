/*
 * Packs a map of message ids to read times into the item's bytes and unpacks it again. The bytes
 * hold two parallel lists, ids at position 0 and times at position 1, and writer and reader must
 * agree on that order. The data type says how the bytes are to be read, so it is checked before
 * decoding and set when encoding.
 */
#include "model/text_messages/src/LocalDataItem.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>
#include <QList>

// The item counts as non-null whatever id is passed, and the bytes are not checked against the
// type.
LocalDataItem::LocalDataItem(
    qint64 localDataItemId, const LocalDataItemDataType& dataType, const QByteArray& data)
    : m_isNull(false)
    , m_localDataItemId(localDataItemId)
    , m_dataType(dataType)
    , m_data(data)
{ }

QMap<qint64, qint64> LocalDataItem::dataAsTextMessagesReadTimestamps() const
{
    QMap<qint64, qint64> result;
    if (m_dataType != LocalDataItemDataType::TextMessagesReadTimestamps) {
        qCritical() << "Wrong data type:" << m_dataType.name();
        return result;
    }
    ArgList args;
    if (!ArgList::fromByteArray(m_data, &args)) {
        qCritical() << "Wrong args:" << args.toString();
        return result;
    }
    QList<qint64> ids;
    QList<qint64> times;
    // The lists are paired by index, so unequal lengths make the whole block unreadable; no
    // partial map is returned.
    if (!args.getInt64List(0, &ids) || !args.getInt64List(1, &times)
        || ids.size() != times.size()) {
        qCritical() << "Wrong args:" << args.toString();
        return result;
    }
    // Backwards with the front as hint: ascending ids cost constant time each, and of repeated
    // ids the one at the lowest index is inserted last and wins.
    for (qsizetype i = ids.size() - 1; i >= 0; --i) {
        // Ids 3, 5, 3 with times 10, 20, 30 end as 3 with 10 and 5 with 20.
        result.insert(result.cbegin(), ids.at(i), times.at(i));
    }
    return result;
}

void LocalDataItem::setDataAsTextMessagesReadTimestamps(const QMap<qint64, qint64>& readTimestamps)
{
    m_dataType = LocalDataItemDataType::TextMessagesReadTimestamps;
    QList<qint64> ids;
    QList<qint64> times;
    ids.reserve(readTimestamps.size());
    times.reserve(readTimestamps.size());
    // QMap iterates in ascending key order, so the ids are written sorted, the case in which the
    // reader's front hint works.
    for (auto it = readTimestamps.cbegin(); it != readTimestamps.cend(); ++it) {
        ids.append(it.key());
        times.append(it.value());
    }
    ArgList args;
    args.appendInt64List(ids);
    args.appendInt64List(times);
    m_data = args.data();
}

QString LocalDataItem::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_dataType.name()"), m_dataType.name());
    if (m_dataType == LocalDataItemDataType::TextMessagesReadTimestamps) {
        // Decoded only for this type, because other types would log an error here. Unreadable
        // bytes are logged and print as empty lists.
        const QMap<qint64, qint64> readTimestamps = dataAsTextMessagesReadTimestamps();
        helper.append(QStringLiteral("textMessageIds"), readTimestamps.keys());
        helper.append(QStringLiteral("readTimestamps"), readTimestamps.values());
    }
    return helper.toString();
}
