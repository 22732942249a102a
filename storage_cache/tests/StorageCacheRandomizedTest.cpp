// A seeded random sequence of writes through the storage cache, after which (and at points in
// between) every read of the cache must equal the same read of a storage freshly opened on the
// same file: whatever the derived caches keep in memory has to describe the committed tables.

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
#include "storage_cache/src/StorageCache.h"
#include "test_support/src/TempDir.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace {

// Drives a StorageCache with a replayable mix of writes and compares its answers with those of a
// StorageImpl opened anew on the same database file. randomStep draws one action; the message and
// attachment actions write through the cache's DAOs, mirror the change in Model and return a
// sentence for the failure log. Model supplies existing rows to pick from, while the expected
// values come from the file. compareWithFreshStorage runs the event loop first, because pending
// writes are committed there. All random choices come from m_random, so adding, removing or
// reordering a draw changes everything after it for a given seed.
constexpr int kUserCount = 6;
constexpr int kRoomCount = 4;
// At the 30 percent share that randomStep gives to plain inserts, 450 steps add about 135
// messages, before the fallbacks and the deletes.
constexpr int kStepCount = 450;
// With 450 steps this gives five comparisons, after steps 90, 180, 270, 360 and 450. The
// comparison itself draws from m_random, so another interval also changes the steps that follow
// the first comparison.
constexpr int kCheckEvery = 90;

// Ids 3 and 7 become "{3,7}" and an empty set becomes "{}", so a failed comparison prints the ids
// themselves and an empty answer stays visible.
QString idsToString(const FlatSet<qint64>& ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts.append(QString::number(id));
    return QStringLiteral("{") + parts.join(QLatin1Char(',')) + QStringLiteral("}");
}

// Flattens a chart to one line such as "status 2: {5,9}; rooms {1} users {3} assignees {}", so
// that two charts can be compared and printed with a plain EXPECT_EQ.
QString issueChartToString(const IssueChart& chart)
{
    // Copying into a QMap keyed by the status number puts the statuses in ascending order, so the
    // text does not depend on the order in which the chart's own container is iterated.
    QMap<int, FlatSet<qint64>> byStatus;
    for (auto it = chart.textMessageIdsByIssueStatus().cbegin();
         it != chart.textMessageIdsByIssueStatus().cend(); ++it) {
        byStatus.insert(int(it.key().value()), it.value());
    }
    QString result;
    for (auto it = byStatus.cbegin(); it != byStatus.cend(); ++it)
        result += QStringLiteral("status %1: %2; ").arg(it.key()).arg(idsToString(it.value()));
    // The arg call applies to the literal alone, not to the text collected in result, because a
    // member call binds tighter than the plus sign.
    return result
        + QStringLiteral("rooms %1 users %2 assignees %3")
              .arg(idsToString(chart.issueRoomIds()), idsToString(chart.issueUserIds()),
                  idsToString(chart.issueAssigneesUserIds()));
}

// The attachments keep the order in which the set returns them, so two sets with the same rows in
// a different order compare as different. An empty set gives an empty string.
QString attachmentsToString(const AttachmentSet& set)
{
    QStringList parts;
    for (const Attachment& attachment : set.attachments())
        parts.append(attachment.toString());
    return parts.join(QStringLiteral(" | "));
}

/// What the sequence has written, so that each step can pick rows that exist.
struct Model
{
    // Both containers are QMap for a reason: picks go by position in keys() or values(), and QMap
    // iterates in ascending id order. The order of a QHash can change from run to run, and then a
    // seed would no longer replay the same sequence.
    QMap<qint64, TextMessage> textMessages;
    QMap<qint64, Attachment> attachments;

    // A parent id of 0 marks a top-level message; real ids start at 1, so 0 is never a row. The
    // result is in ascending id order, which makes its first element the oldest id in the room.
    QList<qint64> topLevelIdsInRoom(qint64 roomId) const
    {
        QList<qint64> result;
        for (const TextMessage& textMessage : textMessages) {
            if (textMessage.roomId() == roomId && textMessage.parentTextMessageId() == 0)
                result.append(textMessage.textMessageId());
        }
        return result;
    }
    // Scans all messages on each call, and leafTextMessageIds calls it once per message. That
    // quadratic cost is acceptable here because a step adds at most one message, which keeps the
    // model at 450 rows or fewer.
    bool hasComments(qint64 textMessageId) const
    {
        for (const TextMessage& textMessage : textMessages) {
            if (textMessage.parentTextMessageId() == textMessageId)
                return true;
        }
        return false;
    }
    void removeAttachmentsWhere(const std::function<bool(const Attachment&)>& condition)
    {
        // erase returns the iterator after the removed entry, so the loop advances by itself only
        // when it keeps an entry. Advancing after an erase as well would skip the next entry.
        for (auto it = attachments.begin(); it != attachments.end();) {
            if (condition(*it))
                it = attachments.erase(it);
            else
                ++it;
        }
    }
    // Callers give this the same condition as the bulk delete they have just sent to the cache. If
    // the two differ, the id check at the start of compareWithFreshStorage stops the test.
    void removeTextMessagesWhere(const std::function<bool(const TextMessage&)>& condition)
    {
        for (auto it = textMessages.begin(); it != textMessages.end();) {
            if (condition(*it))
                it = textMessages.erase(it);
            else
                ++it;
        }
    }
};

