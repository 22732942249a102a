#pragma once

#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

class TextMessage;

/// The shape of one room's discussions: its top-level messages, the comments under each of
/// them and every message's creation time. Ids and times only, never contents.
class DiscussionChart
{
public:
    /// The null chart.
    DiscussionChart() = default;
    DiscussionChart(qint64 roomId, const FlatSet<qint64>& topLevelTextMessageIds,
        const QMap<qint64, FlatSet<qint64>>& topLevelToChildrenMap,
        const QMap<qint64, qint64>& textMessageIdToCreatedUtcMillisMap);

    bool isNull() const { return m_isNull; }
    qint64 roomId() const { return m_roomId; }
    const FlatSet<qint64>& topLevelTextMessageIds() const { return m_topLevelTextMessageIds; }
    const QMap<qint64, FlatSet<qint64>>& topLevelToChildrenMap() const
    {
        return m_topLevelToChildrenMap;
    }
    const QMap<qint64, qint64>& textMessageIdToCreatedUtcMillisMap() const
    {
        return m_textMessageIdToCreatedUtcMillisMap;
    }

    bool hasChildren(qint64 textMessageId) const;
    /// An empty set when the message has no comment entry.
    FlatSet<qint64> childrenTextMessageIds(qint64 textMessageId) const;
    /// Each top-level id followed by its comment ids, ascending.
    QList<qint64> allTextMessageIdsSortedInTreeOrder() const;

    /// The empty byte array for the null chart.
    QByteArray toByteArray() const;
    /// The null chart, after a critical log message, for unreadable bytes.
    static DiscussionChart fromByteArray(const QByteArray& bytes);

    QString toString() const;

    /// Only the storage cache keeps charts current; a null chart or a message of another room
    /// is logged and changes nothing.
    void onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(
        const TextMessage& textMessage);
    void onTextMessageDeleted_usedByDiscussionChartCacheOnly(const TextMessage& textMessage);

private:
    bool isModifiable(const TextMessage& textMessage) const;

    bool m_isNull = true;
    qint64 m_roomId = 0;
    FlatSet<qint64> m_topLevelTextMessageIds;
    QMap<qint64, FlatSet<qint64>> m_topLevelToChildrenMap;
    QMap<qint64, qint64> m_textMessageIdToCreatedUtcMillisMap;
};
