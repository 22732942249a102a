#include "storage/src/impl/TextMessageDaoImpl.h"

#include "foundation/prime/src/TimeRange.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityType.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// The partial indexes of the constructor name these numbers.
static_assert(TextMessageType::Issue == 256 && TextMessageType::Meeting == 512);

#include <algorithm>
#include <utility>

namespace storage_impl {

namespace {

FlatSet<qint64> idSetFromFirstColumn(SQLiteStatementWrapper* wrapper)
{
    FlatSet<qint64> ids;
    while (wrapper->nextRow()) {
        ids.insert(wrapper->nextInt64());
    }
    return ids;
}

// Rows of id and last-modified time that arrive in ascending id order.
EntityIdToLastModifiedMap idToLastModifiedMapInAscendingOrder(SQLiteStatementWrapper* wrapper)
{
    EntityIdToLastModifiedMap map;
    while (wrapper->nextRow()) {
        const qint64 id = wrapper->nextInt64();
        const qint64 lastModifiedUtcMillis = wrapper->nextInt64();
        map.insert(map.constEnd(), id, lastModifiedUtcMillis);
    }
    return map;
}

TextMessage firstTextMessage(SQLiteStatementWrapper* wrapper)
{
    if (wrapper->nextRow()) {
        return TextMessageDaoImpl::fromRow(wrapper);
    }
    return TextMessage();
}

// Rows that arrive newest first, handed back oldest first as every set is.
TextMessageSet textMessagesReadInDescendingOrder(SQLiteStatementWrapper* wrapper)
{
    QList<TextMessage> textMessages;
    while (wrapper->nextRow()) {
        textMessages.append(TextMessageDaoImpl::fromRow(wrapper));
    }
    std::reverse(textMessages.begin(), textMessages.end());
    return TextMessageSet(textMessages);
}

TextMessageSet textMessagesReadInAscendingOrder(SQLiteStatementWrapper* wrapper)
{
    TextMessageSet textMessages;
    while (wrapper->nextRow()) {
        textMessages.insert(TextMessageDaoImpl::fromRow(wrapper));
    }
    return textMessages;
}

void bindAllColumnsButId(SQLiteStatementWrapper* wrapper, const TextMessage& textMessage)
{
    wrapper->bind(textMessage.userId());
    wrapper->bind(textMessage.roomId());
    wrapper->bind(textMessage.parentTextMessageId());
    wrapper->bind(qint32(textMessage.textMessageType().value()));
    wrapper->bind(qint32(textMessage.textMarkupType().value()));
    // As a blob, so that an empty text is stored as zero bytes, never as NULL.
    wrapper->bind(textMessage.text().toUtf8());
    wrapper->bind(textMessage.properties().toByteArray());
    wrapper->bind(textMessage.createdUtcMillis());
    wrapper->bind(textMessage.lastModifiedUtcMillis());
}

} // namespace

TextMessageDaoImpl::TextMessageDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID "
        "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, "
        "TEXT_MESSAGE_TYPE INTEGER NOT NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT "
        "TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS "
        "INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) "
        "REFERENCES ROOM (ROOM_ID))"));
    m_needs->createIndexesIfNotExists(
        QStringLiteral("TEXT_MESSAGE"), { QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID") });
    // The table grows with history, so every per-room query needs an index that leads it to
    // its rows and, where it pages, hands them over in id order (the row id is the last key of
    // every index):
    // - one thread of a room (paging a discussion, the top-level range of a time span). The
    //   parent comes first so that "PARENT_TEXT_MESSAGE_ID < 1" cannot use it and the newest
    //   top-level message keeps walking the room index newest first instead of sorting every
    //   top-level message of the room;
    // - an author in a room (the author's last message, the author's ids, the room's authors,
    //   the last one without touching the table);
    // - the issues and the meetings, of all rooms or of some (the issue chart, messages of a
    //   type in rooms).
    m_needs->execSqlQuery(QByteArrayLiteral(
        "CREATE INDEX IF NOT EXISTS IDX_TEXT_MESSAGE_PARENT_TEXT_MESSAGE_ID_ROOM_ID "
        "ON TEXT_MESSAGE(PARENT_TEXT_MESSAGE_ID, ROOM_ID)"));
    m_needs->execSqlQuery(
        QByteArrayLiteral("CREATE INDEX IF NOT EXISTS IDX_TEXT_MESSAGE_ROOM_ID_USER_ID ON "
                          "TEXT_MESSAGE(ROOM_ID, USER_ID)"));
    // - a room's ids with their times in id order (its summary checksums, its pages, its id
    //   ranges), read from the index alone. Through the room index every row of them is one
    //   more table page, read at random: on years of history a user's first checksums over
    //   all rooms took 30 s of such reads, against under a second from this index. On a file
    //   written before, the first start builds it once (about 15 s for 10 million messages).
    m_needs->execSqlQuery(
        QByteArrayLiteral("CREATE INDEX IF NOT EXISTS "
                          "IDX_TEXT_MESSAGE_ROOM_ID_TEXT_MESSAGE_ID_LAST_MODIFIED_UTC_MILLIS "
                          "ON TEXT_MESSAGE(ROOM_ID, TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS)"));
    // Every index a message enters costs a commit one more leaf written twice and synced, and
    // regular messages, the bulk of every pass, are spread over the rooms. The queries of a type
    // name it as a number in their text, so an index of that type's rows alone serves them and
    // a regular message enters none. The index over every row that earlier files have goes.
    m_needs->execSqlQuery(
        QByteArrayLiteral("DROP INDEX IF EXISTS IDX_TEXT_MESSAGE_TEXT_MESSAGE_TYPE_ROOM_ID"));
    m_needs->execSqlQuery(QByteArrayLiteral(
        "CREATE INDEX IF NOT EXISTS IDX_TEXT_MESSAGE_ISSUE_ROOM_ID ON "
        "TEXT_MESSAGE(TEXT_MESSAGE_TYPE, ROOM_ID) WHERE TEXT_MESSAGE_TYPE = 256"));
    m_needs->execSqlQuery(QByteArrayLiteral(
        "CREATE INDEX IF NOT EXISTS IDX_TEXT_MESSAGE_MEETING_ROOM_ID ON "
        "TEXT_MESSAGE(TEXT_MESSAGE_TYPE, ROOM_ID) WHERE TEXT_MESSAGE_TYPE = 512"));
}

TextMessage TextMessageDaoImpl::fromRow(SQLiteStatementWrapper* wrapper)
{
    // One local per column: the columns must be read in order, and the order in which function
    // arguments are evaluated is not defined.
    const qint64 textMessageId = wrapper->nextInt64();
    const qint64 userId = wrapper->nextInt64();
    const qint64 roomId = wrapper->nextInt64();
    const qint64 parentTextMessageId = wrapper->nextInt64();
    const qint32 textMessageType = wrapper->nextInt32();
    const qint32 textMarkupType = wrapper->nextInt32();
    const QString text = wrapper->nextString();
    const QByteArray properties = wrapper->nextByteArray();
    const qint64 createdUtcMillis = wrapper->nextInt64();
    const qint64 lastModifiedUtcMillis = wrapper->nextInt64();
    return TextMessage(textMessageId, userId, roomId, parentTextMessageId,
        TextMessageType::fromInt(textMessageType), TextMarkupType::fromInt(textMarkupType), text,
        TextMessageProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
}

qint64 TextMessageDaoImpl::nextTextMessageId()
{
    return m_needs->idCounter()->nextEntityId(EntityType(EntityType::TextMessage));
}

void TextMessageDaoImpl::insertTextMessage(const TextMessage& textMessage)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "INSERT INTO TEXT_MESSAGE (TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PARENT_TEXT_MESSAGE_ID, "
        "TEXT_MESSAGE_TYPE, TEXT_MARKUP_TYPE, TEXT_MESSAGE_TEXT, PROPERTIES, CREATED_UTC_MILLIS, "
        "LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    wrapper.bind(textMessage.textMessageId());
    bindAllColumnsButId(&wrapper, textMessage);
    wrapper.exec();
}

void TextMessageDaoImpl::updateTextMessage(const TextMessage& textMessage)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "UPDATE TEXT_MESSAGE SET USER_ID = ?, ROOM_ID = ?, PARENT_TEXT_MESSAGE_ID = ?, "
        "TEXT_MESSAGE_TYPE = ?, TEXT_MARKUP_TYPE = ?, TEXT_MESSAGE_TEXT = ?, PROPERTIES = ?, "
        "CREATED_UTC_MILLIS = ?, LAST_MODIFIED_UTC_MILLIS = ? WHERE TEXT_MESSAGE_ID = ?"));
    bindAllColumnsButId(&wrapper, textMessage);
    wrapper.bind(textMessage.textMessageId());
    wrapper.exec();
}