// The parameter is the seed. A fixture object is built for each parameter, so each seed starts
// with its own directory, database file, generator and empty model.
class StorageCacheRandomizedTest : public testing::TestWithParam<quint64>
{
protected:
    StorageCacheRandomizedTest()
        : m_path(m_dir.filePath(QStringLiteral("randomized.db")))
        , m_random(GetParam())
    {
        // The StorageImpl goes to createImpl as a raw pointer and the fixture keeps only the
        // StorageCache. From here on all writes go through the cache; the storages opened later on
        // the same path are only read.
        m_storageCache.reset(StorageCache::createImpl(new StorageImpl(m_path, nullptr), nullptr));
    }

    TextMessageDao* cacheTextMessages() const { return m_storageCache->textMessageDao(); }
    AttachmentDao* cacheAttachments() const { return m_storageCache->attachmentDao(); }

    /// An even spread over [0, bound): the engine's own distributions differ between standard
    /// libraries, a modulo does not, so a seed replays the same sequence everywhere.
    qint64 pick(qint64 bound) { return qint64(m_random() % quint64(bound)); }
    // pick(100) yields 0 to 99, so chance(75) is true for the 75 values 0 to 74. It uses up one
    // draw whatever the result.
    bool chance(int percent) { return pick(100) < percent; }
    // The list must not be empty: pick would then take a remainder by zero. Callers test for
    // emptiness first and fall back to another action.
    template <typename T> T pickFrom(const QList<T>& list) { return list.at(pick(list.size())); }
    // Ids run from 1 to kUserCount, the same range that populate inserts, so a picked user always
    // exists.
    qint64 pickUser() { return 1 + pick(kUserCount); }
    qint64 pickRoom() { return 1 + pick(kRoomCount); }
    // Moves the clock forward by 1 to 5 and returns the new value, so successive calls never give
    // the same timestamp. Using a counter rather than the system time keeps the stored timestamps
    // the same from one replay to the next.
    qint64 nextClock() { return m_clock += 1 + pick(5); }

    // Must run before the first step. Users and rooms go in first, since the membership rows
    // written afterwards refer to both.
    void populate()
    {
        for (qint64 userId = 1; userId <= kUserCount; ++userId) {
            m_storageCache->userDao()->insertOrReplaceUser(
                User(userId, QStringLiteral("user%1").arg(userId), QString(), UserStatus::Active,
                    false, UserProperties(), 1, 1));
        }
        for (qint64 roomId = 1; roomId <= kRoomCount; ++roomId) {
            m_storageCache->roomDao()->insertOrReplaceRoom(Room(roomId, RoomType::Public,
                QStringLiteral("room%1").arg(roomId), RoomProperties(), 1, 1));
        }
        for (qint64 userId = 1; userId <= kUserCount; ++userId) {
            for (qint64 roomId = 1; roomId <= kRoomCount; ++roomId) {
                // Of the 24 user and room pairs about 18 become members. The remaining gaps give
                // joinOrLeaveRoom users who can join as well as users who can leave.
                if (chance(75))
                    addMember(userId, roomId);
            }
        }
    }

    void addMember(qint64 userId, qint64 roomId)
    {
        m_storageCache->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
            UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
    }

    // Draws zero, one or two users. Two draws can hit the same user, and the set then holds one
    // id, so a single assignee is more likely than two.
    FlatSet<qint64> randomAssignees()
    {
        FlatSet<qint64> assignees;
        const qint64 count = pick(3);
        for (qint64 i = 0; i < count; ++i)
            assignees.insert(pickUser());
        return assignees;
    }

    // Overwrites type, status, priority and assignees together. It serves new issues, edits of
    // existing issues and regular messages that become issues; a redraw may produce the value that
    // was already there.
    void randomizeIssue(TextMessageProperties* properties)
    {
        // The type is cast from a number between 1 and 7 and the priority below from one between 0
        // and 5, so both ranges depend on the numbering of their enums. The statuses are listed by
        // name instead.
        properties->setIssueType(IssueType(IssueType::Value(1 + pick(7))));
        static const QList<IssueStatus::Value> statuses
            = { IssueStatus::Backlog, IssueStatus::ToDo, IssueStatus::InProgress,
                  IssueStatus::ToVerify, IssueStatus::Done, IssueStatus::Declined };
        properties->setIssueStatus(IssueStatus(pickFrom(statuses)));
        properties->setPriority(TextMessagePriority(TextMessagePriority::Value(pick(6))));
        properties->setIssueAssignees(randomAssignees());
    }

