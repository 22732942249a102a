/*
 * Writes a synthetic chat history into a new database file. generateHistory checks the options,
 * lets the server's storage create the tables, then opens a second connection and runs the
 * generator on it once. Users come first, then rooms with their memberships, then messages in
 * order of time, since each step draws on the ids kept in memory by the one before. One random
 * engine, seeded from the options, feeds all the choices, so the order of the draws is part of the
 * result. Rows are committed in batches.
 */
#include "tools/history/HistoryGenerator.h"

#include "engine/src/PasswordHashing.h"
#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/IssueStatus.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/text_messages/src/TextMessageUserReaction.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"
#include "storage/src/impl/PreparedStatementPool.h"
#include "storage/src/impl/RoomDaoImpl.h"
#include "storage/src/impl/TextMessageDaoImpl.h"
#include "storage/src/impl/UserDaoImpl.h"
#include "storage/src/impl/UserToRoomRelationDaoImpl.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <random>

namespace {

constexpr const char* kDatabaseFileName = "orlimo_server_database_v9.db";
// The LL suffix makes the whole product 64-bit: 31,536,000,000 ms does not fit in a 32-bit int.
constexpr qint64 kMillisPerYear = 365LL * 24 * 3600 * 1000;
// A comment answers one of the latest top-level messages of its room.
constexpr qsizetype kOpenDiscussionsPerRoom = 20;

// One text is drawn uniformly for each message, so a text listed twice would come up twice as
// often. The list must not become empty, because uniform() needs at least one choice.
const QStringList kTexts = {
    QStringLiteral("Good morning, everybody."),
    QStringLiteral("Can somebody look at the figures of last week before the meeting?"),
    QStringLiteral("Done, thanks."),
    QStringLiteral("The new build is on the test server; please try the upload of large files "
                   "and tell me what breaks."),
    QStringLiteral("I will be out of office on Friday."),
    QStringLiteral("A message of about the usual length, with a few words more."),
    QStringLiteral("Agreed. Let us keep the old format for the stored files and change only how "
                   "the values are computed."),
};
const QStringList kEmoticons = { QStringLiteral("👍"), QStringLiteral("😀"), QStringLiteral("🎉") };

/// The storage's own machinery on the database file, for the tables this tool fills.
class BulkStorage
{
public:
    BulkStorage(const QString& path, qint64 cacheMegabytes)
        : m_database(std::make_unique<SQLiteDatabase>(path))
    {
        m_database->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // This connection only: the file keeps its format, the bulk inserts touch the leaves of
        // every index of every room at once.
        m_database->exec(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheMegabytes * 1024));
        m_pool = std::make_unique<storage_impl::PreparedStatementPool>(m_database.get());
        m_idCounter = std::make_unique<storage_impl::EntityIdCounterDaoImpl>(m_pool.get());
        m_needs = std::make_unique<storage_impl::DaoImplNeeds>(m_pool.get(), m_idCounter.get());
        m_users = std::make_unique<storage_impl::UserDaoImpl>(m_needs.get());
        m_rooms = std::make_unique<storage_impl::RoomDaoImpl>(m_needs.get());
        m_memberships = std::make_unique<storage_impl::UserToRoomRelationDaoImpl>(m_needs.get());
        m_textMessages = std::make_unique<storage_impl::TextMessageDaoImpl>(m_needs.get());
    }

    // Closes the current batch. The generator calls it after users and rooms, after every full
    // batch of messages and once more at the end for the remainder.
    void commit() { m_needs->forceCommitTransaction(); }

    // The accessors lend raw pointers that stay valid only as long as this object lives.
    storage_impl::UserDaoImpl* users() const { return m_users.get(); }
    storage_impl::RoomDaoImpl* rooms() const { return m_rooms.get(); }
    storage_impl::UserToRoomRelationDaoImpl* memberships() const { return m_memberships.get(); }
    storage_impl::TextMessageDaoImpl* textMessages() const { return m_textMessages.get(); }

private:
    // Each on the ones above it, so that they go in the reverse order.
    std::unique_ptr<SQLiteDatabase> m_database;
    std::unique_ptr<storage_impl::PreparedStatementPool> m_pool;
    std::unique_ptr<storage_impl::EntityIdCounterDaoImpl> m_idCounter;
    std::unique_ptr<storage_impl::DaoImplNeeds> m_needs;
    std::unique_ptr<storage_impl::UserDaoImpl> m_users;
    std::unique_ptr<storage_impl::RoomDaoImpl> m_rooms;
    std::unique_ptr<storage_impl::UserToRoomRelationDaoImpl> m_memberships;
    std::unique_ptr<storage_impl::TextMessageDaoImpl> m_textMessages;
};