void TextMessageDaoImpl::deleteTextMessageByTextMessageId(qint64 textMessageId)
{
    SQLiteStatementWrapper wrapper(
        m_needs->preparedStatement("DELETE FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?"));
    wrapper.bind(textMessageId);
    wrapper.exec();
}

void TextMessageDaoImpl::deleteTextMessagesByUserId(qint64 userId)
{
    SQLiteStatementWrapper wrapper(
        m_needs->preparedStatement("DELETE FROM TEXT_MESSAGE WHERE USER_ID = ?"));
    wrapper.bind(userId);
    wrapper.exec();
}

void TextMessageDaoImpl::deleteTextMessagesByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper wrapper(
        m_needs->preparedStatement("DELETE FROM TEXT_MESSAGE WHERE ROOM_ID = ?"));
    wrapper.bind(roomId);
    wrapper.exec();
}

void TextMessageDaoImpl::deleteTextMessagesByRoomIdAndTextMessageIdRange(
    qint64 roomId, const EntityIdRange& textMessageIdRange)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement("DELETE FROM TEXT_MESSAGE WHERE "
                                                              "ROOM_ID = ? AND TEXT_MESSAGE_ID "
                                                              ">= ? AND TEXT_MESSAGE_ID <= ?"));
    wrapper.bind(roomId);
    wrapper.bind(textMessageIdRange.minEntityId());
    wrapper.bind(textMessageIdRange.maxEntityId());
    wrapper.exec();
}