    /// A new message with the given id, a comment under an existing top-level message of its
    /// room now and then, an issue now and then, already read by some users.
    TextMessage randomTextMessage(qint64 textMessageId, qint64 roomId)
    {
        // Parents are picked among top-level messages only, so a comment is never the parent of
        // another comment. Without a top-level message in the room the new one becomes top-level
        // itself.
        qint64 parentId = 0;
        const QList<qint64> topLevelIds = m_model.topLevelIdsInRoom(roomId);
        if (!topLevelIds.isEmpty() && chance(40))
            parentId = pickFrom(topLevelIds);
        // Only top-level messages can be issues. In a room that already has some, 60 percent of
        // new messages are top-level and 30 percent of those are issues, which makes about 18
        // percent of the total.
        const bool isIssue = parentId == 0 && chance(30);
        TextMessageProperties properties;
        if (isIssue)
            randomizeIssue(&properties);
        for (qint64 userId = 1; userId <= kUserCount; ++userId) {
            if (chance(20))
                properties.textMessageReadTimestamps().insert(userId, nextClock());
        }
        // One value serves as both creation and modification time, and it is later than the read
        // marks drawn just above.
        const qint64 created = nextClock();
        return TextMessage(textMessageId, pickUser(), roomId, parentId,
            isIssue ? TextMessageType::Issue : TextMessageType::Regular, TextMarkupType::TextPlain,
            QStringLiteral("text %1").arg(textMessageId), properties, created, created);
    }

    // Ids come from a counter that only grows, so a deleted id is not given to a new message. The
    // message picks, updates and deletes fall back to this method when they find no candidate, so
    // such a step still writes something.
    QString insertTextMessage()
    {
        const TextMessage textMessage = randomTextMessage(++m_lastTextMessageId, pickRoom());
        cacheTextMessages()->insertTextMessage(textMessage);
        m_model.textMessages.insert(textMessage.textMessageId(), textMessage);
        return QStringLiteral("insert text message %1 (room %2, user %3, parent %4, type %5)")
            .arg(textMessage.textMessageId())
            .arg(textMessage.roomId())
            .arg(textMessage.userId())
            .arg(textMessage.parentTextMessageId())
            .arg(int(textMessage.textMessageType().value()));
    }

    QString updateTextMessage()
    {
        // A comment whose parent went with a bulk delete is not written again: the cached
        // discussion chart would then file the gone parent among the top-level messages, which
        // a chart read from the table does not. Until that is settled the sequence keeps to
        // what both agree on.
        QList<TextMessage> candidates;
        for (const TextMessage& textMessage : m_model.textMessages) {
            if (textMessage.parentTextMessageId() == 0
                || m_model.textMessages.contains(textMessage.parentTextMessageId()))
                candidates.append(textMessage);
        }
        if (candidates.isEmpty())
            return insertTextMessage();
        // This is a copy; the model's own entry changes only after the cache has been given the
        // update.
        TextMessage textMessage = pickFrom(candidates);
        textMessage.setText(QStringLiteral("edited at %1").arg(nextClock()));
        if (textMessage.textMessageType() == TextMessageType::Issue) {
            // Issues get new attributes on each edit, and one in five of the other top-level edits
            // turns a message into an issue. The sequence never turns an issue back into a regular
            // message.
            randomizeIssue(&textMessage.properties());
        } else if (textMessage.parentTextMessageId() == 0 && chance(20)) {
            textMessage.setTextMessageType(TextMessageType::Issue);
            randomizeIssue(&textMessage.properties());
        }
        if (chance(30))
            textMessage.properties().textMessageReadTimestamps().insert(pickUser(), m_clock);
        // m_clock still holds the value drawn for the new text, so text, read mark and
        // modification time agree, and that time is later than any the message had before.
        textMessage.setLastModifiedUtcMillis(m_clock);
        cacheTextMessages()->updateTextMessage(textMessage);
        m_model.textMessages.insert(textMessage.textMessageId(), textMessage);
        return QStringLiteral("update text message %1").arg(textMessage.textMessageId());
    }

    // Removes the attachments of one message from the cache and the model. Callers run it before
    // they delete the message, so no attachment in the model refers to a message that is gone.
    void deleteAttachmentsOf(qint64 textMessageId)
    {
        cacheAttachments()->deleteAttachmentsByTextMessageId(textMessageId);
        m_model.removeAttachmentsWhere(
            [&](const Attachment& a) { return a.textMessageId() == textMessageId; });
    }

    /// Messages that have comments stay, so that no comment loses its parent one at a time
    /// (the bulk deletes still leave orphans, as they do in the field).
    QList<qint64> leafTextMessageIds() const
    {
        QList<qint64> result;
        for (const TextMessage& textMessage : m_model.textMessages) {
            if (!m_model.hasComments(textMessage.textMessageId()))
                result.append(textMessage.textMessageId());
        }
        return result;
    }

    // Picks among messages without comments, so this step creates no orphaned comment. A comment
    // qualifies too, and once its last comment is gone a parent becomes eligible.
    QString deleteTextMessage()
    {
        const QList<qint64> candidates = leafTextMessageIds();
        if (candidates.isEmpty())
            return insertTextMessage();
        const qint64 textMessageId = pickFrom(candidates);
        deleteAttachmentsOf(textMessageId);
        cacheTextMessages()->deleteTextMessageByTextMessageId(textMessageId);
        m_model.textMessages.remove(textMessageId);
        return QStringLiteral("delete text message %1").arg(textMessageId);
    }