// What the generator remembers of a room while it writes messages, so that it need not read
// anything back from the database.
struct RoomState
{
    qint64 roomId = 0;
    // Sorted and without duplicates. It has at least one entry, which the draws of authors,
    // readers and assignees rely on.
    QList<qint64> memberIds;
    // Ids of the latest top-level messages, oldest first, at most kOpenDiscussionsPerRoom of them.
    QList<qint64> openTopLevelIds;
};

// Meant for a single run: the id lists and the membership count are not reset, so a second run()
// would add to those of the first.
class Generator
{
public:
    Generator(const HistoryOptions& options, BulkStorage* storage)
        : m_options(options)
        , m_storage(storage)
        , m_random(options.seed)
    { }

    // The timer is never restarted, so the time printed for the messages includes that of users
    // and rooms. The clock is read once, which gives all rows the same start and span. Dates
    // therefore move with the moment of the run even when the seed is the same.
    void run()
    {
        QTextStream out(stdout);
        QElapsedTimer timer;
        timer.start();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_startUtcMillis = now - qint64(m_options.years * double(kMillisPerYear));
        m_spanMillis = now - m_startUtcMillis;
        createUsers();
        createRooms();
        m_storage->commit();
        out << "users " << m_userIds.size() << ", rooms " << m_roomStates.size() << ", memberships "
            << m_membershipCount << " in " << timer.elapsed() << " ms\n";
        // Shows the first line before the long message phase; the last line is flushed when the
        // stream is destroyed.
        out.flush();
        createMessages(&out, &timer);
        m_storage->commit();
        out << "messages " << m_options.messages << " in " << timer.elapsed() << " ms\n";
    }

private:
    // Returns 0 to count - 1. The count must be at least 1, as the distribution is undefined for
    // an upper bound below the lower one.
    qint64 uniform(qint64 count)
    {
        return std::uniform_int_distribution<qint64>(0, count - 1)(m_random);
    }
    // The draw lies in [0, 1), so a share of 0 never succeeds and a share of 1 does. It consumes a
    // random number in either case.
    bool chance(double share)
    {
        return std::uniform_real_distribution<double>(0, 1)(m_random) < share;
    }

    void createUsers()
    {
        // One stretch for all: every user has the same password, and a stretch per user would
        // take longer than the whole history.
        const QString stored
            = PasswordHashing::storedForm(User::passwordHash(m_options.userPassword));
        for (qint64 i = 0; i < m_options.users; ++i) {
            const qint64 userId = m_storage->users()->nextUserId();
            // Users and rooms are dated to the start of the span, so that no message is older than
            // its author or its room.
            const qint64 createdUtcMillis = m_startUtcMillis;
            m_storage->users()->insertOrReplaceUser(User(userId,
                m_options.userNamePrefix + QLatin1Char('-') + QString::number(i), stored,
                UserStatus::Active, false, UserProperties(), createdUtcMillis, createdUtcMillis));
            // Keeps creation order: the first entry is the user that firstUserRooms refers to.
            m_userIds.append(userId);
        }
    }

    void createRooms()
    {
        for (qint64 i = 0; i < m_options.rooms; ++i) {
            RoomState state;
            state.roomId = m_storage->rooms()->nextRoomId();
            // Large rooms are created first and so take the front of m_roomStates; pickRoom()
            // depends on that order.
            const bool large = i < m_options.largeRooms;
            m_storage->rooms()->insertOrReplaceRoom(
                Room(state.roomId, RoomType::Public, QStringLiteral("History room %1").arg(i),
                    RoomProperties(), m_startUtcMillis, m_startUtcMillis));
            QSet<qint64> members;
            // Puts the first user into the leading rooms before the random draws. The draws can
            // also choose this user for later rooms, so firstUserRooms is a lower bound when there
            // are that many rooms.
            if (i < m_options.firstUserRooms) {
                members.insert(m_userIds.constFirst());
            }
            // Capped at the number of users, as the loop below ends only when it has found that
            // many different ones. With 10 users, a room meant for 20 members gets 10.
            const qint64 wanted = std::min<qint64>(
                large ? m_options.largeRoomMembers : m_options.roomMembers, m_userIds.size());
            // The set swallows repeated draws, so the loop may take more rounds than there are
            // members, the more so the closer the room comes to holding all users.
            while (members.size() < wanted) {
                members.insert(m_userIds.at(uniform(m_userIds.size())));
            }
            state.memberIds = members.values();
            // The iteration order of a QSet can differ between runs of the program. Sorting makes
            // an index drawn from the same seed lead to the same member again.
            std::sort(state.memberIds.begin(), state.memberIds.end());
            for (const qint64 userId : std::as_const(state.memberIds)) {
                m_storage->memberships()->insertOrReplaceUserToRoomRelation(
                    UserToRoomRelation(userId, state.roomId, UserToRoomRelationProperties()));
                ++m_membershipCount;
            }
            m_roomStates.append(state);
        }
    }

