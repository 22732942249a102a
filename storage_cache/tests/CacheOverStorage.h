/*
 * Supplies what storage cache tests build on: DAO wrappers that log their calls, and a real
 * database with the cache facade on top. A wrapper method first gives its name to record() and
 * then forwards its arguments to the wrapped DAO, so a call made to fail never reaches the
 * database. TextMessageRecordingStorage hands such a wrapper to whatever asks it for the
 * text-message DAO. CacheOverStorage keeps the database directory and the facade together and
 * creates users and rooms before the rows that refer to them. Its restart() replaces both storage
 * and facade, so pointers taken from them earlier must be fetched again.
 */
#pragma once

#include "foundation/misc/src/DataLayerException.h"
#include "foundation/prime/src/TimeRange.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/RoomDao.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage/tests/ForwardingStorage.h"
#include "storage_cache/src/StorageCache.h"
#include "test_support/src/TempDir.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace storage_cache_test {

/// Notes the name of every call before passing it to the real data-access object, and raises a
/// DataLayerException instead for the operation named by failOn(), as a failing database would.
class CallRecorder
{
public:
    const QStringList& calls() const { return m_calls; }
    // Compares whole names, case included, so an overload logged with a suffix must be asked for
    // with it. A name that no method logs gives 0.
    int count(const QString& operation) const { return m_calls.count(operation); }
    // Forgets the calls only; an operation named by failOn() keeps failing. Calling this after the
    // set-up keeps the set-up's own calls out of later counts.
    void clearCalls() { m_calls.clear(); }
    // Holds one name at a time: a second call replaces the first, and until then each matching
    // call fails, not just the next one.
    void failOn(const QString& operation) { m_failingOperation = operation; }

protected:
    void record(const char* operation)
    {
        const QString name = QString::fromLatin1(operation);
        // Logged before the failure check, so a call that throws still counts. After
        // failOn("insertTextMessage"), one attempt gives a count of 1 although the wrapped DAO was
        // not reached.
        m_calls.append(name);
        if (name == m_failingOperation)
            throw DataLayerException(QStringLiteral("test"), QStringLiteral("injected failure"));
    }

private:
    QStringList m_calls;
    QString m_failingOperation;
};

/// The storage's own text-message DAO behind a CallRecorder, so a test can tell a cache hit (no
/// call) from a miss.
class RecordingTextMessageDao : public TextMessageDao, public CallRecorder
{
public:
    // Keeps the pointer without taking ownership, so the wrapped DAO must outlive this object.
    // Calls that the wrapped DAO makes on itself do not pass through here and are not logged.
    explicit RecordingTextMessageDao(TextMessageDao* dao)
        : m_dao(dao)
    { }