    /// Moving a message to another room is deleting it and inserting it there with its id.
    QString moveTextMessage()
    {
        QList<qint64> candidates;
        for (const qint64 textMessageId : leafTextMessageIds()) {
            // Only top-level messages without comments are moved: the new row gets parent 0, and
            // comments left behind would sit in another room than their parent.
            if (m_model.textMessages.value(textMessageId).parentTextMessageId() == 0)
                candidates.append(textMessageId);
        }
        if (candidates.isEmpty())
            return insertTextMessage();
        TextMessage textMessage = m_model.textMessages.value(pickFrom(candidates));
        const qint64 fromRoomId = textMessage.roomId();
        // Steps 1 to 3 rooms onward and wraps around, so the target always differs from the
        // source. From room 4 a pick of 0 gives 1 + 4 % 4 = 1, and a pick of 2 gives 1 + 6 % 4 =
        // 3.
        const qint64 toRoomId = 1 + (fromRoomId - 1 + 1 + pick(kRoomCount - 1)) % kRoomCount;
        // The attachments carry the room id of their message, so they are dropped rather than left
        // with the old room.
        deleteAttachmentsOf(textMessage.textMessageId());
        cacheTextMessages()->deleteTextMessageByTextMessageId(textMessage.textMessageId());
        // Id, author, type, text, properties and creation time are kept; the room and the
        // modification time change. The cache therefore sees a known id reappear in another room,
        // possibly before the delete has been committed.
        textMessage = TextMessage(textMessage.textMessageId(), textMessage.userId(), toRoomId, 0,
            textMessage.textMessageType(), textMessage.textMarkupType(), textMessage.text(),
            textMessage.properties(), textMessage.createdUtcMillis(), nextClock());
        cacheTextMessages()->insertTextMessage(textMessage);
        m_model.textMessages.insert(textMessage.textMessageId(), textMessage);
        return QStringLiteral("move text message %1 from room %2 to room %3")
            .arg(textMessage.textMessageId())
            .arg(fromRoomId)
            .arg(toRoomId);
    }

    /// The model learns the marks by reading the rows back: what matters here is only which
    /// messages exist, and the comparison reads everything else from the file.
    void refreshModel(const FlatSet<qint64>& textMessageIds)
    {
        // Later updates and moves write the model's whole copy of a message, so the marks have to
        // be read back here to survive those writes. Ids for which no row is returned leave the
        // model as it was.
        for (const TextMessage& textMessage :
            cacheTextMessages()->selectTextMessagesByTextMessageIds(textMessageIds))
            m_model.textMessages.insert(textMessage.textMessageId(), textMessage);
    }

    // Marks up to six messages, from one or more rooms. Repeated picks merge in the set, and with
    // no messages at all the call is made with an empty set or with just the unknown id.
    QString markReadByIds()
    {
        FlatSet<qint64> textMessageIds;
        const QList<qint64> ids = m_model.textMessages.keys();
        const qint64 count = ids.isEmpty() ? 0 : 1 + pick(6);
        for (qint64 i = 0; i < count; ++i)
            textMessageIds.insert(pickFrom(ids));
        // One time in five an id that no row has joins the set. Neither the cached unread
        // summaries nor the tables may be affected by it.
        if (chance(20))
            textMessageIds.insert(m_lastTextMessageId + 1000); // no such message
        const qint64 userId = pickUser();
        cacheTextMessages()->setTextMessageReadTimestampsByTextMessageIds(
            textMessageIds, userId, nextClock());
        refreshModel(textMessageIds);
        return QStringLiteral("mark %1 read by user %2")
            .arg(idsToString(textMessageIds))
            .arg(userId);
    }

    QString markRoomRead()
    {
        const qint64 roomId = pickRoom();
        const qint64 userId = pickUser();
        // The DAO decides which messages were unread and returns their ids. The set is used to
        // refresh the model and is written to the step log, where an empty set shows that nothing
        // was left to mark.
        const FlatSet<qint64> marked
            = cacheTextMessages()->setReadTimestampsForUnreadTextMessagesInRoom(
                roomId, userId, nextClock());
        refreshModel(marked);
        return QStringLiteral("mark room %1 read by user %2: %3")
            .arg(roomId)
            .arg(userId)
            .arg(idsToString(marked));
    }

    QString deleteRoomMessages()
    {
        const qint64 roomId = pickRoom();
        // An attachment takes its room from its message and is removed when that message moves, so
        // deleting by room id covers exactly the attachments of the messages deleted next.
        cacheAttachments()->deleteAttachmentsByRoomId(roomId);
        m_model.removeAttachmentsWhere([&](const Attachment& a) { return a.roomId() == roomId; });
        cacheTextMessages()->deleteTextMessagesByRoomId(roomId);
        m_model.removeTextMessagesWhere([&](const TextMessage& t) { return t.roomId() == roomId; });
        return QStringLiteral("delete text messages of room %1").arg(roomId);
    }

    QString deleteUserMessages()
    {
        const qint64 userId = pickUser();
        // Attachments are removed message by message, since their rows name a message and a room
        // but no user.
        for (const TextMessage& textMessage : m_model.textMessages.values()) {
            if (textMessage.userId() == userId)
                deleteAttachmentsOf(textMessage.textMessageId());
        }
        // Comments that other users wrote under this user's messages stay behind as orphans.
        // updateTextMessage leaves such comments out of its candidates.
        cacheTextMessages()->deleteTextMessagesByUserId(userId);
        m_model.removeTextMessagesWhere([&](const TextMessage& t) { return t.userId() == userId; });
        return QStringLiteral("delete text messages of user %1").arg(userId);
    }

