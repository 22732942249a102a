/*
 * Decides whether an issue passes a set of conditions, and makes such a set usable as a hash key.
 * Conditions are joined with AND across fields and with OR inside one field. A message first has
 * its type checked, then its author, room and properties go through the field tests; assignees
 * have a test of their own because an issue can have none. Equality and hash read the same seven
 * fields, and that must stay so, or equal filters could land in different buckets.
 */
#include "model/text_messages/src/IssueFilter.h"

#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"

#include <QHashFunctions>
#include <QStringList>

namespace {

// The framework's range hash (qHashRange): each element's own hash is folded into the running
// seed in order. Written out so that enumerations without a qHash of their own hash as numbers.
template <typename T, typename HashOf>
size_t orderedHash(const FlatSet<T>& values, size_t seed, HashOf hashOf)
{
    size_t hash = seed;
    for (const T& value : values) {
        // Each step depends on the hash so far, so equal sets must iterate in the same order to
        // hash alike. From seed 0, a single element whose hash is 1 gives 0x9e3779ba; an empty set
        // returns the seed itself.
        hash = hash ^ (hashOf(value) + 0x9e3779b9 + (hash << 6) + (hash >> 2));
    }
    return hash;
}

// Ids 3 and 8 become {3,8}; an empty set becomes {}.
QString idsText(const FlatSet<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const qint64 id : ids) {
        texts.append(QString::number(id));
    }
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

template <typename T> QString namesText(const FlatSet<T>& values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const T& value : values) {
        texts.append(value.name());
    }
    return QLatin1Char('{') + texts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// The empty set has to be tested first: contains() alone would reject every value for a field
// without a condition.
template <typename T> bool passes(const FlatSet<T>& allowed, const T& value)
{
    return allowed.isEmpty() || allowed.contains(value);
}

} // namespace

IssueFilter::IssueFilter(const FlatSet<qint64>& userIds, const FlatSet<qint64>& roomIds,
    const FlatSet<qint64>& assigneesUserIds, const FlatSet<IssueType>& issueTypes,
    const FlatSet<IssueStatus>& issueStatuses, const FlatSet<TextMessagePriority>& priorities,
    bool isUnassignedIssuesIncluded)
    : m_userIds(userIds)
    , m_roomIds(roomIds)
    , m_assigneesUserIds(assigneesUserIds)
    , m_issueTypes(issueTypes)
    , m_issueStatuses(issueStatuses)
    , m_priorities(priorities)
    , m_isUnassignedIssuesIncluded(isUnassignedIssuesIncluded)
{ }

bool IssueFilter::matchesAssignees(const FlatSet<qint64>& issueAssignees) const
{
    // An unassigned issue passes when the flag asks for such issues or when no assignee condition
    // is set.
    if (issueAssignees.isEmpty()) {
        return m_isUnassignedIssuesIncluded || m_assigneesUserIds.isEmpty();
    }
    if (m_assigneesUserIds.isEmpty()) {
        // The flag with no listed assignees selects unassigned issues alone, so an assigned issue
        // fails here. Without the flag there is no assignee condition and it passes.
        return !m_isUnassignedIssuesIncluded;
    }
    // One shared assignee is enough: a filter for 4 and 9 accepts an issue assigned to 9 and 12.
    for (const qint64 assignee : m_assigneesUserIds) {
        if (issueAssignees.contains(assignee)) {
            return true;
        }
    }
    return false;
}

// Does not know the message type, so the caller must pass the properties of an issue.
bool IssueFilter::matches(
    qint64 userId, qint64 roomId, const TextMessageProperties& properties) const
{
    return passes(m_userIds, userId) && passes(m_roomIds, roomId)
        && matchesAssignees(properties.issueAssignees())
        && passes(m_issueTypes, properties.issueType())
        && passes(m_issueStatuses, properties.issueStatus())
        && passes(m_priorities, properties.priority());
}

bool IssueFilter::matches(const TextMessage& textMessage) const
{
    // Must come before the field tests, since a filter without conditions would otherwise accept
    // regular messages too.
    if (textMessage.textMessageType() != TextMessageType::Issue) {
        return false;
    }
    return matches(textMessage.userId(), textMessage.roomId(), textMessage.properties());
}

bool IssueFilter::operator==(const IssueFilter& other) const
{
    return m_userIds == other.m_userIds && m_roomIds == other.m_roomIds
        && m_assigneesUserIds == other.m_assigneesUserIds && m_issueTypes == other.m_issueTypes
        && m_issueStatuses == other.m_issueStatuses && m_priorities == other.m_priorities
        && m_isUnassignedIssuesIncluded == other.m_isUnassignedIssuesIncluded;
}

size_t IssueFilter::hashCode(size_t seed) const
{
    // Element hashes are unseeded; the seed enters as the start value of each set's hash.
    const auto idHash = [](qint64 id) { return qHash(id); };
    const auto typeHash = [](const IssueType& type) { return qHash(qint8(type.value())); };
    const auto statusHash = [](const IssueStatus& status) { return qHash(status); };
    const auto priorityHash
        = [](const TextMessagePriority& priority) { return qHash(qint8(priority.value())); };
    // The parts are added, so a filter with user 5 and no rooms hashes like one with room 5 and no
    // users; operator== tells them apart. The flag contributes one of two fixed patterns, hashed
    // with the seed.
    return orderedHash(m_userIds, seed, idHash) + orderedHash(m_roomIds, seed, idHash)
        + orderedHash(m_assigneesUserIds, seed, idHash) + orderedHash(m_issueTypes, seed, typeHash)
        + orderedHash(m_issueStatuses, seed, statusHash)
        + orderedHash(m_priorities, seed, priorityHash)
        + qHash(m_isUnassignedIssuesIncluded ? quint32(0xAAAAAAAA) : quint32(0x55555555), seed);
}

QString IssueFilter::toString() const
{
    return QStringLiteral("IssueFilter[m_userIds=") + idsText(m_userIds)
        + QStringLiteral(", m_roomIds=") + idsText(m_roomIds)
        + QStringLiteral(", m_assigneesUserIds=") + idsText(m_assigneesUserIds)
        + QStringLiteral(", m_issueTypes=") + namesText(m_issueTypes)
        + QStringLiteral(", m_issueStatuses=") + namesText(m_issueStatuses)
        + QStringLiteral(", m_priorities=") + namesText(m_priorities)
        + QStringLiteral(", m_isUnassignedIssuesIncluded=")
        + (m_isUnassignedIssuesIncluded ? QStringLiteral("true") : QStringLiteral("false"))
        + QLatin1Char(']');
}

size_t qHash(const IssueFilter& filter, size_t seed) { return filter.hashCode(seed); }