    // The logged string is written by hand and is what count() and failOn() match, so renaming a
    // method means changing its string and the tests that use it.
    qint64 nextTextMessageId() override
    {
        record("nextTextMessageId");
        return m_dao->nextTextMessageId();
    }
    void insertTextMessage(const TextMessage& textMessage) override
    {
        record("insertTextMessage");
        m_dao->insertTextMessage(textMessage);
    }
    void updateTextMessage(const TextMessage& textMessage) override
    {
        record("updateTextMessage");
        m_dao->updateTextMessage(textMessage);
    }
    void deleteTextMessageByTextMessageId(qint64 textMessageId) override
    {
        record("deleteTextMessageByTextMessageId");
        m_dao->deleteTextMessageByTextMessageId(textMessageId);
    }
    // One call makes one entry however many messages it removes: the log tells how often the DAO
    // was asked, not how many rows changed.
    void deleteTextMessagesByUserId(qint64 userId) override
    {
        record("deleteTextMessagesByUserId");
        m_dao->deleteTextMessagesByUserId(userId);
    }
    void deleteTextMessagesByRoomId(qint64 roomId) override
    {
        record("deleteTextMessagesByRoomId");
        m_dao->deleteTextMessagesByRoomId(roomId);
    }
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(
        qint64 roomId, const EntityIdRange& textMessageIdRange) override
    {
        record("deleteTextMessagesByRoomIdAndTextMessageIdRange");
        m_dao->deleteTextMessagesByRoomIdAndTextMessageIdRange(roomId, textMessageIdRange);
    }
    // The entry is made whatever the lookup yields, so a cache that asks again for an id without a
    // message shows up as a second entry.
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) override
    {
        record("findTextMessageByTextMessageId");
        return m_dao->findTextMessageByTextMessageId(textMessageId);
    }
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        record("lastTextMessageByUserIdAndRoomId");
        return m_dao->lastTextMessageByUserIdAndRoomId(userId, roomId);
    }
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) override
    {
        record("lastTopLevelTextMessageInRoom");
        return m_dao->lastTopLevelTextMessageInRoom(roomId);
    }
    TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(
        const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType) override
    {
        record("selectTextMessagesByRoomIdsAndTextMessageType");
        return m_dao->selectTextMessagesByRoomIdsAndTextMessageType(roomIds, textMessageType);
    }
    IssueChart issueChart(const IssueFilter& issueFilter) override
    {
        record("issueChart");
        return m_dao->issueChart(issueFilter);
    }
    FlatSet<qint64> selectAllTextMessageIds() override
    {
        record("selectAllTextMessageIds");
        return m_dao->selectAllTextMessageIds();
    }
    FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) override
    {
        record("selectTextMessageIdsByUserId");
        return m_dao->selectTextMessageIdsByUserId(userId);
    }
    FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        record("selectTextMessageIdsByUserIdAndRoomId");
        return m_dao->selectTextMessageIdsByUserIdAndRoomId(userId, roomId);
    }
    // The requested ids are not logged. A cache that holds two of three ids and queries for the
    // third makes the same single entry as one that queries for all three.
    TextMessageSet selectTextMessagesByTextMessageIds(
        const FlatSet<qint64>& textMessageIds) override
    {
        record("selectTextMessagesByTextMessageIds");
        return m_dao->selectTextMessagesByTextMessageIds(textMessageIds);
    }
    // The suffix in the logged name tells this overload from the one that takes only a room id.
    // failOn("textMessageIdToLastModifiedMap(range)") fails this one and leaves the other working.
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& textMessageIdRange) override
    {
        record("textMessageIdToLastModifiedMap(range)");
        return m_dao->textMessageIdToLastModifiedMap(roomId, textMessageIdRange);
    }
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) override
    {
        record("textMessageIdToLastModifiedMap");
        return m_dao->textMessageIdToLastModifiedMap(roomId);
    }
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit) override
    {
        record("textMessageIdToLastModifiedMapAfter");
        return m_dao->textMessageIdToLastModifiedMapAfter(roomId, afterId, limit);
    }
    QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) override
    {
        record("textMessageSummaryChecksum");
        return m_dao->textMessageSummaryChecksum(roomId, textMessagesPerPage);
    }
    TextMessageSet selectLatestTextMessagesInRoom(
        qint64 roomId, qint64 greaterThanTextMessageId, int maxTextMessagesLimit) override
    {
        record("selectLatestTextMessagesInRoom");
        return m_dao->selectLatestTextMessagesInRoom(
            roomId, greaterThanTextMessageId, maxTextMessagesLimit);
    }
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
        qint64 boundaryTextMessageId, int maxTextMessagesLimit) override
    {
        record("selectPreviousTextMessagesInRoom");
        return m_dao->selectPreviousTextMessagesInRoom(
            roomId, parentTextMessageId, boundaryTextMessageId, maxTextMessagesLimit);
    }
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
        qint64 boundaryTextMessageId, int maxTextMessagesLimit) override
    {
        record("selectNextTextMessagesInRoom");
        return m_dao->selectNextTextMessagesInRoom(
            roomId, parentTextMessageId, boundaryTextMessageId, maxTextMessagesLimit);
    }
    TextMessageSet selectTextMessagesInRoomFromTextMessageId(
        qint64 roomId, qint64 minTextMessageId, int maxTextMessagesLimit) override
    {
        record("selectTextMessagesInRoomFromTextMessageId");
        return m_dao->selectTextMessagesInRoomFromTextMessageId(
            roomId, minTextMessageId, maxTextMessagesLimit);
    }
    FlatSet<qint64> selectTextMessageIdsByRoomIdAndParentTextMessageId(
        qint64 roomId, qint64 parentTextMessageId) override
    {
        record("selectTextMessageIdsByRoomIdAndParentTextMessageId");
        return m_dao->selectTextMessageIdsByRoomIdAndParentTextMessageId(
            roomId, parentTextMessageId);
    }
    QMap<qint64, qint32> commentCountsByRoomIdAndParentTextMessageIds(
        qint64 roomId, const FlatSet<qint64>& parentTextMessageIds) override
    {
        record("commentCountsByRoomIdAndParentTextMessageIds");
        return m_dao->commentCountsByRoomIdAndParentTextMessageIds(roomId, parentTextMessageIds);
    }
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) override
    {
        record("unreadTextMessagesSummaryByUserId");
        return m_dao->unreadTextMessagesSummaryByUserId(userId);
    }
    void setTextMessageReadTimestampsByTextMessageIds(
        const FlatSet<qint64>& textMessageIds, qint64 userId, qint64 readUtcMillis) override
    {
        record("setTextMessageReadTimestampsByTextMessageIds");
        m_dao->setTextMessageReadTimestampsByTextMessageIds(textMessageIds, userId, readUtcMillis);
    }
    FlatSet<qint64> setReadTimestampsForUnreadTextMessagesInRoom(
        qint64 roomId, qint64 userId, qint64 readUtcMillis) override
    {
        record("setReadTimestampsForUnreadTextMessagesInRoom");
        return m_dao->setReadTimestampsForUnreadTextMessagesInRoom(roomId, userId, readUtcMillis);
    }
    FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) override
    {
        record("selectUserIdsWhoCreatedTextMessagesInRoom");
        return m_dao->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
    }
    DiscussionChart discussionChartByRoomId(qint64 roomId) override
    {
        record("discussionChartByRoomId");
        return m_dao->discussionChartByRoomId(roomId);
    }
    qint64 textMessageCount() override
    {
        record("textMessageCount");
        return m_dao->textMessageCount();
    }
    EntityIdRange topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
        qint64 roomId, const TimeRange& createdTimeRange) override
    {
        record("topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange");
        return m_dao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
            roomId, createdTimeRange);
    }