TextMessage TextMessageDaoImpl::findTextMessageByTextMessageId(qint64 textMessageId)
{
    SQLiteStatementWrapper wrapper(
        m_needs->preparedStatement("SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?"));
    wrapper.bind(textMessageId);
    return firstTextMessage(&wrapper);
}

TextMessage TextMessageDaoImpl::lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = (SELECT MAX(TEXT_MESSAGE_ID) FROM "
        "TEXT_MESSAGE WHERE USER_ID = ? AND ROOM_ID = ?)"));
    wrapper.bind(userId);
    wrapper.bind(roomId);
    return firstTextMessage(&wrapper);
}

TextMessage TextMessageDaoImpl::lastTopLevelTextMessageInRoom(qint64 roomId)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND "
        "PARENT_TEXT_MESSAGE_ID < 1 ORDER BY TEXT_MESSAGE_ID DESC LIMIT 1"));
    wrapper.bind(roomId);
    return firstTextMessage(&wrapper);
}

TextMessageSet TextMessageDaoImpl::selectTextMessagesByRoomIdsAndTextMessageType(
    const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType)
{
    // An empty set still runs: "()" matches no row.
    const QString sql = QStringLiteral("SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID IN (")
        + DaoImplNeeds::idListText(roomIds) + QStringLiteral(") AND TEXT_MESSAGE_TYPE = ")
        + QString::number(qint16(textMessageType.value()))
        + QStringLiteral(" ORDER BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementWrapper wrapper(sql, m_needs->database());
    return textMessagesReadInAscendingOrder(&wrapper);
}

IssueChart TextMessageDaoImpl::issueChart(const IssueFilter& issueFilter)
{
    // SQL narrows by type and rooms only; the filter judges everything else row by row.
    QString condition = QStringLiteral("WHERE TEXT_MESSAGE_TYPE = ")
        + QString::number(qint16(TextMessageType::Issue));
    if (!issueFilter.roomIds().isEmpty()) {
        condition += QStringLiteral(" AND ROOM_ID IN (")
            + DaoImplNeeds::idListText(issueFilter.roomIds()) + QStringLiteral(") ");
    }
    condition += QLatin1Char(' ');
    const QString sql
        = QStringLiteral("SELECT TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE ")
        + condition + QStringLiteral("ORDER BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementWrapper wrapper(sql, m_needs->database());

    QHash<IssueStatus, FlatSet<qint64>> textMessageIdsByIssueStatus;
    QList<qint64> roomIds;
    QList<qint64> userIds;
    QList<qint64> assigneesUserIds;
    while (wrapper.nextRow()) {
        const qint64 textMessageId = wrapper.nextInt64();
        const qint64 userId = wrapper.nextInt64();
        const qint64 roomId = wrapper.nextInt64();
        const TextMessageProperties properties
            = TextMessageProperties::fromByteArray(wrapper.nextByteArray());
        if (!issueFilter.matches(userId, roomId, properties)) {
            continue;
        }
        textMessageIdsByIssueStatus[properties.issueStatus()].insert(textMessageId);
        roomIds.append(roomId);
        userIds.append(userId);
        assigneesUserIds.append(properties.issueAssignees().list());
    }
    return IssueChart(textMessageIdsByIssueStatus, FlatSet<qint64>(roomIds),
        FlatSet<qint64>(userIds), FlatSet<qint64>(assigneesUserIds));
}

FlatSet<qint64> TextMessageDaoImpl::selectAllTextMessageIds()
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE ORDER BY TEXT_MESSAGE_ID ASC"));
    return idSetFromFirstColumn(&wrapper);
}

FlatSet<qint64> TextMessageDaoImpl::selectTextMessageIdsByUserId(qint64 userId)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE USER_ID = ? ORDER BY TEXT_MESSAGE_ID ASC"));
    wrapper.bind(userId);
    return idSetFromFirstColumn(&wrapper);
}

