/*
 * Keeps issue charts in memory, keyed by the filter they were computed for, and gets a missing one
 * from the storage. A filter without rooms is first filled in with all current rooms, and this
 * completed form serves for the lookup, the query and the insertion alike. Charts are not patched:
 * a notice about an issue empties the whole cache, while notices about other messages leave it
 * alone.
 */
#include "storage_cache/src/impl/text_message_cache/IssueChartCache.h"

#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/RoomSet.h"
#include "storage/src/RoomDao.h"
#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/StorageCache.h"

namespace storage_cache_impl {

namespace {

bool isIssue(const TextMessage& textMessage)
{
    return textMessage.textMessageType() == TextMessageType::Issue;
}

/// The chart's id sets, and the filter's, which may list every room.
qint64 bytesOf(const IssueFilter& filter, const IssueChart& chart)
{
    // For 10 rooms and 2 users this gives 512 + 8 * 12 = 608; one status with 5 message ids then
    // adds 64 + 40, making 712 before the chart's own room and user ids.
    qint64 bytes = 512 + 8 * (filter.roomIds().size() + filter.userIds().size());
    for (const FlatSet<qint64>& ids : chart.textMessageIdsByIssueStatus())
        bytes += 64 + 8 * ids.size();
    return bytes
        + 8
        * (chart.issueRoomIds().size() + chart.issueUserIds().size()
            + chart.issueAssigneesUserIds().size());
}

} // namespace

IssueChartCache::IssueChartCache(TextMessageDao* textMessageDao, StorageCache* storageCache)
    : m_textMessageDao(textMessageDao)
    , m_issueFilterToIssueChartMap(StorageCacheBounds {}.issueCharts)
    , m_storageCache(storageCache)
{ }

IssueChart IssueChartCache::issueChart(const IssueFilter& issueFilter)
{
    const IssueFilter completedFilter = completedIssueFilter(issueFilter);
    if (const IssueChart* chart = m_issueFilterToIssueChartMap.find(completedFilter)) {
        return *chart;
    }
    const IssueChart chart = m_textMessageDao->issueChart(completedFilter);
    m_issueFilterToIssueChartMap.insert(completedFilter, chart, bytesOf(completedFilter, chart));
    return chart;
}

IssueFilter IssueChartCache::completedIssueFilter(const IssueFilter& issueFilter) const
{
    // No rooms means the rooms that exist now: a room created later must miss this entry.
    if (!issueFilter.roomIds().isEmpty()) {
        return issueFilter;
    }
    // With rooms 1 and 2 present, an empty room list becomes {1, 2} and shares its entry with an
    // otherwise equal filter that names them; after room 3 is added it becomes {1, 2, 3}.
    return IssueFilter(issueFilter.userIds(), m_storageCache->roomDao()->selectAllRooms().roomIds(),
        issueFilter.assigneesUserIds(), issueFilter.issueTypes(), issueFilter.issueStatuses(),
        issueFilter.priorities(), issueFilter.isUnassignedIssuesIncluded());
}

void IssueChartCache::onTextMessageInserted(const TextMessage& textMessage)
{
    if (isIssue(textMessage)) {
        clear();
    }
}

void IssueChartCache::onTextMessageDeleted(const TextMessage& textMessage)
{
    if (isIssue(textMessage)) {
        clear();
    }
}

void IssueChartCache::onTextMessageUpdated(
    const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
{
    // Checking both states catches a message that becomes an issue or stops being one.
    onTextMessageDeleted(oldTextMessage);
    onTextMessageInserted(newTextMessage);
}

void IssueChartCache::clear() { m_issueFilterToIssueChartMap.clear(); }

qsizetype IssueChartCache::size() const { return m_issueFilterToIssueChartMap.size(); }

} // namespace storage_cache_impl
