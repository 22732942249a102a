#pragma once

#include "model/text_messages/src/IssueStatus.h"
#include "serialization/src/FlatSet.h"

#include <QHash>
#include <QtGlobal>

/// The answer to one issue query: the passing issues grouped by status, with the rooms, authors
/// and assignees that occur among them. Lives in memory only.
class IssueChart
{
public:
    IssueChart() = default;
    IssueChart(const QHash<IssueStatus, FlatSet<qint64>>& textMessageIdsByIssueStatus,
        const FlatSet<qint64>& issueRoomIds, const FlatSet<qint64>& issueUserIds,
        const FlatSet<qint64>& issueAssigneesUserIds);

    /// An empty set for a status that no passing issue has.
    FlatSet<qint64> textMessageIdsByIssueStatus(const IssueStatus& status) const;

    const QHash<IssueStatus, FlatSet<qint64>>& textMessageIdsByIssueStatus() const
    {
        return m_textMessageIdsByIssueStatus;
    }
    const FlatSet<qint64>& issueRoomIds() const { return m_issueRoomIds; }
    const FlatSet<qint64>& issueUserIds() const { return m_issueUserIds; }
    const FlatSet<qint64>& issueAssigneesUserIds() const { return m_issueAssigneesUserIds; }

private:
    QHash<IssueStatus, FlatSet<qint64>> m_textMessageIdsByIssueStatus;
    FlatSet<qint64> m_issueRoomIds;
    FlatSet<qint64> m_issueUserIds;
    FlatSet<qint64> m_issueAssigneesUserIds;
};
