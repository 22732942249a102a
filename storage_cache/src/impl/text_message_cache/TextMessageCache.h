#pragma once

#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/StorageCache.h"
#include "storage_cache/src/impl/text_message_cache/DiscussionChartCache.h"
#include "storage_cache/src/impl/text_message_cache/IssueChartCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageHash.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageIdToLastModifiedCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageSummaryChecksumCache.h"
#include "storage_cache/src/impl/text_message_cache/UnreadTextMessagesSummaryCache.h"
#include "storage_cache/src/impl/text_message_cache/UserIdsByRoomIdCache.h"

#include <QByteArray>
#include <QString>

namespace storage_cache_impl {

/// The text-message data-access object of the caching layer. Single messages and sets by id come
/// from a bounded cache of recently used messages, six derived queries from the derived caches it
/// owns, everything else straight from the storage. Every change is written to the storage first
/// and then told to the seven member caches, always in the same order; the bulk deletions clear
/// them all instead.
///
/// Main thread only. Whatever the storage raises (DataLayerException) passes through unchanged;
/// the conditions that end a write early are logged as critical messages.
class TextMessageCache : public TextMessageDao
{
public:
    /// `textMessageDao` is the storage's own object; `storageCache` the facade, through which the
    /// derived caches read other tables. Neither is owned.
    TextMessageCache(TextMessageDao* textMessageDao, StorageCache* storageCache,
        const StorageCacheBounds& bounds = {});
    ~TextMessageCache() override;
    TextMessageCache(const TextMessageCache&) = delete;
    TextMessageCache& operator=(const TextMessageCache&) = delete;

    qint64 nextTextMessageId() override;
    /// Refused with a critical log line when the id is already stored.
    void insertTextMessage(const TextMessage& textMessage) override;
    /// Refused with a critical log line when the id is not stored. Callers keep the message's
    /// id, author, room and parent; any other change is a deletion followed by an insertion.
    void updateTextMessage(const TextMessage& textMessage) override;
    /// Refused with a critical log line when the id is not stored.
    void deleteTextMessageByTextMessageId(qint64 textMessageId) override;
    void deleteTextMessagesByUserId(qint64 userId) override;
    void deleteTextMessagesByRoomId(qint64 roomId) override;
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(
        qint64 roomId, const EntityIdRange& textMessageIdRange) override;
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) override;
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) override;
    TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(
        const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType) override;
    IssueChart issueChart(const IssueFilter& issueFilter) override;
    FlatSet<qint64> selectAllTextMessageIds() override;
    FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) override;
    FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    TextMessageSet selectTextMessagesByTextMessageIds(
        const FlatSet<qint64>& textMessageIds) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& textMessageIdRange) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) override;
    /// Straight from the storage.
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit) override;
    /// Straight from the storage.
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit) override;
    /// Read in bounded steps over later turns of the event loop.
    void textMessageIdToLastModifiedMapInSteps(qint64 roomId,
        const EntityIdRange& textMessageIdRange, qint64 limit, QObject* context,
        std::function<void(EntityIdToLastModifiedMap)> ready,
        std::function<void()> failed) override;
    QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) override;
    /// Computed in bounded steps over later turns of the event loop where not known.
    void textMessageSummaryChecksums(const QList<qint64>& roomIds, int textMessagesPerPage,
        QObject* context, std::function<void(const QHash<qint64, QByteArray>&)> ready,
        std::function<void()> failed) override;
    /// Kept with the summary checksums, in the same bounded steps.
    void textMessagePages(qint64 roomId, int textMessagesPerPage, QObject* context,
        std::function<void(const EntityPageList&, qint64)> ready,
        std::function<void()> failed) override;
    TextMessageSet selectLatestTextMessagesInRoom(
        qint64 roomId, qint64 greaterThanTextMessageId, int maxTextMessagesLimit) override;
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
        qint64 boundaryTextMessageId, int maxTextMessagesLimit) override;
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
        qint64 boundaryTextMessageId, int maxTextMessagesLimit) override;
    TextMessageSet selectTextMessagesInRoomFromTextMessageId(
        qint64 roomId, qint64 minTextMessageId, int maxTextMessagesLimit) override;
    FlatSet<qint64> selectTextMessageIdsByRoomIdAndParentTextMessageId(
        qint64 roomId, qint64 parentTextMessageId) override;
    QMap<qint64, qint32> commentCountsByRoomIdAndParentTextMessageIds(
        qint64 roomId, const FlatSet<qint64>& parentTextMessageIds) override;
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) override;
    void setTextMessageReadTimestampsByTextMessageIds(
        const FlatSet<qint64>& textMessageIds, qint64 userId, qint64 readUtcMillis) override;
    FlatSet<qint64> setReadTimestampsForUnreadTextMessagesInRoom(
        qint64 roomId, qint64 userId, qint64 readUtcMillis) override;
    FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) override;
    DiscussionChart discussionChartByRoomId(qint64 roomId) override;
    qint64 textMessageCount() override;
    EntityIdRange topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
        qint64 roomId, const TimeRange& createdTimeRange) override;

    /// The user joined or left a room: what the user has unread spans other rooms now. A change
    /// of a membership's flags alone does not come here and keeps the user's unread summary.
    void onUserToRoomRelationAddedOrRemoved(qint64 userId);
    /// Empties all seven member caches; they fill again on demand.
    void clear();
    QString toString() const;

    /// The snapshot blob: the unread summaries, the discussion charts and the summary checksums,
    /// each as one ByteArray element, in this order.
    QByteArray toByteArray() const;
    /// Restores the three snapshot members; false when any of them or the blob itself does not
    /// read, in which case the caller clears again.
    bool fromByteArray(const QByteArray& bytes);

    const TextMessageHash& textMessageHash() const { return m_textMessageHash; }
    TextMessageSummaryChecksumCache& textMessageSummaryChecksumCache()
    {
        return m_textMessageSummaryChecksumCache;
    }
    TextMessageIdToLastModifiedCache& textMessageIdToLastModifiedCache()
    {
        return m_textMessageIdToLastModifiedCache;
    }

private:
    /// Visits the member caches in the one order in which every change notice reaches them.
    template <typename Visit> void forEachMemberInNoticeOrder(Visit&& visit);

    TextMessageDao* const m_textMessageDao;
    TextMessageHash m_textMessageHash;
    TextMessageIdToLastModifiedCache m_textMessageIdToLastModifiedCache;
    UnreadTextMessagesSummaryCache m_unreadTextMessagesSummaryCache;
    TextMessageSummaryChecksumCache m_textMessageSummaryChecksumCache;
    UserIdsByRoomIdCache m_userIdsByRoomIdCache;
    DiscussionChartCache m_discussionChartCache;
    IssueChartCache m_issueChartCache;
};

} // namespace storage_cache_impl