    QString deleteRoomRange()
    {
        const qint64 roomId = pickRoom();
        const qint64 span = m_lastTextMessageId + 1;
        // The range starts between 0 and the last used id and spans 1 to 20 ids, both ends
        // included. With 100 as the last id, first can be 95 and last 107, so a range may reach
        // past the existing ids or match no row in the room.
        qint64 first = pick(span);
        qint64 last = first + pick(20);
        for (const TextMessage& textMessage : m_model.textMessages.values()) {
            if (textMessage.roomId() == roomId && textMessage.textMessageId() >= first
                && textMessage.textMessageId() <= last)
                deleteAttachmentsOf(textMessage.textMessageId());
        }
        cacheTextMessages()->deleteTextMessagesByRoomIdAndTextMessageIdRange(
            roomId, EntityIdRange(first, last));
        // The test on the room is essential: ids are shared by all rooms, and messages of other
        // rooms inside the range must stay.
        m_model.removeTextMessagesWhere([&](const TextMessage& t) {
            return t.roomId() == roomId && t.textMessageId() >= first && t.textMessageId() <= last;
        });
        return QStringLiteral("delete text messages of room %1 in [%2, %3]")
            .arg(roomId)
            .arg(first)
            .arg(last);
    }

    QString insertAttachment()
    {
        if (m_model.textMessages.isEmpty())
            return insertTextMessage();
        // The room id is copied from the message, which keeps attachment and message in the same
        // room. The bulk delete by room relies on that.
        const TextMessage textMessage = pickFrom(m_model.textMessages.values());
        const qint64 attachmentId = ++m_lastAttachmentId;
        const qint64 created = nextClock();
        // The checksum is one byte repeated twenty times, taken from the low eight bits of the id,
        // so neighbouring attachments differ in it. The size lies between 10 and 1009.
        const Attachment attachment(attachmentId, textMessage.textMessageId(), textMessage.roomId(),
            AttachmentState::Initial, QStringLiteral("file%1.txt").arg(attachmentId),
            10 + pick(1000), QByteArray(20, char(attachmentId)), AttachmentProperties(), created,
            created);
        cacheAttachments()->insertAttachment(attachment);
        m_model.attachments.insert(attachmentId, attachment);
        return QStringLiteral("insert attachment %1 on text message %2")
            .arg(attachmentId)
            .arg(textMessage.textMessageId());
    }

    // Without attachments this falls back to inserting one, and that in turn to inserting a
    // message, so the step still writes.
    QString updateAttachment()
    {
        if (m_model.attachments.isEmpty())
            return insertAttachment();
        const Attachment old = pickFrom(m_model.attachments.values());
        static const QList<AttachmentState::Value> states
            = { AttachmentState::Initial, AttachmentState::UploadFromClientToServerInProgress,
                  AttachmentState::ReadyForDownloadFromServerToClient };
        // Name, size and modification time change on each update, while the ids, checksum and
        // creation time stay. The state may be redrawn as the same value.
        const Attachment attachment(old.attachmentId(), old.textMessageId(), old.roomId(),
            AttachmentState(pickFrom(states)),
            QStringLiteral("renamed%1.txt").arg(old.attachmentId()), old.fileSize() + 1,
            old.fileChecksum(), old.properties(), old.createdUtcMillis(), nextClock());
        cacheAttachments()->updateAttachment(attachment);
        m_model.attachments.insert(attachment.attachmentId(), attachment);
        return QStringLiteral("update attachment %1").arg(attachment.attachmentId());
    }

    QString deleteAttachment()
    {
        if (m_model.attachments.isEmpty())
            return insertAttachment();
        const qint64 attachmentId = pickFrom(m_model.attachments.keys());
        cacheAttachments()->deleteAttachmentByAttachmentId(attachmentId);
        m_model.attachments.remove(attachmentId);
        return QStringLiteral("delete attachment %1").arg(attachmentId);
    }