private:
    TextMessageDao* m_dao;
};

/// The storage's own attachment DAO behind a CallRecorder.
class RecordingAttachmentDao : public AttachmentDao, public CallRecorder
{
public:
    // The DAO passed in is not owned here either and must stay alive. No storage class in this
    // header hands out this wrapper, so a test constructs it itself and passes it where an
    // AttachmentDao is taken.
    explicit RecordingAttachmentDao(AttachmentDao* dao)
        : m_dao(dao)
    { }

    qint64 nextAttachmentId() override
    {
        record("nextAttachmentId");
        return m_dao->nextAttachmentId();
    }
    void insertAttachment(const Attachment& attachment) override
    {
        record("insertAttachment");
        m_dao->insertAttachment(attachment);
    }
    void updateAttachment(const Attachment& attachment) override
    {
        record("updateAttachment");
        m_dao->updateAttachment(attachment);
    }
    void deleteAttachmentByAttachmentId(qint64 attachmentId) override
    {
        record("deleteAttachmentByAttachmentId");
        m_dao->deleteAttachmentByAttachmentId(attachmentId);
    }
    void deleteAttachmentsByRoomId(qint64 roomId) override
    {
        record("deleteAttachmentsByRoomId");
        m_dao->deleteAttachmentsByRoomId(roomId);
    }
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) override
    {
        record("findAttachmentByAttachmentId");
        return m_dao->findAttachmentByAttachmentId(attachmentId);
    }
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) override
    {
        record("selectAttachmentsByTextMessageId");
        return m_dao->selectAttachmentsByTextMessageId(textMessageId);
    }
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64>& attachmentIds) override
    {
        record("selectAttachmentsByAttachmentIds");
        return m_dao->selectAttachmentsByAttachmentIds(attachmentIds);
    }
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) override
    {
        record("attachmentIdToLastModifiedMap");
        return m_dao->attachmentIdToLastModifiedMap(roomId);
    }
    // Has the suffix for the same reason as its text-message counterpart: counts of the two
    // overloads stay apart.
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& range) override
    {
        record("attachmentIdToLastModifiedMap(range)");
        return m_dao->attachmentIdToLastModifiedMap(roomId, range);
    }
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit) override
    {
        record("attachmentIdToLastModifiedMapAfter");
        return m_dao->attachmentIdToLastModifiedMapAfter(roomId, afterId, limit);
    }
    FlatSet<qint64> attachmentIdsByUserId(qint64 userId) override
    {
        record("attachmentIdsByUserId");
        return m_dao->attachmentIdsByUserId(userId);
    }
    // Deletions by message, by user and by room have separate names, so a test can make one of
    // them fail and let the others through.
    void deleteAttachmentsByTextMessageId(qint64 textMessageId) override
    {
        record("deleteAttachmentsByTextMessageId");
        m_dao->deleteAttachmentsByTextMessageId(textMessageId);
    }
    void deleteAttachmentsByUserId(qint64 userId) override
    {
        record("deleteAttachmentsByUserId");
        m_dao->deleteAttachmentsByUserId(userId);
    }
    QByteArray attachmentSummaryChecksum(qint64 roomId, int pageSize) override
    {
        record("attachmentSummaryChecksum");
        return m_dao->attachmentSummaryChecksum(roomId, pageSize);
    }
    qint64 attachmentCount() override
    {
        record("attachmentCount");
        return m_dao->attachmentCount();
    }

