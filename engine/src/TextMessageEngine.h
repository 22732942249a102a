#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

class DiscussionChart;
class EntityIdRange;
class EntityIdToLastModifiedMap;
class EntityPageList;
class IssueChart;
class IssueFilter;
class TextMarkupType;
class TextMessage;
class TextMessageProperties;
class TextMessageSet;
class TextMessageType;
class UnreadTextMessagesSummary;
template <typename T> class FlatSet;

/// The text messages: creation, update, deletion with their discussions and attachments,
/// read state, and look-ups.
/// Main thread only; a failed check logs one critical line and changes nothing.
class TextMessageEngine : public QObject
{
public:
    explicit TextMessageEngine(QObject* parent);

    virtual qint64 nextTextMessageId() = 0;
    /// The id taken for the message, also when a check failed and nothing was stored; whether
    /// it was stored goes to *isStored when given.
    virtual qint64 createTextMessage(qint64 userId, qint64 roomId, qint64 parentTextMessageId,
        const TextMessageType& textMessageType, const TextMarkupType& textMarkupType,
        const QString& text, const TextMessageProperties& properties, bool* isStored = nullptr)
        = 0;
    virtual void createTextMessage(const TextMessage& textMessage) = 0;
    virtual void updateTextMessage(const TextMessage& textMessage) = 0;
    virtual void createOrUpdateTextMessages(const TextMessageSet& textMessages) = 0;
    virtual void deleteTextMessageByTextMessageId(qint64 textMessageId) = 0;
    virtual void deleteTextMessagesByUserId(qint64 userId) = 0;
    virtual void deleteTextMessagesByRoomId(qint64 roomId) = 0;
    virtual void deleteTextMessagesByRoomIdAndTextMessageIdRange(
        qint64 roomId, const EntityIdRange& textMessageIdRange)
        = 0;
    virtual TextMessage findTextMessageByTextMessageId(qint64 textMessageId) const = 0;
    virtual TextMessage findPreviousTextMessageInRoom(qint64 textMessageId) const = 0;
    virtual TextMessage lastTextMessageByRoomId(qint64 roomId) const = 0;
    virtual TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) const = 0;
    virtual TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) const = 0;
    virtual TextMessage lastTextMessageInMainThreadByUserIdAndRoomId(
        qint64 userId, qint64 roomId) const = 0;
    virtual TextMessage lastTextMessageInDiscussionByUserIdAndParentTextMessageId(
        qint64 userId, qint64 parentTextMessageId) const = 0;
    virtual TextMessageSet textMessagesByTextMessageIdsAndUserId(
        const FlatSet<qint64>& textMessageIds, qint64 userId) const = 0;
    virtual TextMessageSet textMessagesByRoomIdsAndTextMessageType(
        const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType) const = 0;
    virtual IssueChart issueChart(const IssueFilter& issueFilter) const = 0;
    virtual QList<qint64> meetingTextMessageIdsByUserIdSortedByMeetingDateTime(
        qint64 userId) const = 0;
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) const = 0;
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& textMessageIdRange) const = 0;
    /// The lowest `limit` entries of the range; what it costs follows them, not the range.
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit) const = 0;
    /// textMessageIdToLastModifiedMapFirst(), given to `ready` like the page lists: the storage
    /// may read it in bounded steps over later turns of the event loop.
    virtual void textMessageIdToLastModifiedMapInSteps(qint64 roomId,
        const EntityIdRange& textMessageIdRange, qint64 limit, QObject* context,
        std::function<void(EntityIdToLastModifiedMap map)> ready,
        std::function<void()> failed) const = 0;
    virtual DiscussionChart discussionChartByRoomId(qint64 roomId) const = 0;
    /// The number of comments of each of the room's given messages, 0 for one without any (or
    /// not in the room); what it costs follows these messages' discussions, not the room.
    virtual QMap<qint64, qint32> commentCountsByTextMessageIds(
        qint64 roomId, const FlatSet<qint64>& textMessageIds) const = 0;
    /// The room's messages, top-level and comments alike, from the id on (included), the oldest
    /// first, at most `count` of them.
    virtual TextMessageSet textMessagesInRoomFromTextMessageId(
        qint64 roomId, qint64 minTextMessageId, int count) const = 0;
    virtual FlatSet<qint64> discussionTextMessageIdsByTopLevelTextMessageId(
        qint64 textMessageId) const = 0;
    virtual FlatSet<qint64> discussionUserIdsByTopLevelTextMessageId(
        qint64 textMessageId) const = 0;
    virtual QByteArray textMessageSummaryChecksum(qint64 roomId, int pageSize) const = 0;
    /// The summary checksums of the rooms, given to `ready` on the main thread as they are when
    /// it is called, unless `context` is gone by then; the storage may take later turns of the
    /// event loop to compute what it does not know, in bounded steps, and calls `failed`
    /// instead when a read of a later turn raised (one before it returns raises).
    virtual void textMessageSummaryChecksums(const QList<qint64>& roomIds, int pageSize,
        QObject* context, std::function<void(const QHash<qint64, QByteArray>&)> ready,
        std::function<void()> failed) const = 0;
    /// The room's id-to-last-modified map cut into pages, and its entry count, given to `ready`
    /// like the summary checksums: the storage may take later turns of the event loop.
    virtual void textMessagePages(qint64 roomId, int pageSize, QObject* context,
        std::function<void(const EntityPageList& pages, qint64 entityCount)> ready,
        std::function<void()> failed) const = 0;
    virtual TextMessageSet latestTextMessagesInRoom(
        qint64 roomId, qint64 lowerTextMessageIdBound, int count) const = 0;
    virtual TextMessageSet previousTextMessagesInRoom(
        qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId, int count) const = 0;
    virtual TextMessageSet nextTextMessagesInRoom(
        qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId, int count) const = 0;
    /// `readTimestamps` maps text message ids to read times (UTC ms).
    virtual void setTextMessageReadTimestamps(
        qint64 userId, const QMap<qint64, qint64>& readTimestamps)
        = 0;
    virtual UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) const = 0;
    virtual void markAsReadTextMessagesByTextMessageIds(
        const FlatSet<qint64>& textMessageIds, qint64 userId)
        = 0;
    virtual void markAsReadAllUnreadTextMessagesInRoom(qint64 roomId, qint64 userId) = 0;
    virtual FlatSet<qint64> userIdsWhoCreatedTextMessagesInRoom(qint64 roomId) const = 0;
    virtual qint64 textMessageCount() const = 0;
};
