/*
 * Describes which issues a query wants, as a value that can be compared, hashed and printed. A
 * filter is filled through the constructor and has no setters, so a filter's conditions change
 * only by assigning a whole new one. Callers test issues with the matching methods, while the
 * accessors expose the raw conditions.
 */
#pragma once

#include "model/text_messages/src/IssueStatus.h"
#include "model/text_messages/src/IssueType.h"
#include "model/text_messages/src/TextMessagePriority.h"
#include "serialization/src/FlatSet.h"

#include <QString>
#include <QtGlobal>

// Forward declarations are enough, since both types appear here only as reference parameters.
class TextMessage;
class TextMessageProperties;

/// Selects issues by author, room, assignee, type, status and priority; an empty set places no
/// condition. Keys the storage cache's table of issue charts, hence equality and a hash.
class IssueFilter
{
public:
    // Accepts every issue, assigned or not.
    IssueFilter() = default;
    IssueFilter(const FlatSet<qint64>& userIds, const FlatSet<qint64>& roomIds,
        const FlatSet<qint64>& assigneesUserIds, const FlatSet<IssueType>& issueTypes,
        const FlatSet<IssueStatus>& issueStatuses, const FlatSet<TextMessagePriority>& priorities,
        bool isUnassignedIssuesIncluded);

    const FlatSet<qint64>& userIds() const { return m_userIds; }
    const FlatSet<qint64>& roomIds() const { return m_roomIds; }
    const FlatSet<qint64>& assigneesUserIds() const { return m_assigneesUserIds; }
    const FlatSet<IssueType>& issueTypes() const { return m_issueTypes; }
    const FlatSet<IssueStatus>& issueStatuses() const { return m_issueStatuses; }
    const FlatSet<TextMessagePriority>& priorities() const { return m_priorities; }
    bool isUnassignedIssuesIncluded() const { return m_isUnassignedIssuesIncluded; }

    // With the flag set and no assignee ids, only unassigned issues pass, so here the empty set
    // does act as a condition together with the flag.
    bool matchesAssignees(const FlatSet<qint64>& issueAssignees) const;
    bool matches(qint64 userId, qint64 roomId, const TextMessageProperties& properties) const;
    /// False for every message that is not an issue.
    bool matches(const TextMessage& textMessage) const;

    bool operator==(const IssueFilter& other) const;
    bool operator!=(const IssueFilter& other) const { return !(*this == other); }

    // Equal filters give equal results for the same seed.
    size_t hashCode(size_t seed) const;

    QString toString() const;

private:
    FlatSet<qint64> m_userIds;
    FlatSet<qint64> m_roomIds;
    FlatSet<qint64> m_assigneesUserIds;
    FlatSet<IssueType> m_issueTypes;
    FlatSet<IssueStatus> m_issueStatuses;
    FlatSet<TextMessagePriority> m_priorities;
    // Adds unassigned issues to those of the listed assignees, or selects them alone if none are
    // listed.
    bool m_isUnassignedIssuesIncluded = false;
};

size_t qHash(const IssueFilter& filter, size_t seed = 0);