private:
    AttachmentDao* m_dao;
};

/// A real storage whose text-message DAO notes every call, for a facade to be built over: the
/// test then counts the queries that the facade's caches let through to the database.
class TextMessageRecordingStorage : public storage_test::ForwardingStorage
{
public:
    // The base class is initialised before the members, which is why forwarded() can already be
    // asked for the real DAO here. Destruction runs in reverse, so the wrapper goes before the
    // base does.
    explicit TextMessageRecordingStorage(const QString& databaseFilePathName)
        : ForwardingStorage(new StorageImpl(databaseFilePathName, nullptr))
        , m_textMessageDao(forwarded()->textMessageDao())
    { }

    // The same object that textMessageDao() returns, but typed so that calls(), count() and
    // failOn() can be reached. A test reads or breaks here what a facade does through that DAO.
    RecordingTextMessageDao* recorder() { return &m_textMessageDao; }

    TextMessageDao* textMessageDao() const override
    {
        // Inside a const method the member is const, while callers need a pointer through which
        // record() can append to the log. Writing through the cast is defined only if the storage
        // object itself was not created const.
        return const_cast<RecordingTextMessageDao*>(&m_textMessageDao);
    }

private:
    RecordingTextMessageDao m_textMessageDao;
};

/// A real storage on a fresh database file under the real storage cache facade. Users, rooms and
/// memberships are written through the facade, as the engine would, so that its caches see
/// them; users and rooms come into being on first mention, so that the foreign keys of messages
/// and attachments hold.
class CacheOverStorage
{
public:
    // Depends on the declaration order of the members: m_dir gives the path, m_storage is created
    // on it, and m_facade is built over m_storage. The raw storage pointer is handed to
    // createImpl(), and nothing in this class deletes it.
    explicit CacheOverStorage(const StorageCacheBounds& bounds = {})
        : m_storage(new StorageImpl(m_dir.filePath(QStringLiteral("cache.db")), nullptr))
        , m_facade(StorageCache::createImpl(m_storage, nullptr, bounds))
    { }

    /// Shuts the facade down, which saves its snapshot, and starts a new one on the same file.
    void restart(const StorageCacheBounds& bounds = {})
    {
        // The old facade has to go first, so that its snapshot is written before a second storage
        // is created on the same file. The directory stays, and with it the rows, which is why
        // m_userIds and m_roomIds are not cleared.
        m_facade.reset();
        m_storage = new StorageImpl(m_dir.filePath(QStringLiteral("cache.db")), nullptr);
        // The bounds given to the constructor are not remembered: restart() without an argument
        // uses the default ones, even if the first facade had others.
        m_facade.reset(StorageCache::createImpl(m_storage, nullptr, bounds));
    }

    /// The storage's own objects, which the caches under test are built over and compared with.
    StorageImpl* storage() const { return m_storage; }
    // Owned by this object and destroyed by restart(), so callers must neither delete it nor keep
    // it across a restart.
    StorageCache* facade() const { return m_facade.get(); }

