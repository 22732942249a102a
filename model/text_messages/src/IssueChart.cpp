/*
 * Stores the finished result of an issue query exactly as handed in, without checking that the
 * hash and the three sets agree.
 */
#include "model/text_messages/src/IssueChart.h"

IssueChart::IssueChart(const QHash<IssueStatus, FlatSet<qint64>>& textMessageIdsByIssueStatus,
    const FlatSet<qint64>& issueRoomIds, const FlatSet<qint64>& issueUserIds,
    const FlatSet<qint64>& issueAssigneesUserIds)
    : m_textMessageIdsByIssueStatus(textMessageIdsByIssueStatus)
    , m_issueRoomIds(issueRoomIds)
    , m_issueUserIds(issueUserIds)
    , m_issueAssigneesUserIds(issueAssigneesUserIds)
{ }

FlatSet<qint64> IssueChart::textMessageIdsByIssueStatus(const IssueStatus& status) const
{
    // QHash::value does not insert the missing key.
    return m_textMessageIdsByIssueStatus.value(status);
}
