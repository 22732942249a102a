/*
 * Declares the SQLite side of the TextMessageDao interface: callers can work through the base
 * class while this class does the table work. Its overrides cover storing and deleting messages,
 * looking up single messages or sets, comparing copies through last-modified maps and a checksum,
 * and tracking read state. They all depend on the one needs pointer given to the constructor,
 * which also prepares the table, so an instance has to exist before any query runs.
 */
#pragma once

#include "storage/src/TextMessageDao.h"

// A forward declaration is enough because only a pointer to it appears here; code that calls
// fromRow() with a real statement needs the full header.
class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// TextMessageDao on the TEXT_MESSAGE table. Keeps nothing between calls: every statement it
/// uses belongs to the pool or lives for one call.
class TextMessageDaoImpl : public TextMessageDao
{
public:
    /// Creates the table and its indexes when they are missing; existing rows stay.
    explicit TextMessageDaoImpl(DaoImplNeeds* needs);

    /// Reads the columns of a "SELECT *" row in table order.
    static TextMessage fromRow(SQLiteStatementWrapper* wrapper);

    qint64 nextTextMessageId() override;
    void insertTextMessage(const TextMessage& textMessage) override;
    void updateTextMessage(const TextMessage& textMessage) override;
    void deleteTextMessageByTextMessageId(qint64 textMessageId) override;
    void deleteTextMessagesByUserId(qint64 userId) override;
    void deleteTextMessagesByRoomId(qint64 roomId) override;
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(
        qint64 roomId, const EntityIdRange& textMessageIdRange) override;
    // Results come back by value, so a caller cannot test for a null pointer and must look at the
    // returned message itself.
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) override;
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) override;
    TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(
        const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType) override;
    IssueChart issueChart(const IssueFilter& issueFilter) override;
    FlatSet<qint64> selectAllTextMessageIds() override;
    FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) override;
    // The user id comes first here, while setReadTimestampsForUnreadTextMessagesInRoom() takes the
    // room id first. Both are qint64, so swapped arguments compile without a warning.
    FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    TextMessageSet selectTextMessagesByTextMessageIds(
        const FlatSet<qint64>& textMessageIds) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& textMessageIdRange) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit) override;
    QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) override;
    TextMessageSet selectLatestTextMessagesInRoom(
        qint64 roomId, qint64 greaterThanTextMessageId, int maxTextMessagesLimit) override;
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
        qint64 boundaryTextMessageId, int maxTextMessagesLimit) override;
    // Takes the same parameters in the same order as selectPreviousTextMessagesInRoom(). The three
    // ids share one type, so only their position tells room, parent and boundary apart.
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
        qint64 boundaryTextMessageId, int maxTextMessagesLimit) override;
    TextMessageSet selectTextMessagesInRoomFromTextMessageId(
        qint64 roomId, qint64 minTextMessageId, int maxTextMessagesLimit) override;
    FlatSet<qint64> selectTextMessageIdsByRoomIdAndParentTextMessageId(
        qint64 roomId, qint64 parentTextMessageId) override;
    // Read the result with value(), which gives 0 for a parent that has no entry; operator[] on a
    // non-const map would insert one.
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

private:
    // Not owned: the class declares no destructor and never deletes it, so the needs must outlive
    // this object.
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