FlatSet<qint64> TextMessageDaoImpl::selectTextMessageIdsByUserIdAndRoomId(
    qint64 userId, qint64 roomId)
{
    SQLiteStatementWrapper wrapper(
        m_needs->preparedStatement("SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE USER_ID = ? AND "
                                   "ROOM_ID = ? ORDER BY TEXT_MESSAGE_ID ASC"));
    wrapper.bind(userId);
    wrapper.bind(roomId);
    return idSetFromFirstColumn(&wrapper);
}

TextMessageSet TextMessageDaoImpl::selectTextMessagesByTextMessageIds(
    const FlatSet<qint64>& textMessageIds)
{
    // One statement for the whole set, however long; an empty set gives "()", which matches
    // no row.
    const QString sql = QStringLiteral("SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN (")
        + DaoImplNeeds::idListText(textMessageIds)
        + QStringLiteral(") ORDER BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementWrapper wrapper(sql, m_needs->database());
    return textMessagesReadInAscendingOrder(&wrapper);
}

EntityIdToLastModifiedMap TextMessageDaoImpl::textMessageIdToLastModifiedMap(
    qint64 roomId, const EntityIdRange& textMessageIdRange)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND "
        "? <= TEXT_MESSAGE_ID AND TEXT_MESSAGE_ID <= ? ORDER BY TEXT_MESSAGE_ID ASC"));
    wrapper.bind(roomId);
    wrapper.bind(textMessageIdRange.minEntityId());
    wrapper.bind(textMessageIdRange.maxEntityId());
    return idToLastModifiedMapInAscendingOrder(&wrapper);
}

EntityIdToLastModifiedMap TextMessageDaoImpl::textMessageIdToLastModifiedMap(qint64 roomId)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? "
        "ORDER BY TEXT_MESSAGE_ID DESC"));
    wrapper.bind(roomId);
    EntityIdToLastModifiedMap map;
    while (wrapper.nextRow()) {
        const qint64 textMessageId = wrapper.nextInt64();
        const qint64 lastModifiedUtcMillis = wrapper.nextInt64();
        // Newest first, each in front of the others: constant time per row.
        map.insert(map.constBegin(), textMessageId, lastModifiedUtcMillis);
    }
    return map;
}

EntityIdToLastModifiedMap TextMessageDaoImpl::textMessageIdToLastModifiedMapAfter(
    qint64 roomId, qint64 afterId, qint64 limit)
{
    // The room index hands its rows over in id order from the first id above the bound, so a
    // step costs its own rows, not the room's.
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND "
        "TEXT_MESSAGE_ID > ? ORDER BY TEXT_MESSAGE_ID ASC LIMIT ?"));
    wrapper.bind(roomId);
    wrapper.bind(afterId);
    wrapper.bind(limit);
    return idToLastModifiedMapInAscendingOrder(&wrapper);
}

