#pragma once

#include "model/text_messages/src/LocalDataItemDataType.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>

/// A typed block of bytes that the system keeps for its own use, one database row per item.
class LocalDataItem
{
public:
    /// The null item.
    LocalDataItem() = default;
    LocalDataItem(
        qint64 localDataItemId, const LocalDataItemDataType& dataType, const QByteArray& data);

    bool isNull() const { return m_isNull; }
    qint64 localDataItemId() const { return m_localDataItemId; }
    const LocalDataItemDataType& dataType() const { return m_dataType; }
    const QByteArray& data() const { return m_data; }

    /// Text-message id to read time; an empty map, after a critical log message, when the item
    /// is of another type or its data does not read.
    QMap<qint64, qint64> dataAsTextMessagesReadTimestamps() const;
    /// Makes the item a TextMessagesReadTimestamps item holding the map; id and null flag stay.
    void setDataAsTextMessagesReadTimestamps(const QMap<qint64, qint64>& readTimestamps);

    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_localDataItemId = 0;
    LocalDataItemDataType m_dataType = LocalDataItemDataType::Undefined;
    QByteArray m_data;
};