    // Chooses between the large rooms as a group and the rest, then uniformly inside the group.
    // With the defaults the large share is 5 * 500000 / 10000000 = 0.25, so about 2.5 million
    // messages fall on five rooms, some 500000 on each. The returned reference stays valid because
    // no room is added once messages are being written.
    RoomState& pickRoom()
    {
        const qint64 largeRooms = std::min<qint64>(m_options.largeRooms, m_roomStates.size());
        const qint64 otherRooms = m_roomStates.size() - largeRooms;
        const double largeShare = otherRooms == 0
            ? 1.0
            : double(largeRooms * m_options.largeRoomMessages) / double(m_options.messages);
        // The two guards keep uniform() from a count of 0: without large rooms this branch is
        // skipped, and without other rooms the share is 1, so the last line is not reached.
        if (largeRooms > 0 && chance(largeShare)) {
            return m_roomStates[uniform(largeRooms)];
        }
        return m_roomStates[largeRooms + uniform(otherRooms)];
    }

    void createMessages(QTextStream* out, QElapsedTimer* timer)
    {
        for (qint64 i = 0; i < m_options.messages; ++i) {
            RoomState& room = pickRoom();
            // Spreads the messages evenly and in ascending order: the first falls on the start,
            // the last just short of now. With 10 million messages over five years the step is
            // 15,768 ms. The product is formed in double, where a large span times a large index
            // cannot overflow as an integer could.
            const qint64 createdUtcMillis = m_startUtcMillis
                + qint64(double(m_spanMillis) * double(i) / double(m_options.messages));
            m_storage->textMessages()->insertTextMessage(nextMessage(&room, createdUtcMillis));
            // Counts from one, so a batch of 50000 is committed after message 50000 and not after
            // the first. A last, shorter batch is left to run().
            if ((i + 1) % m_options.messagesPerTransaction == 0) {
                m_storage->commit();
            }
            if ((i + 1) % 1000000 == 0) {
                *out << "  " << (i + 1) << " messages, " << timer->elapsed() << " ms\n";
                out->flush();
            }
        }
    }