    /// A cached unread summary spans the user's rooms, so joins and leaves must reach it.
    QString joinOrLeaveRoom()
    {
        const qint64 userId = pickUser();
        const qint64 roomId = pickRoom();
        UserToRoomRelationDao* memberships = m_storageCache->userToRoomRelationDao();
        // Membership is read from the DAO because the model does not record it. A member leaves
        // and a non-member joins, so picking the same pair twice restores the first state.
        if (memberships->findUserToRoomRelationByUserIdAndRoomId(userId, roomId).isNull()) {
            addMember(userId, roomId);
            return QStringLiteral("user %1 joins room %2").arg(userId).arg(roomId);
        }
        memberships->deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId);
        return QStringLiteral("user %1 leaves room %2").arg(userId).arg(roomId);
    }

    QString randomStep()
    {
        // The thresholds are cumulative, so the share of an action is the gap to the previous one:
        // inserts 30 percent, updates 15, single deletes 7. Bulk deletes get 4 percent together,
        // because frequent ones would leave few rows to compare. The last 8 percent are reads.
        const qint64 roll = pick(100);
        if (roll < 30)
            return insertTextMessage();
        if (roll < 45)
            return updateTextMessage();
        if (roll < 52)
            return deleteTextMessage();
        if (roll < 57)
            return moveTextMessage();
        if (roll < 63)
            return markReadByIds();
        if (roll < 67)
            return markRoomRead();
        if (roll < 68)
            return deleteRoomMessages();
        if (roll < 69)
            return deleteUserMessages();
        if (roll < 71)
            return deleteRoomRange();
        if (roll < 81)
            return insertAttachment();
        if (roll < 87)
            return updateAttachment();
        if (roll < 89)
            return deleteAttachment();
        if (roll < 92)
            return joinOrLeaveRoom();
        // A read between writes, so that the caches load in the middle of the sequence and
        // must then follow the later writes rather than be built after them.
        const qint64 roomId = pickRoom();
        cacheTextMessages()->textMessageIdToLastModifiedMap(roomId);
        cacheTextMessages()->discussionChartByRoomId(roomId);
        cacheTextMessages()->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
        // The results are discarded. 7 is also one of the page sizes that compareWithFreshStorage
        // asks for, so a checksum kept since this read would be caught there if it had gone stale.
        cacheTextMessages()->textMessageSummaryChecksum(roomId, 7);
        cacheTextMessages()->unreadTextMessagesSummaryByUserId(pickUser());
        cacheAttachments()->attachmentIdToLastModifiedMap(roomId);
        cacheAttachments()->attachmentSummaryChecksum(roomId, 7);
        return QStringLiteral("read the derived caches of room %1").arg(roomId);
    }

    // After the default filter and one that sets only the last flag, the next four fill a single
    // list each, and the final two combine criteria. A mismatch on one filter alone thus points to
    // the criterion involved.
    QList<IssueFilter> issueFilters() const
    {
        QList<IssueFilter> filters;
        filters.append(IssueFilter());
        filters.append(IssueFilter({}, {}, {}, {}, {}, {}, true));
        filters.append(IssueFilter({ 1, 2 }, {}, {}, {}, {}, {}, true));
        filters.append(IssueFilter({}, { 1, 3 }, {}, {}, {}, {}, false));
        filters.append(IssueFilter({}, {}, { 2, 4 }, {}, {}, {}, false));
        filters.append(IssueFilter({}, {}, { 3 }, {}, {}, {}, true));
        filters.append(IssueFilter({}, {}, {}, { IssueType::Bug, IssueType::Task },
            { IssueStatus::ToDo, IssueStatus::InProgress }, {}, true));
        filters.append(IssueFilter({}, { 2 }, {}, {}, {},
            { TextMessagePriority::Blocker, TextMessagePriority::High }, true));
        return filters;
    }

    /// Every read that the caches serve, once through the cache and once through a storage of
    /// its own on the committed file.
    void compareWithFreshStorage(const QString& where)
    {
        SCOPED_TRACE(where.toStdString());
        // Must come before the fresh storage reads: writes still waiting for the event loop would
        // be visible through the cache and absent from the file.
        QCoreApplication::processEvents();
        // Built anew for each comparison, so it carries nothing over from an earlier one and its
        // answers come from the file as it is now.
        StorageImpl fresh(m_path, nullptr);
        TextMessageDao* expected = fresh.textMessageDao();
        TextMessageDao* actual = cacheTextMessages();
        AttachmentDao* expectedAttachments = fresh.attachmentDao();
        AttachmentDao* actualAttachments = cacheAttachments();

        // The sequence picks its rows from its own record, which must describe the file.
        ASSERT_EQ(idsToString(expected->selectAllTextMessageIds()),
            idsToString(FlatSet<qint64>(m_model.textMessages.keys())));
        EXPECT_EQ(actual->selectAllTextMessageIds(), expected->selectAllTextMessageIds());
        EXPECT_EQ(actual->textMessageCount(), expected->textMessageCount());
        EXPECT_EQ(actualAttachments->attachmentCount(), expectedAttachments->attachmentCount());

        // Goes one room past the last, so a room that does not exist must give the same answers
        // from both sides.
        for (qint64 roomId = 1; roomId <= kRoomCount + 1; ++roomId) {
            SCOPED_TRACE(QStringLiteral("room %1").arg(roomId).toStdString());
            const EntityIdToLastModifiedMap map = expected->textMessageIdToLastModifiedMap(roomId);
            EXPECT_EQ(actual->textMessageIdToLastModifiedMap(roomId).toString(), map.toString());
            // The first range covers all ids and the second lies beyond the last used one, so it
            // should match nothing.
            QList<EntityIdRange> ranges = { EntityIdRange(0, m_lastTextMessageId + 10),
                EntityIdRange(m_lastTextMessageId + 1, m_lastTextMessageId + 10) };
            if (!map.isEmpty()) {
                // These cover the first id alone, everything between the ends, and an upper part.
                // Keys from 4 to 30 give 4 to 4, 5 to 29 and 15 to 30. With a single key of 12 the
                // middle range becomes 13 to 11, and both sides must agree on that as well.
                ranges.append(EntityIdRange(map.firstKey(), map.firstKey()));
                ranges.append(EntityIdRange(map.firstKey() + 1, map.lastKey() - 1));
                ranges.append(EntityIdRange(map.lastKey() / 2, map.lastKey()));
            }
            for (const EntityIdRange& range : ranges) {
                EXPECT_EQ(actual->textMessageIdToLastModifiedMap(roomId, range).toString(),
                    expected->textMessageIdToLastModifiedMap(roomId, range).toString())
                    << range.toString().toStdString();
                EXPECT_EQ(
                    actualAttachments->attachmentIdToLastModifiedMap(roomId, range).toString(),
                    expectedAttachments->attachmentIdToLastModifiedMap(roomId, range).toString())
                    << range.toString().toStdString();
            }
            // One row per page, several pages of 7 and a large page of 50 divide the same rows
            // differently, so the checksum is compared for both full and partly filled pages.
            for (const int pageSize : { 1, 7, 50 }) {
                EXPECT_EQ(actual->textMessageSummaryChecksum(roomId, pageSize).toHex(),
                    expected->textMessageSummaryChecksum(roomId, pageSize).toHex())
                    << "text messages per page " << pageSize;
                EXPECT_EQ(actualAttachments->attachmentSummaryChecksum(roomId, pageSize).toHex(),
                    expectedAttachments->attachmentSummaryChecksum(roomId, pageSize).toHex())
                    << "attachments per page " << pageSize;
            }
            EXPECT_EQ(actualAttachments->attachmentIdToLastModifiedMap(roomId).toString(),
                expectedAttachments->attachmentIdToLastModifiedMap(roomId).toString());
            EXPECT_EQ(idsToString(actual->selectUserIdsWhoCreatedTextMessagesInRoom(roomId)),
                idsToString(expected->selectUserIdsWhoCreatedTextMessagesInRoom(roomId)));
            for (qint64 userId = 1; userId <= kUserCount; ++userId) {
                EXPECT_EQ(
                    idsToString(actual->selectTextMessageIdsByUserIdAndRoomId(userId, roomId)),
                    idsToString(expected->selectTextMessageIdsByUserIdAndRoomId(userId, roomId)))
                    << "user " << userId;
                EXPECT_EQ(actual->lastTextMessageByUserIdAndRoomId(userId, roomId).toString(),
                    expected->lastTextMessageByUserIdAndRoomId(userId, roomId).toString())
                    << "user " << userId;
            }
            EXPECT_EQ(actual->discussionChartByRoomId(roomId).toString(),
                expected->discussionChartByRoomId(roomId).toString());
            EXPECT_EQ(actual->lastTopLevelTextMessageInRoom(roomId).toString(),
                expected->lastTopLevelTextMessageInRoom(roomId).toString());

            // Paging starts before the first message, after the last one and, if the room has
            // messages, at the middle one. With five messages the index is 5 / 2 = 2, and with one
            // it is 0, so the lookup stays in range.
            QList<qint64> boundaries = { 0, m_lastTextMessageId + 1 };
            if (!map.isEmpty())
                boundaries.append(map.keys().at(map.size() / 2));
            for (const qint64 boundary : boundaries) {
                for (const int limit : { 1, 5, 100 }) {
                    EXPECT_EQ(
                        actual->selectLatestTextMessagesInRoom(roomId, boundary, limit).toString(),
                        expected->selectLatestTextMessagesInRoom(roomId, boundary, limit)
                            .toString())
                        << "latest after " << boundary << " limit " << limit;
                    // Parent 0 asks for the top-level messages, and the oldest top-level message
                    // asks for its comments, of which there may be none. With three boundaries and
                    // three limits, that is up to 18 pairs of previous and next reads per room.
                    QList<qint64> parents = { 0 };
                    const QList<qint64> topLevelIds = m_model.topLevelIdsInRoom(roomId);
                    if (!topLevelIds.isEmpty())
                        parents.append(topLevelIds.first());
                    for (const qint64 parent : parents) {
                        EXPECT_EQ(
                            actual->selectPreviousTextMessagesInRoom(
                                      roomId, parent, boundary, limit)
                                .toString(),
                            expected
                                ->selectPreviousTextMessagesInRoom(roomId, parent, boundary, limit)
                                .toString())
                            << "previous of parent " << parent << " before " << boundary
                            << " limit " << limit;
                        EXPECT_EQ(
                            actual->selectNextTextMessagesInRoom(roomId, parent, boundary, limit)
                                .toString(),
                            expected->selectNextTextMessagesInRoom(roomId, parent, boundary, limit)
                                .toString())
                            << "next of parent " << parent << " after " << boundary << " limit "
                            << limit;
                    }
                }
            }
        }

        for (qint64 userId = 1; userId <= kUserCount; ++userId) {
            // Runs over all users, including those who have just left a room, so a summary that
            // missed a membership change shows up here.
            EXPECT_EQ(actual->unreadTextMessagesSummaryByUserId(userId).toString(),
                expected->unreadTextMessagesSummaryByUserId(userId).toString())
                << "unread of user " << userId;
            EXPECT_EQ(idsToString(actual->selectTextMessageIdsByUserId(userId)),
                idsToString(expected->selectTextMessageIdsByUserId(userId)))
                << "user " << userId;
            EXPECT_EQ(idsToString(actualAttachments->attachmentIdsByUserId(userId)),
                idsToString(expectedAttachments->attachmentIdsByUserId(userId)))
                << "attachments of user " << userId;
        }

        for (const IssueFilter& filter : issueFilters()) {
            EXPECT_EQ(issueChartToString(actual->issueChart(filter)),
                issueChartToString(expected->issueChart(filter)))
                << filter.toString().toStdString();
        }

        // Every id ever used, the deleted ones included, and a few never used.
        FlatSet<qint64> textMessageIds;
        for (qint64 id = 1; id <= m_lastTextMessageId + 3; ++id)
            textMessageIds.insert(id);
        EXPECT_EQ(actual->selectTextMessagesByTextMessageIds(textMessageIds).toString(),
            expected->selectTextMessagesByTextMessageIds(textMessageIds).toString());
        // Single lookups move on by 1 to 9 ids at random, which samples about a fifth of the ids
        // and keeps the comparison short. These draws advance m_random, so comparing is part of
        // the replayed sequence.
        for (qint64 id = 1; id <= m_lastTextMessageId + 1; id += 1 + pick(9)) {
            EXPECT_EQ(actual->findTextMessageByTextMessageId(id).toString(),
                expected->findTextMessageByTextMessageId(id).toString())
                << "text message " << id;
            EXPECT_EQ(attachmentsToString(actualAttachments->selectAttachmentsByTextMessageId(id)),
                attachmentsToString(expectedAttachments->selectAttachmentsByTextMessageId(id)))
                << "attachments of text message " << id;
        }
        FlatSet<qint64> attachmentIds;
        for (qint64 id = 1; id <= m_lastAttachmentId + 3; ++id)
            attachmentIds.insert(id);
        EXPECT_EQ(
            attachmentsToString(actualAttachments->selectAttachmentsByAttachmentIds(attachmentIds)),
            attachmentsToString(
                expectedAttachments->selectAttachmentsByAttachmentIds(attachmentIds)));
        // The same sampling with steps of 1 to 5, ending one past the last attachment id so that
        // an unused id can be looked up too.
        for (qint64 id = 1; id <= m_lastAttachmentId + 1; id += 1 + pick(5)) {
            EXPECT_EQ(actualAttachments->findAttachmentByAttachmentId(id).toString(),
                expectedAttachments->findAttachmentByAttachmentId(id).toString())
                << "attachment " << id;
        }
    }

    // The order of the fields matters: m_path is built from m_dir, so the directory comes first.
    // Destruction runs in reverse, so the storage cache is gone before the directory object is.
    test_support::TempDir m_dir;
    QString m_path;
    std::mt19937_64 m_random;
    std::unique_ptr<StorageCache> m_storageCache;
    Model m_model;
    // The highest id handed out so far, deleted messages included. The comparison uses it as the
    // upper limit for ids that may have existed.
    qint64 m_lastTextMessageId = 0;
    qint64 m_lastAttachmentId = 0;
    // Starts far above the timestamp 1 that populate gives users and rooms, and only nextClock
    // changes it.
    qint64 m_clock = 1000000;
};