EntityIdToLastModifiedMap TextMessageDaoImpl::textMessageIdToLastModifiedMapFirst(
    qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND "
        "? <= TEXT_MESSAGE_ID AND TEXT_MESSAGE_ID <= ? ORDER BY TEXT_MESSAGE_ID ASC LIMIT ?"));
    wrapper.bind(roomId);
    wrapper.bind(textMessageIdRange.minEntityId());
    wrapper.bind(textMessageIdRange.maxEntityId());
    wrapper.bind(limit);
    return idToLastModifiedMapInAscendingOrder(&wrapper);
}

QByteArray TextMessageDaoImpl::textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage)
{
    return textMessageIdToLastModifiedMap(roomId).paginate(textMessagesPerPage).calculateChecksum();
}

TextMessageSet TextMessageDaoImpl::selectLatestTextMessagesInRoom(
    qint64 roomId, qint64 greaterThanTextMessageId, int maxTextMessagesLimit)
{
    SQLiteStatementWrapper wrapper(
        m_needs->preparedStatement("SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND "
                                   "TEXT_MESSAGE_ID > ? ORDER BY TEXT_MESSAGE_ID DESC LIMIT ?"));
    wrapper.bind(roomId);
    wrapper.bind(greaterThanTextMessageId);
    wrapper.bind(qint32(maxTextMessagesLimit));
    return textMessagesReadInDescendingOrder(&wrapper);
}

TextMessageSet TextMessageDaoImpl::selectPreviousTextMessagesInRoom(qint64 roomId,
    qint64 parentTextMessageId, qint64 boundaryTextMessageId, int maxTextMessagesLimit)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID < ? AND ROOM_ID = ? AND "
        "PARENT_TEXT_MESSAGE_ID = ? ORDER BY TEXT_MESSAGE_ID DESC LIMIT ?"));
    wrapper.bind(boundaryTextMessageId);
    wrapper.bind(roomId);
    wrapper.bind(parentTextMessageId);
    wrapper.bind(qint32(maxTextMessagesLimit));
    return textMessagesReadInDescendingOrder(&wrapper);
}

TextMessageSet TextMessageDaoImpl::selectNextTextMessagesInRoom(qint64 roomId,
    qint64 parentTextMessageId, qint64 boundaryTextMessageId, int maxTextMessagesLimit)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID > ? AND ROOM_ID = ? AND "
        "PARENT_TEXT_MESSAGE_ID = ? ORDER BY TEXT_MESSAGE_ID ASC LIMIT ?"));
    wrapper.bind(boundaryTextMessageId);
    wrapper.bind(roomId);
    wrapper.bind(parentTextMessageId);
    wrapper.bind(qint32(maxTextMessagesLimit));
    return textMessagesReadInAscendingOrder(&wrapper);
}

TextMessageSet TextMessageDaoImpl::selectTextMessagesInRoomFromTextMessageId(
    qint64 roomId, qint64 minTextMessageId, int maxTextMessagesLimit)
{
    SQLiteStatementWrapper wrapper(
        m_needs->preparedStatement("SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND "
                                   "TEXT_MESSAGE_ID >= ? ORDER BY TEXT_MESSAGE_ID ASC LIMIT ?"));
    wrapper.bind(roomId);
    wrapper.bind(minTextMessageId);
    wrapper.bind(qint32(maxTextMessagesLimit));
    return textMessagesReadInAscendingOrder(&wrapper);
}

FlatSet<qint64> TextMessageDaoImpl::selectTextMessageIdsByRoomIdAndParentTextMessageId(
    qint64 roomId, qint64 parentTextMessageId)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE PARENT_TEXT_MESSAGE_ID = ? AND ROOM_ID = ? "
        "ORDER BY TEXT_MESSAGE_ID ASC"));
    wrapper.bind(parentTextMessageId);
    wrapper.bind(roomId);
    return idSetFromFirstColumn(&wrapper);
}