    void ensureUser(qint64 userId)
    {
        // The set remembers what this helper has written, not what the table holds. A user deleted
        // through the facade stays in it, so a later call with that id does not bring the user
        // back.
        if (m_userIds.contains(userId))
            return;
        m_userIds.insert(userId);
        m_facade->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
            QString(), UserStatus::Active, false, UserProperties(), 1, 1));
    }

    void ensureRoom(qint64 roomId)
    {
        // Skipping a known id also keeps changes a test has made to the room since, which writing
        // the default row again would replace.
        if (m_roomIds.contains(roomId))
            return;
        m_roomIds.insert(roomId);
        m_facade->roomDao()->insertOrReplaceRoom(Room(roomId, RoomType::Public,
            QStringLiteral("room%1").arg(roomId), RoomProperties(), 1, 1));
    }

    void addMember(qint64 userId, qint64 roomId)
    {
        // The relation refers to both rows, so they must exist before it is written. On a fresh
        // object addMember(5, 9) writes user 5, room 9 and the relation; addMember(6, 9) after it
        // writes just user 6 and a relation.
        ensureUser(userId);
        ensureRoom(roomId);
        m_facade->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
            UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
    }

    /// A plain message created at id * 1000 and modified a millisecond later, read by the given
    /// users.
    static TextMessage message(qint64 textMessageId, qint64 userId, qint64 roomId,
        qint64 parentTextMessageId = 0, const QList<qint64>& readerIds = {},
        TextMessageType textMessageType = TextMessageType::Regular)
    {
        TextMessageProperties properties;
        // Message 12 is created at 12000, modified at 12001 and read by each listed user at 12007.
        // The readers only become entries in the properties; no user rows are made for them, nor
        // is the message stored.
        for (const qint64 readerId : readerIds)
            properties.textMessageReadTimestamps().insert(readerId, textMessageId * 1000 + 7);
        return TextMessage(textMessageId, userId, roomId, parentTextMessageId, textMessageType,
            TextMarkupType::TextPlain, QStringLiteral("text %1").arg(textMessageId), properties,
            textMessageId * 1000, textMessageId * 1000 + 1);
    }

    // Works on a copy, so the argument is unchanged and the ids, creation time and readers carry
    // over. The time goes into the text too: with 13000 the text becomes "edited 13000", so edits
    // at different times also differ in content.
    static TextMessage modified(const TextMessage& textMessage, qint64 lastModifiedUtcMillis)
    {
        TextMessage result = textMessage;
        result.setText(QStringLiteral("edited %1").arg(lastModifiedUtcMillis));
        result.setLastModifiedUtcMillis(lastModifiedUtcMillis);
        return result;
    }

    /// Its message must exist first.
    static Attachment attachment(
        qint64 attachmentId, qint64 textMessageId, qint64 roomId, qint64 lastModifiedUtcMillis = -1)
    {
        // Attachment 3 is named file3.txt and gets the times 3000 and, by default, 3001. A given
        // modification time from 0 upwards is kept, 0 included; a negative one selects the
        // default. The 20 filler bytes repeat the low byte of the id, so attachments 1 and 257
        // have equal bytes.
        return Attachment(attachmentId, textMessageId, roomId, AttachmentState::Initial,
            QStringLiteral("file%1.txt").arg(attachmentId), attachmentId * 10,
            QByteArray(20, char(attachmentId)), AttachmentProperties(), attachmentId * 1000,
            lastModifiedUtcMillis >= 0 ? lastModifiedUtcMillis : attachmentId * 1000 + 1);
    }

    /// Writes the row behind every cache's back, with the storage's own object.
    void storeDirectly(const TextMessage& textMessage)
    {
        // The author and the room still go through the facade; only the message itself bypasses
        // it. A parent message is not created here, so a reply needs its parent stored beforehand.
        ensureUser(textMessage.userId());
        ensureRoom(textMessage.roomId());
        m_storage->textMessageDao()->insertTextMessage(textMessage);
    }

private:
    // Declared first so that it is destroyed last, after the facade that works on the database
    // file inside it.
    test_support::TempDir m_dir;
    StorageImpl* m_storage;
    std::unique_ptr<StorageCache> m_facade;
    QSet<qint64> m_userIds;
    QSet<qint64> m_roomIds;
};

} // namespace storage_cache_test
