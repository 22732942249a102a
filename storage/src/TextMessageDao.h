#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QtGlobal>

#include <functional>

class DiscussionChart;
class EntityIdRange;
class EntityIdToLastModifiedMap;
class EntityPageList;
class IssueChart;
class IssueFilter;
class QObject;
class TextMessage;
class TextMessageSet;
class TextMessageType;
class TimeRange;
class UnreadTextMessagesSummary;
template <typename T> class FlatSet;

/// The TEXT_MESSAGE table: every message of every room, top-level messages and the comments of
/// their discussions alike, with issues and meetings as kinds of message. Who has read a message
/// lives in its property bag. "Last" and "latest" mean the largest id, never a time. Main thread
/// only; failures of the database raise DataLayerException.
class TextMessageDao
{
public:
    virtual ~TextMessageDao() { }

    virtual qint64 nextTextMessageId() = 0;
    virtual void insertTextMessage(const TextMessage& textMessage) = 0;
    /// Rewrites every column from the value; the times are the caller's.
    virtual void updateTextMessage(const TextMessage& textMessage) = 0;
    virtual void deleteTextMessageByTextMessageId(qint64 textMessageId) = 0;
    virtual void deleteTextMessagesByUserId(qint64 userId) = 0;
    virtual void deleteTextMessagesByRoomId(qint64 roomId) = 0;
    /// Both bounds included; comments and top-level messages alike.
    virtual void deleteTextMessagesByRoomIdAndTextMessageIdRange(
        qint64 roomId, const EntityIdRange& textMessageIdRange)
        = 0;
    /// The null message when there is none.
    virtual TextMessage findTextMessageByTextMessageId(qint64 textMessageId) = 0;
    virtual TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) = 0;
    virtual TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(
        const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType)
        = 0;
    virtual IssueChart issueChart(const IssueFilter& issueFilter) = 0;
    virtual FlatSet<qint64> selectAllTextMessageIds() = 0;
    virtual FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) = 0;
    virtual FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    /// Only the messages that exist.
    virtual TextMessageSet selectTextMessagesByTextMessageIds(const FlatSet<qint64>& textMessageIds)
        = 0;
    /// Both bounds included.
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& textMessageIdRange)
        = 0;
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) = 0;
    /// Up to `limit` entries of the room with ids above `afterId`, the lowest of them: a room
    /// read in bounded steps. The default reads the rest of the room and cuts it.
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit);
    /// Up to `limit` entries of the room within the range, the lowest of them: an answer that
    /// holds no more than its bound costs no more than that. The default reads the range and
    /// cuts it.
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit);
    /// Calls `ready` with what textMessageIdToLastModifiedMapFirst() gives, as it is when it is
    /// called, on the main thread, unless `context` is gone by then. The default reads it at
    /// once, before it returns, and raises as a read does; a cache may read it in bounded steps
    /// over later turns of the event loop, and calls `failed` instead of `ready` when a read of
    /// a later turn raised.
    virtual void textMessageIdToLastModifiedMapInSteps(qint64 roomId,
        const EntityIdRange& textMessageIdRange, qint64 limit, QObject* context,
        std::function<void(EntityIdToLastModifiedMap map)> ready, std::function<void()> failed);
    /// The 20-byte SHA-1 over the page digests of the room's id-to-last-modified map.
    virtual QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) = 0;
    /// Calls `ready` with the rooms' summary checksums as they are when it is called, on the main
    /// thread, unless `context` is gone by then. The default computes them at once, before it
    /// returns, and raises as a read does; a cache may compute them over later turns of the
    /// event loop, and calls `failed` instead of `ready` when a read of a later turn raised.
    virtual void textMessageSummaryChecksums(const QList<qint64>& roomIds, int textMessagesPerPage,
        QObject* context, std::function<void(const QHash<qint64, QByteArray>&)> ready,
        std::function<void()> failed);
    /// Calls `ready` with the room's id-to-last-modified map cut into pages, as paginate() cuts
    /// it, and the number of its entries, as they are when it is called, on the main thread,
    /// unless `context` is gone by then. The default computes them at once from the whole map;
    /// a cache may compute them over later turns of the event loop. `failed` as for the
    /// summary checksums.
    virtual void textMessagePages(qint64 roomId, int textMessagesPerPage, QObject* context,
        std::function<void(const EntityPageList& pages, qint64 entityCount)> ready,
        std::function<void()> failed);
    /// The newest messages above the id; a negative limit takes every one.
    virtual TextMessageSet selectLatestTextMessagesInRoom(
        qint64 roomId, qint64 greaterThanTextMessageId, int maxTextMessagesLimit)
        = 0;
    /// The messages of one thread (0: the top-level thread) just before the boundary.
    virtual TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId,
        qint64 parentTextMessageId, qint64 boundaryTextMessageId, int maxTextMessagesLimit)
        = 0;
    /// The messages of one thread (0: the top-level thread) just after the boundary.
    virtual TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
        qint64 boundaryTextMessageId, int maxTextMessagesLimit)
        = 0;
    /// The messages of the room, top-level and comments alike, from the id on (included), the
    /// oldest first; a negative limit takes every one.
    virtual TextMessageSet selectTextMessagesInRoomFromTextMessageId(
        qint64 roomId, qint64 minTextMessageId, int maxTextMessagesLimit)
        = 0;
    /// The ids of the room's messages filed under the parent, whether or not the parent still
    /// exists.
    virtual FlatSet<qint64> selectTextMessageIdsByRoomIdAndParentTextMessageId(
        qint64 roomId, qint64 parentTextMessageId)
        = 0;
    /// For each of the ids, the number of the room's messages filed under it; ids without any
    /// have no entry.
    virtual QMap<qint64, qint32> commentCountsByRoomIdAndParentTextMessageIds(
        qint64 roomId, const FlatSet<qint64>& parentTextMessageIds)
        = 0;
    /// Every message without the user's read stamp, in every room the user is a member of.
    virtual UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) = 0;
    /// Sets (or overwrites) the user's read stamp; ids without a message are skipped.
    virtual void setTextMessageReadTimestampsByTextMessageIds(
        const FlatSet<qint64>& textMessageIds, qint64 userId, qint64 readUtcMillis)
        = 0;
    /// Stamps every message of the room that the user has not read; gives their ids.
    virtual FlatSet<qint64> setReadTimestampsForUnreadTextMessagesInRoom(
        qint64 roomId, qint64 userId, qint64 readUtcMillis)
        = 0;
    virtual FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) = 0;
    virtual DiscussionChart discussionChartByRoomId(qint64 roomId) = 0;
    virtual qint64 textMessageCount() = 0;
    /// From the first top-level message created at or after the start to the last one created
    /// before the end; the null range when either is missing.
    virtual EntityIdRange topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
        qint64 roomId, const TimeRange& createdTimeRange)
        = 0;
};