QMap<qint64, qint32> TextMessageDaoImpl::commentCountsByRoomIdAndParentTextMessageIds(
    qint64 roomId, const FlatSet<qint64>& parentTextMessageIds)
{
    QMap<qint64, qint32> counts;
    if (parentTextMessageIds.isEmpty()) {
        return counts;
    }
    // Counted in the parent index alone: the cost is the comments of these messages, whatever
    // the room's history holds.
    const QString sql = QStringLiteral("SELECT PARENT_TEXT_MESSAGE_ID, COUNT(*) FROM TEXT_MESSAGE "
                                       "WHERE PARENT_TEXT_MESSAGE_ID IN (")
        + DaoImplNeeds::idListText(parentTextMessageIds)
        + QStringLiteral(") AND ROOM_ID = ? GROUP BY PARENT_TEXT_MESSAGE_ID");
    SQLiteStatementWrapper wrapper(sql, m_needs->database());
    wrapper.bind(roomId);
    while (wrapper.nextRow()) {
        const qint64 parentTextMessageId = wrapper.nextInt64();
        counts.insert(parentTextMessageId, wrapper.nextInt32());
    }
    return counts;
}

UnreadTextMessagesSummary TextMessageDaoImpl::unreadTextMessagesSummaryByUserId(qint64 userId)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE ROOM_ID IN (SELECT "
        "ROOM_ID FROM USER_TO_ROOM_RELATION WHERE USER_ID = ?) ORDER BY TEXT_MESSAGE_ID ASC"));
    wrapper.bind(userId);
    QMap<qint64, FlatSet<qint64>> roomIdToUnreadTextMessageIds;
    while (wrapper.nextRow()) {
        const qint64 textMessageId = wrapper.nextInt64();
        const qint64 roomId = wrapper.nextInt64();
        if (!TextMessageProperties::extractTextMessageReadTimestamps(wrapper.nextByteArray())
                 .contains(userId)) {
            roomIdToUnreadTextMessageIds[roomId].insert(textMessageId);
        }
    }
    return UnreadTextMessagesSummary(userId, roomIdToUnreadTextMessageIds);
}

void TextMessageDaoImpl::setTextMessageReadTimestampsByTextMessageIds(
    const FlatSet<qint64>& textMessageIds, qint64 userId, qint64 readUtcMillis)
{
    if (textMessageIds.isEmpty()) {
        return;
    }
    // The property bags of all the ids in one read, finished before the first write, so that
    // no cursor walks rows that are being rewritten. Ids without a row give no bag and so no
    // write.
    QList<std::pair<qint64, TextMessageProperties>> bags;
    bags.reserve(textMessageIds.size());
    {
        const QString sql
            = QStringLiteral("SELECT TEXT_MESSAGE_ID, PROPERTIES FROM TEXT_MESSAGE WHERE "
                             "TEXT_MESSAGE_ID IN (")
            + DaoImplNeeds::idListText(textMessageIds)
            + QStringLiteral(") ORDER BY TEXT_MESSAGE_ID ASC");
        SQLiteStatementWrapper select(sql, m_needs->database());
        while (select.nextRow()) {
            const qint64 textMessageId = select.nextInt64();
            bags.append(
                { textMessageId, TextMessageProperties::fromByteArray(select.nextByteArray()) });
        }
    }
    for (auto& [textMessageId, properties] : bags) {
        properties.textMessageReadTimestamps().insert(userId, readUtcMillis);
        SQLiteStatementWrapper update(m_needs->preparedStatement(
            "UPDATE TEXT_MESSAGE SET PROPERTIES = ? WHERE TEXT_MESSAGE_ID = ?"));
        update.bind(properties.toByteArray());
        update.bind(textMessageId);
        update.exec();
    }
}

FlatSet<qint64> TextMessageDaoImpl::setReadTimestampsForUnreadTextMessagesInRoom(
    qint64 roomId, qint64 userId, qint64 readUtcMillis)
{
    FlatSet<qint64> unreadTextMessageIds;
    {
        SQLiteStatementWrapper wrapper(
            m_needs->preparedStatement("SELECT TEXT_MESSAGE_ID, PROPERTIES FROM TEXT_MESSAGE WHERE "
                                       "ROOM_ID = ? ORDER BY TEXT_MESSAGE_ID ASC"));
        wrapper.bind(roomId);
        while (wrapper.nextRow()) {
            const qint64 textMessageId = wrapper.nextInt64();
            if (!TextMessageProperties::extractTextMessageReadTimestamps(wrapper.nextByteArray())
                     .contains(userId)) {
                unreadTextMessageIds.insert(textMessageId);
            }
        }
    }
    setTextMessageReadTimestampsByTextMessageIds(unreadTextMessageIds, userId, readUtcMillis);
    return unreadTextMessageIds;
}