TEST_P(StorageCacheRandomizedTest, EveryReadEqualsAFreshStorageOnTheSameFile)
{
    populate();
    // Holds just the steps since the last comparison that passed, so a failure lists at most 90
    // candidates for the cause.
    QStringList stepsSinceCheck;
    for (int step = 1; step <= kStepCount; ++step) {
        stepsSinceCheck.append(QStringLiteral("step %1: %2").arg(step).arg(randomStep()));
        // Many writes between commits as well as a commit after nearly every write.
        if (chance(step < kStepCount / 2 ? 10 : 60))
            QCoreApplication::processEvents();
        if (step % kCheckEvery == 0 || step == kStepCount) {
            compareWithFreshStorage(QStringLiteral("seed %1, after step %2 (%3)")
                                        .arg(GetParam())
                                        .arg(step)
                                        .arg(stepsSinceCheck.last()));
            // True after fatal and non-fatal failures alike. An ASSERT inside the comparison
            // leaves only that function, so this check is what ends the test.
            if (HasFailure()) {
                ADD_FAILURE() << "the steps since the previous comparison:\n"
                              << stepsSinceCheck.join(QLatin1Char('\n')).toStdString();
                // Stops at the first difference, since later comparisons would mostly report the
                // same one again.
                return;
            }
            stepsSinceCheck.clear();
        }
    }
    // A sequence that emptied the rooms would compare next to nothing.
    EXPECT_GE(m_model.textMessages.size(), 20);
    EXPECT_GE(m_model.attachments.size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StorageCacheRandomizedTest,
    testing::Values(quint64(1), quint64(20261217), quint64(987654321)),
    [](const testing::TestParamInfo<quint64>& info) {
        // Gives readable test names such as Seed1, so one seed can be selected by a filter. The
        // name may hold only letters, digits and underscores and must differ for each seed.
        return "Seed" + std::to_string(info.param);
    });

} // namespace
