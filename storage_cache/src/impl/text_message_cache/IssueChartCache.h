#pragma once

#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "storage_cache/src/impl/LruCache.h"

#include <QtGlobal>

class StorageCache;
class TextMessage;
class TextMessageDao;

namespace storage_cache_impl {

/// The storage's issue charts by filter. A filter without rooms stands for the rooms that
/// exist when it is asked, so it is keyed by its completed form. Charts are not updated: any
/// change to an issue message throws all of them away. The filters kept are bounded, the least
/// recently asked for going first.
///
/// The text-message DAO must be the storage's own; the storage cache lists the rooms. Neither
/// is owned. Main thread only; storage failures raise DataLayerException, with nothing cached.
class IssueChartCache
{
public:
    IssueChartCache(TextMessageDao* textMessageDao, StorageCache* storageCache);
    IssueChartCache(const IssueChartCache&) = delete;
    IssueChartCache& operator=(const IssueChartCache&) = delete;

    IssueChart issueChart(const IssueFilter& issueFilter);

    void onTextMessageInserted(const TextMessage& textMessage);
    void onTextMessageDeleted(const TextMessage& textMessage);
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage);

    void clear();
    /// The number of cached filters.
    qsizetype size() const;
    qint64 bytes() const { return m_issueFilterToIssueChartMap.bytes(); }
    void setBound(const StorageCacheBound& bound) { m_issueFilterToIssueChartMap.setBound(bound); }

private:
    IssueFilter completedIssueFilter(const IssueFilter& issueFilter) const;

    TextMessageDao* m_textMessageDao;
    LruCache<IssueFilter, IssueChart> m_issueFilterToIssueChartMap;
    StorageCache* m_storageCache;
};

} // namespace storage_cache_impl