FlatSet<qint64> TextMessageDaoImpl::selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId)
{
    // One seek in the room-and-author index per author, from each author to the next: the cost
    // is the room's authors, not its messages.
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT USER_ID FROM (WITH RECURSIVE AUTHOR(USER_ID) AS (SELECT MIN(USER_ID) FROM "
        "TEXT_MESSAGE WHERE ROOM_ID = ?1 UNION ALL SELECT (SELECT MIN(USER_ID) FROM TEXT_MESSAGE "
        "WHERE ROOM_ID = ?1 AND USER_ID > AUTHOR.USER_ID) FROM AUTHOR WHERE AUTHOR.USER_ID IS NOT "
        "NULL) SELECT USER_ID FROM AUTHOR WHERE USER_ID IS NOT NULL)"));
    wrapper.bind(roomId);
    return idSetFromFirstColumn(&wrapper);
}

DiscussionChart TextMessageDaoImpl::discussionChartByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, PARENT_TEXT_MESSAGE_ID, CREATED_UTC_MILLIS FROM TEXT_MESSAGE "
        "WHERE ROOM_ID = ? ORDER BY TEXT_MESSAGE_ID ASC"));
    wrapper.bind(roomId);
    FlatSet<qint64> topLevelTextMessageIds;
    QMap<qint64, FlatSet<qint64>> topLevelToChildrenMap;
    QMap<qint64, qint64> textMessageIdToCreatedUtcMillisMap;
    while (wrapper.nextRow()) {
        const qint64 textMessageId = wrapper.nextInt64();
        const qint64 parentTextMessageId = wrapper.nextInt64();
        const qint64 createdUtcMillis = wrapper.nextInt64();
        if (TextMessage::isParentTextMessageIdDefined(parentTextMessageId)) {
            // Filed under the parent as stored, also when that parent is gone.
            topLevelToChildrenMap[parentTextMessageId].insert(textMessageId);
        } else {
            topLevelTextMessageIds.insert(textMessageId);
        }
        textMessageIdToCreatedUtcMillisMap.insert(
            textMessageIdToCreatedUtcMillisMap.constEnd(), textMessageId, createdUtcMillis);
    }
    return DiscussionChart(
        roomId, topLevelTextMessageIds, topLevelToChildrenMap, textMessageIdToCreatedUtcMillisMap);
}

qint64 TextMessageDaoImpl::textMessageCount()
{
    SQLiteStatementWrapper wrapper(
        m_needs->preparedStatement("SELECT COUNT (*) FROM TEXT_MESSAGE"));
    if (wrapper.nextRow()) {
        return wrapper.nextInt64();
    }
    return 0;
}

EntityIdRange TextMessageDaoImpl::topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
    qint64 roomId, const TimeRange& createdTimeRange)
{
    qint64 minTextMessageId = 0;
    {
        SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
            "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND PARENT_TEXT_MESSAGE_ID "
            "= 0 AND CREATED_UTC_MILLIS >= ? ORDER BY TEXT_MESSAGE_ID ASC"));
        wrapper.bind(roomId);
        wrapper.bind(createdTimeRange.fromUtcInMillis());
        if (!wrapper.nextRow()) {
            return EntityIdRange();
        }
        minTextMessageId = wrapper.nextInt64();
    }
    SQLiteStatementWrapper wrapper(m_needs->preparedStatement(
        "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND PARENT_TEXT_MESSAGE_ID = 0 "
        "AND CREATED_UTC_MILLIS < ? ORDER BY TEXT_MESSAGE_ID DESC"));
    wrapper.bind(roomId);
    wrapper.bind(createdTimeRange.toUtcInMillis());
    if (!wrapper.nextRow()) {
        return EntityIdRange();
    }
    return EntityIdRange(minTextMessageId, wrapper.nextInt64());
}

} // namespace storage_impl