    // Builds one message and updates the room's list of open discussions. The number of draws
    // varies with the outcome of earlier ones, so changing one share alters the rest of the
    // history for the same seed.
    TextMessage nextMessage(RoomState* room, qint64 createdUtcMillis)
    {
        const qint64 textMessageId = m_storage->textMessages()->nextTextMessageId();
        const qint64 authorId = room->memberIds.at(uniform(room->memberIds.size()));
        qint64 parentId = 0;
        TextMessageType type = TextMessageType::Regular;
        TextMessageProperties properties;
        // The shares apply one after another, each to what the earlier branches left. With the
        // defaults, about 0.1 are comments, 0.9 * 0.002 = 0.0018 issues and roughly 0.0009
        // meetings. A room without a top-level message yet cannot get a comment.
        if (!room->openTopLevelIds.isEmpty() && chance(m_options.commentShare)) {
            parentId = room->openTopLevelIds.at(uniform(room->openTopLevelIds.size()));
        } else if (chance(m_options.issueShare)) {
            type = TextMessageType::Issue;
            // Draws the status from the integers 1 to 5.
            properties.setIssueStatus(IssueStatus::fromInt(qint32(1 + uniform(5))));
            properties.setIssueAssignees(
                FlatSet<qint64>({ room->memberIds.at(uniform(room->memberIds.size())) }));
        } else if (chance(m_options.meetingShare)) {
            type = TextMessageType::Meeting;
            properties.setDateTimeDuration(
                DateTimeDuration(createdUtcMillis + 24 * 3600 * 1000, 3600 * 1000));
        }
        // As the engine stamps a new message: edited now, read by its author now.
        properties.setLastEditedUtcMillis(createdUtcMillis);
        properties.textMessageReadTimestamps().insert(authorId, createdUtcMillis);
        qint64 lastModifiedUtcMillis = createdUtcMillis;
        // From 0 up to and including the configured number. Readers are drawn with repetition and
        // may hit the author, so fewer different people may have read the message.
        const qint64 readers = m_options.readers > 0 ? uniform(m_options.readers + 1) : 0;
        for (qint64 r = 0; r < readers; ++r) {
            const qint64 readerId = room->memberIds.at(uniform(room->memberIds.size()));
            // Between one second and one hour after creation; reactions use the same range.
            const qint64 readUtcMillis = createdUtcMillis + 1000 * (1 + uniform(3600));
            properties.textMessageReadTimestamps().insert(readerId, readUtcMillis);
            // The message counts as modified at the latest of its reads and reactions, whatever
            // order they were drawn in.
            lastModifiedUtcMillis = std::max(lastModifiedUtcMillis, readUtcMillis);
        }
        if (chance(m_options.reactionShare)) {
            const qint64 count = 1 + uniform(3);
            for (qint64 r = 0; r < count; ++r) {
                const qint64 reactorId = room->memberIds.at(uniform(room->memberIds.size()));
                const qint64 reactedUtcMillis = createdUtcMillis + 1000 * (1 + uniform(3600));
                properties.textMessageUserReactions().toggleUserReaction(
                    reactorId, kEmoticons.at(uniform(kEmoticons.size())));
                lastModifiedUtcMillis = std::max(lastModifiedUtcMillis, reactedUtcMillis);
            }
            properties.textMessageUserReactions().adjust();
        }
        // Only top-level messages enter the list, so a comment never becomes a parent and
        // discussions stay one level deep. The 21st entry pushes out the oldest.
        if (parentId == 0) {
            room->openTopLevelIds.append(textMessageId);
            if (room->openTopLevelIds.size() > kOpenDiscussionsPerRoom) {
                room->openTopLevelIds.removeFirst();
            }
        }
        return TextMessage(textMessageId, authorId, room->roomId, parentId, type,
            TextMarkupType::TextPlain, kTexts.at(uniform(kTexts.size())), properties,
            createdUtcMillis, lastModifiedUtcMillis);
    }

    // A reference to the caller's options, which must outlive the generator; the storage below is
    // not owned either.
    const HistoryOptions& m_options;
    BulkStorage* m_storage;
    std::mt19937_64 m_random;
    qint64 m_startUtcMillis = 0;
    qint64 m_spanMillis = 0;
    QList<qint64> m_userIds;
    QList<RoomState> m_roomStates;
    qint64 m_membershipCount = 0;
};

} // namespace

// Checks come before anything is created, so a refused call leaves the directory as it was.
// Storage exceptions are not caught here and reach the caller.
bool generateHistory(const HistoryOptions& options, QString* errorText)
{
    // Zero messages are allowed and give users and rooms only. The lower bounds keep the random
    // draws and the batch modulo away from zero.
    if (options.users < 1 || options.rooms < 1 || options.messages < 0 || options.largeRooms < 0
        || options.largeRooms > options.rooms || options.messagesPerTransaction < 1
        || options.roomMembers < 1 || options.largeRoomMembers < 1 || options.cacheMegabytes < 1) {
        *errorText = QStringLiteral("The options do not fit together: at least one user and one "
                                    "room, no more large rooms than rooms.");
        return false;
    }
    // Keeps the share in pickRoom() at 1 or below. When all rooms are large that share is not
    // used, so the check does not apply.
    if (options.largeRooms < options.rooms
        && options.largeRooms * options.largeRoomMessages > options.messages) {
        *errorText = QStringLiteral("The large rooms ask for more messages than --messages.");
        return false;
    }
    const QString path
        = QDir(options.storageDirPath).filePath(QString::fromLatin1(kDatabaseFileName));
    // An interrupted run leaves its file behind, so repeating it needs an empty directory or
    // another one.
    if (QFileInfo::exists(path)) {
        *errorText = QStringLiteral("The storage directory already holds a database: ") + path;
        return false;
    }
    // The server's storage creates the file, its folder and every table; then the bulk
    // connection fills them.
    {
        // The inner block destroys this storage before the bulk connection opens the same file.
        StorageImpl schema(path, nullptr);
    }
    BulkStorage storage(path, options.cacheMegabytes);
    Generator(options, &storage).run();
    return true;
}
