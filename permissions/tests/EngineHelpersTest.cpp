/*
 * Tests several helpers that sit on top of the engine: the charts of users and rooms, the cached
 * display names of rooms, the watcher for server properties and the user name validator. Most
 * tests build their data through the engine and look at the helper's result or its signals. The
 * display name part also measures cost, by slipping a counting DAO between the engine and its
 * storage and reading the counter around the watcher's slot.
 */
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/src/impl/EngineImpl.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "foundation/input_validators/src/UserNameInputValidator.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"
#include "permissions/src/OrlimoUserNameInputValidator.h"
#include "permissions/src/RoomDisplayNameHash.h"
#include "permissions/src/RoomsDisplayNamesWatcher.h"
#include "permissions/src/ServerPropertyWatcher.h"
#include "permissions/src/UsersToRoomsChartBuilder.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/UserDao.h"
#include "storage/tests/ForwardingStorage.h"
#include "storage_cache/src/StorageCache.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"

#include <QList>
#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

namespace {

using engine_test::UsersRoomsTestFixture;

QList<qint64> keys(const EntityIdToLastModifiedMap& map) { return map.keys(); }

// Reduces the relations to sorted pairs of user and room, so that the comparison does not depend
// on the order in which the engine returns them.
QList<QPair<qint64, qint64>> memberships(const UsersToRoomsChart& chart)
{
    QList<QPair<qint64, qint64>> result;
    for (const UserToRoomRelation& relation : chart.userToRoomRelations().relations())
        result.append({ relation.userId(), relation.roomId() });
    std::sort(result.begin(), result.end());
    return result;
}

// --- users-to-rooms charts ---

class UsersToRoomsChartBuilderTest : public UsersRoomsTestFixture
{
protected:
    // Sets up three groups: a and twin share both ordinary rooms, admin and stranger have a room
    // apart, and loner has none. The expected lists in the tests follow the order in which the
    // users are created here.
    void SetUp() override
    {
        a = addUser(QStringLiteral("a"));
        b = addUser(QStringLiteral("b"));
        c = addUser(QStringLiteral("c"));
        author = addUser(QStringLiteral("author"));
        admin = addUser(QStringLiteral("admin"), true);
        stranger = addUser(QStringLiteral("stranger"));
        loner = addUser(QStringLiteral("loner"));
        twin = addUser(QStringLiteral("twin"));
        room5 = addPublicRoom({ a, b, twin });
        room8 = addPublicRoom({ a, c, author, twin });
        addTextMessage(author, room8);
        // The author writes first and leaves afterwards. This makes him known in the room through
        // his message alone, which is the case that users() handles with its second loop.
        engine()->userToRoomRelationEngine()->deleteUserToRoomRelationByUserIdAndRoomId(
            author, room8);
        adminRoom = addPublicRoom({ admin, stranger });
    }

    // Makes a new builder for each chart, as the target user is fixed at construction.
    UsersToRoomsChart master(qint64 userId) const
    {
        return UsersToRoomsChartBuilder(userId, engine()).buildMasterChart();
    }

    qint64 a = 0, b = 0, c = 0, author = 0, admin = 0, stranger = 0, loner = 0, twin = 0;
    qint64 room5 = 0, room8 = 0, adminRoom = 0;
};

// The author appears among the users without having a membership in the chart. Stranger, admin and
// loner are left out, since they share no room with a.
TEST_F(UsersToRoomsChartBuilderTest, MasterChartOfMemberListsConnectedUsersAndFormerAuthors)
{
    const UsersToRoomsChart chart = master(a);
    EXPECT_EQ(chart.targetUserId(), a);
    EXPECT_EQ(keys(chart.roomIdToLastModifiedPairs()), (QList<qint64> { room5, room8 }));
    EXPECT_EQ(keys(chart.userIdToLastModifiedPairs()), (QList<qint64> { a, b, c, author, twin }));
    // The times are compared with those of the engine, to show that the chart passes on real
    // values and not just ids.
    EXPECT_EQ(chart.userIdToLastModifiedPairs().value(b),
        engine()->userEngine()->findUserByUserId(b).lastModifiedUtcMillis());
    EXPECT_EQ(chart.roomIdToLastModifiedPairs().value(room8),
        engine()->roomEngine()->findRoomByRoomId(room8).lastModifiedUtcMillis());
    // Three members remain in each room after the author has left, which gives six pairs.
    EXPECT_EQ(memberships(chart),
        (QList<QPair<qint64, qint64>> { { a, room5 }, { a, room8 }, { b, room5 }, { c, room8 },
            { twin, room5 }, { twin, room8 } }));
}

// The administrator gets every user, even loner, who is in no room, but rooms and memberships are
// limited to his own room.
TEST_F(UsersToRoomsChartBuilderTest, MasterChartOfAdminListsAllUsersButOwnRooms)
{
    const UsersToRoomsChart chart = master(admin);
    EXPECT_EQ(keys(chart.roomIdToLastModifiedPairs()), (QList<qint64> { adminRoom }));
    EXPECT_EQ(keys(chart.userIdToLastModifiedPairs()),
        (QList<qint64> { a, b, c, author, admin, stranger, loner, twin }));
    EXPECT_EQ(memberships(chart),
        (QList<QPair<qint64, qint64>> { { admin, adminRoom }, { stranger, adminRoom } }));
}

// With no rooms there is nobody connected; the one entry comes from the step in users() that adds
// the target at the end.
TEST_F(UsersToRoomsChartBuilderTest, UserInNoRoomSeesOnlyHimself)
{
    const UsersToRoomsChart chart = master(loner);
    EXPECT_TRUE(chart.roomIdToLastModifiedPairs().isEmpty());
    EXPECT_TRUE(chart.userToRoomRelations().relations().isEmpty());
    EXPECT_EQ(keys(chart.userIdToLastModifiedPairs()), (QList<qint64> { loner }));
}

TEST_F(UsersToRoomsChartBuilderTest, SlaveChartListsEverything)
{
    // Built for loner on purpose: although he is in no room, the slave chart is not narrowed to
    // his view.
    const UsersToRoomsChart chart = UsersToRoomsChartBuilder(loner, engine()).buildSlaveChart();
    EXPECT_EQ(keys(chart.roomIdToLastModifiedPairs()), (QList<qint64> { room5, room8, adminRoom }));
    EXPECT_EQ(keys(chart.userIdToLastModifiedPairs()),
        (QList<qint64> { a, b, c, author, admin, stranger, loner, twin }));
    // Three members in room5, three left in room8 and two in the administrators' room.
    EXPECT_EQ(memberships(chart).size(), 8);
}

// Users, rooms and memberships agree for two people in the same rooms, so the target id is the one
// thing that tells these charts apart.
TEST_F(UsersToRoomsChartBuilderTest, MembersOfSameRoomsDifferOnlyInTarget)
{
    const UsersToRoomsChart first = master(a);
    const UsersToRoomsChart second = master(twin);
    EXPECT_EQ(first.userIdToLastModifiedPairs(), second.userIdToLastModifiedPairs());
    EXPECT_EQ(first.roomIdToLastModifiedPairs(), second.roomIdToLastModifiedPairs());
    EXPECT_EQ(memberships(first), memberships(second));
    EXPECT_EQ(second.targetUserId(), twin);
}

TEST_F(UsersToRoomsChartBuilderTest, MissingTargetIsLoggedAndLeftOut)
{
    test_support::LogCapture log;
    const UsersToRoomsChart chart = master(9999);
    // Exactly one entry: users() looks the target up twice, but just the second lookup reports
    // that he is missing.
    EXPECT_EQ(log.criticalCount(QStringLiteral("User not found by userId=9999.")), 1);
    EXPECT_EQ(chart.targetUserId(), 9999);
    EXPECT_TRUE(chart.roomIdToLastModifiedPairs().isEmpty());
    EXPECT_TRUE(chart.userIdToLastModifiedPairs().isEmpty());
}

// --- room display names ---

class RoomsDisplayNamesWatcherTest : public UsersRoomsTestFixture
{
protected:
    // The test picks the id itself, because the composed names list members by id and the expected
    // texts depend on that order.
    qint64 addNamedUser(qint64 userId, const QString& nickname)
    {
        User user = makeUser(userId, QStringLiteral("user%1").arg(userId));
        UserProperties properties = user.properties();
        properties.setNickname(nickname);
        engine()->userEngine()->createUser(withProperties(user, properties));
        return userId;
    }

    // Copies every field but the properties, so that a rename does not touch the name, status or
    // role.
    static User withProperties(const User& user, const UserProperties& properties)
    {
        return User(user.userId(), user.userName(), user.passwordHash(), user.status(),
            user.isAdmin(), properties, user.createdUtcMillis(), user.lastModifiedUtcMillis());
    }

    // Stored through the engine, as a change of user has to reach the watcher before it can renew
    // its cached names.
    void rename(qint64 userId, const QString& nickname)
    {
        const User user = engine()->userEngine()->findUserByUserId(userId);
        UserProperties properties = user.properties();
        properties.setNickname(nickname);
        engine()->userEngine()->updateUser(withProperties(user, properties));
    }

    // Creates the room first and names it in a second step, through the same update that the
    // rename tests use.
    qint64 addNamedPublicRoom(const QString& name, const QList<qint64>& memberIds)
    {
        const qint64 roomId = addPublicRoom(memberIds);
        renameRoom(roomId, name);
        return roomId;
    }

    void renameRoom(qint64 roomId, const QString& name)
    {
        const Room room = engine()->roomEngine()->findRoomByRoomId(roomId);
        engine()->roomEngine()->updateRoom(Room(room.roomId(), room.roomType(), name,
            room.properties(), room.createdUtcMillis(), room.lastModifiedUtcMillis()));
    }

    // Asks for the shared watcher of the engine each time; repeated calls within a test return the
    // same object with the same cache.
    RoomsDisplayNamesWatcher* watcher() const
    {
        return RoomsDisplayNamesWatcher::instance(engine());
    }
};

// Having the engine as parent means that nobody else may delete the watcher: it goes when the
// engine goes.
TEST_F(RoomsDisplayNamesWatcherTest, OneWatcherPerEngineOwnedByIt)
{
    RoomsDisplayNamesWatcher* first = watcher();
    EXPECT_EQ(first->parent(), engine());
    EXPECT_EQ(watcher(), first);
}

TEST_F(RoomsDisplayNamesWatcherTest, ComposesNamesAsEachViewerSeesThem)
{
    addNamedUser(2, QStringLiteral("Two"));
    addNamedUser(3, QStringLiteral("Three"));
    addNamedUser(4, QStringLiteral("Four"));
    addNamedUser(5, QStringLiteral("Five"));
    addNamedUser(7, QStringLiteral("Seven"));
    addNamedUser(9, QStringLiteral("Nine"));
    // A real name is shown as stored, including the blanks around it.
    const qint64 team = addNamedPublicRoom(QStringLiteral(" Team "), { 2 });
    // A name of nothing but blanks counts as no name, and the members are listed instead.
    const qint64 blank = addNamedPublicRoom(QStringLiteral("   "), { 7, 2 });
    // The members are given out of order. The result is "Two, Four, Seven", sorted by id and
    // including the viewer himself, as this is a public room.
    const qint64 unnamed = addNamedPublicRoom(QString(), { 4, 2, 7 });
    const qint64 privateRoom = addPrivateRoom(3, 9);
    const qint64 lonelyRoom = addPrivateRoom(5, 4);
    // Leaves user 5 alone in the private room, so there is no other person left to name it after.
    engine()->userToRoomRelationEngine()->deleteUserToRoomRelationByUserIdAndRoomId(4, lonelyRoom);

    RoomsDisplayNamesWatcher* names = watcher();
    EXPECT_EQ(names->roomDisplayName(team, 2), QStringLiteral(" Team "));
    EXPECT_EQ(names->roomDisplayName(blank, 2), QStringLiteral("Two, Seven"));
    EXPECT_EQ(names->roomDisplayName(unnamed, 4), QStringLiteral("Two, Four, Seven"));
    EXPECT_EQ(names->roomDisplayName(privateRoom, 3), QStringLiteral("Nine"));
    EXPECT_EQ(names->roomDisplayName(privateRoom, 9), QStringLiteral("Three"));
    // User 5 is not in this room, so neither member is "himself" and both are named.
    EXPECT_EQ(names->roomDisplayName(privateRoom, 5), QStringLiteral("Three, Nine"));
    // With no other member to show, the text falls back to the room id.
    EXPECT_EQ(names->roomDisplayName(lonelyRoom, 5), QString::number(lonelyRoom));
}

TEST_F(RoomsDisplayNamesWatcherTest, UserRenameRechecksCachedPairsOnly)
{
    addNamedUser(3, QStringLiteral("Three"));
    addNamedUser(9, QStringLiteral("Nine"));
    addNamedUser(11, QStringLiteral("Eleven"));
    const qint64 privateRoom = addPrivateRoom(3, 9);
    const qint64 unnamed = addNamedPublicRoom(QString(), { 3, 9, 11 });
    RoomsDisplayNamesWatcher* names = watcher();
    // Looking a name up is what puts the pair into the cache. Four pairs are noted here; the view
    // of user 9 in the public room is left out and must not be signalled later.
    names->roomDisplayName(privateRoom, 3);
    names->roomDisplayName(privateRoom, 9);
    names->roomDisplayName(unnamed, 3);
    names->roomDisplayName(unnamed, 11);

    QSignalSpy spy(names, &RoomsDisplayNamesWatcher::roomDisplayNameChanged);
    rename(9, QStringLiteral("Niner"));
    // 3 sees 9 in the private room; 9's own view of it does not name him. In the public room every
    // cached view names everyone, the most recently noted pair first. The rooms come in id order.
    ASSERT_EQ(spy.count(), 3);
    // Each signal carries the room id and then the viewer's id, which makes it possible to check
    // the order as well as the number.
    QList<QPair<qint64, qint64>> signalled;
    for (const QList<QVariant>& arguments : spy)
        signalled.append({ arguments.at(0).toLongLong(), arguments.at(1).toLongLong() });
    const QList<QPair<qint64, qint64>> expected { { privateRoom, 3 }, { unnamed, 11 },
        { unnamed, 3 } };
    // The private room comes first. In the public room viewer 11 precedes viewer 3, the reverse of
    // the order in which they were looked up.
    EXPECT_EQ(signalled, expected);
    EXPECT_EQ(names->roomDisplayName(privateRoom, 3), QStringLiteral("Niner"));
    EXPECT_EQ(names->roomDisplayName(privateRoom, 9), QStringLiteral("Three"));
    EXPECT_EQ(names->roomDisplayName(unnamed, 11), QStringLiteral("Three, Niner, Eleven"));
}

// A signal needs both a cached name and a real change of it. The three renames test one condition
// after the other.
TEST_F(RoomsDisplayNamesWatcherTest, RoomUpdateSignalsChangedCachedNamesInDescendingUserOrder)
{
    addNamedUser(3, QStringLiteral("Three"));
    addNamedUser(9, QStringLiteral("Nine"));
    const qint64 room = addNamedPublicRoom(QStringLiteral("Old"), { 3, 9 });
    const qint64 unasked = addNamedPublicRoom(QStringLiteral("Other"), { 3, 9 });
    RoomsDisplayNamesWatcher* names = watcher();
    names->roomDisplayName(room, 3);
    names->roomDisplayName(room, 9);

    QSignalSpy spy(names, &RoomsDisplayNamesWatcher::roomDisplayNameChanged);
    // Nobody has asked for this room's name, so there is no cached text that could have gone out
    // of date.
    renameRoom(unasked, QStringLiteral("Renamed"));
    EXPECT_EQ(spy.count(), 0);
    // The update reaches the watcher, but the name is the same as before, and no viewer has to be
    // told.
    renameRoom(room, QStringLiteral("Old"));
    EXPECT_EQ(spy.count(), 0);
    renameRoom(room, QStringLiteral("New"));
    ASSERT_EQ(spy.count(), 2);
    // Two viewers were cached, and 9 is told before 3.
    EXPECT_EQ(spy.at(0).at(1).toLongLong(), 9);
    EXPECT_EQ(spy.at(1).at(1).toLongLong(), 3);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), room);
    EXPECT_EQ(names->roomDisplayName(room, 3), QStringLiteral("New"));
}

TEST_F(RoomsDisplayNamesWatcherTest, DeletedRoomIsComposedAgain)
{
    addNamedUser(3, QStringLiteral("Three"));
    const qint64 room = addNamedPublicRoom(QStringLiteral("Gone soon"), { 3 });
    RoomsDisplayNamesWatcher* names = watcher();
    EXPECT_EQ(names->roomDisplayName(room, 3), QStringLiteral("Gone soon"));
    // Removes the cached name along with the room; otherwise the next lookup would still answer
    // "Gone soon".
    engine()->roomEngine()->deleteRoomByRoomId(room);

    // Starts after the deletion, so that the counts below cover the lookups alone.
    test_support::LogCapture log;
    EXPECT_EQ(names->roomDisplayName(room, 3), QString::number(room));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Room not found by roomId=%1.").arg(room)), 1);
    // The id text is cached like any name.
    EXPECT_EQ(names->roomDisplayName(room, 3), QString::number(room));
    // Still one message after the second lookup. Had the name been composed again, the missing
    // room would have been logged a second time.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Room not found")), 1);
}

/// The user DAO that an engine is given, counting every user row it hands out.
class UserRowCountingDao : public UserDao
{
public:
    // Keeps a plain pointer and does not delete it, so the wrapped DAO has to live as long as this
    // one.
    explicit UserRowCountingDao(UserDao* dao)
        : m_dao(dao)
    { }

    // Counts rows rather than calls, so that one call that loads all users weighs as much as
    // loading them one by one.
    qint64 rowsRead() const { return m_rowsRead; }
    void resetRowsRead() { m_rowsRead = 0; }

    // Calls that return no user are passed on without touching the counter.
    qint64 nextUserId() override { return m_dao->nextUserId(); }
    void insertOrReplaceUser(const User& user) override { m_dao->insertOrReplaceUser(user); }
    void deleteUserByUserId(qint64 userId) override { m_dao->deleteUserByUserId(userId); }
    User findUserByUserId(qint64 userId) override
    {
        return counted(m_dao->findUserByUserId(userId));
    }
    User findUserByUserName(const QString& userName) override
    {
        return counted(m_dao->findUserByUserName(userName));
    }
    User findUserByEmailAddress(const QString& emailAddress) override
    {
        return counted(m_dao->findUserByEmailAddress(emailAddress));
    }
    UserSet selectAllUsers() override { return counted(m_dao->selectAllUsers()); }
    UserSet selectUsersByAdminRole(bool isAdmin) override
    {
        return counted(m_dao->selectUsersByAdminRole(isAdmin));
    }

private:
    // A lookup that finds nothing returns a null user and adds nothing to the count.
    User counted(const User& user)
    {
        m_rowsRead += user.isNull() ? 0 : 1;
        return user;
    }
    // Adds the size of the set, so a set of 40 users counts as 40 rows.
    UserSet counted(const UserSet& users)
    {
        m_rowsRead += users.users().size();
        return users;
    }

    UserDao* m_dao;
    qint64 m_rowsRead = 0;
};

/// The server's storage stack with a UserRowCountingDao in front of the cache's user DAO.
class UserRowCountingStorage : public storage_test::ForwardingStorage
{
public:
    // Fetches the wrapped storage's user DAO once, at construction; the other DAOs are reached
    // through the base class.
    explicit UserRowCountingStorage(Storage* storage)
        : ForwardingStorage(storage)
        , m_userDao(storage->userDao())
    { }

    UserRowCountingDao* counter() { return &m_userDao; }

    // The base declares this function const but wants a pointer that can be written through. The
    // cast is valid because the storage is created as a non-const object.
    UserDao* userDao() const override { return const_cast<UserRowCountingDao*>(&m_userDao); }

private:
    UserRowCountingDao m_userDao;
};

/// 40 users in 20 unnamed public rooms of two, every member's view of every room cached; the
/// first user is also in the second and third room. The watcher's own user reads are counted:
/// the count is reset just before its slot and read just after it.
class RoomsDisplayNamesCostTest : public ::testing::Test
{
protected:
    static constexpr int kRoomCount = 20;

    // The initializers depend on the declaration order of the fields: the directory gives the
    // database its path, the storage wraps that database, and the engine is built on the storage.
    RoomsDisplayNamesCostTest()
        : m_storage(new UserRowCountingStorage(StorageCache::createImpl(
            new StorageImpl(m_dir.filePath(QStringLiteral("names.db")), nullptr), nullptr)))
        , m_engine(new engine_impl::EngineImpl(m_storage, nullptr))
    {
        // Creates the users in order, so that the position in m_userIds is also the number in the
        // nickname.
        for (int i = 0; i < 2 * kRoomCount; ++i) {
            m_userIds.append(m_engine->userEngine()->nextUserId());
            m_engine->userEngine()->createUser(nicknamed(m_userIds.last(), i));
        }
        for (int room = 0; room < kRoomCount; ++room) {
            const qint64 roomId = m_engine->roomEngine()->nextRoomId();
            QList<UserToRoomRelation> members;
            // Room r gets the users 2r and 2r + 1: room 0 has 0 and 1, room 5 has 10 and 11.
            for (const qint64 userId : { m_userIds.at(2 * room), m_userIds.at(2 * room + 1) })
                members.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
            // Room 0 already contains the first user. With these two he is in three rooms, and
            // rooms 1 and 2 have three members instead of two.
            if (room == 1 || room == 2)
                members.append(
                    UserToRoomRelation(m_userIds.first(), roomId, UserToRoomRelationProperties()));
            m_engine->roomEngine()->createRoom(
                Room(roomId, RoomType::Public, QString(), RoomProperties(), 1, 1),
                UserToRoomRelationSet(members));
            m_roomIds.append(roomId);
        }
        // Connected before the watcher exists. Qt runs the slots of a signal in the order of
        // connection, so this reset, the watcher's slot and the reading below follow one another;
        // moving one of the three would measure something else.
        QObject::connect(
            m_engine, &Engine::engineEvent, [this] { m_storage->counter()->resetRowsRead(); });
        m_watcher = RoomsDisplayNamesWatcher::instance(m_engine);
        QObject::connect(m_engine, &Engine::engineEvent,
            [this] { m_watcherRowsRead = m_storage->counter()->rowsRead(); });
        // Fills the cache with two views per room, 40 in all. The first user's own views of rooms
        // 1 and 2 are not asked for, which matters for the number of signals expected later.
        for (int room = 0; room < kRoomCount; ++room)
            for (const qint64 userId : { m_userIds.at(2 * room), m_userIds.at(2 * room + 1) })
                m_watcher->roomDisplayName(m_roomIds.at(room), userId);
    }
    // Runs before the members are destroyed, so the engine is gone while the temporary directory
    // with its database still exists.
    ~RoomsDisplayNamesCostTest() override { delete m_engine; }

    // The same id with another number gives the same user under a new nickname, which is how the
    // test renames him.
    static User nicknamed(qint64 userId, int nickname)
    {
        UserProperties properties;
        properties.setNickname(QStringLiteral("Nick %1").arg(nickname));
        return User(userId, QStringLiteral("user%1").arg(userId), QString(), UserStatus::Active,
            false, properties, 1, 1);
    }

    // Declared first, hence created before the storage that needs its path and destroyed after the
    // other fields.
    test_support::TempDir m_dir;
    UserRowCountingStorage* m_storage;
    Engine* m_engine;
    RoomsDisplayNamesWatcher* m_watcher = nullptr;
    QList<qint64> m_userIds;
    QList<qint64> m_roomIds;
    // Negative until the slot has run for the first time, a value that the lower bound in the test
    // would reject.
    qint64 m_watcherRowsRead = -1;
};

TEST_F(RoomsDisplayNamesCostTest, AUserUpdateReadsOnlyTheMembersOfThatUsersRooms)
{
    // A member added to a room of others: membership events leave the names alone, and the
    // update below must not reach this room either.
    m_engine->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(m_userIds.last(), m_roomIds.at(5), UserToRoomRelationProperties()));
    // The cached name of room 5 from before the new member joined. It serves as a marker: as long
    // as it comes back, the room has not been composed again.
    const QString staleName = m_watcher->roomDisplayName(m_roomIds.at(5), m_userIds.at(10));

    QSignalSpy spy(m_watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged);
    // Renames the first user, who is in rooms 0, 1 and 2 but not in room 5.
    m_engine->userEngine()->updateUser(nicknamed(m_userIds.first(), 99));

    // Every cached view of his three rooms names him: two viewers each.
    ASSERT_EQ(spy.count(), 6);
    // Each of the six names reads the room's two or three members, and nothing else.
    EXPECT_GE(m_watcherRowsRead, 6 * 2);
    // Reading each member once per name gives 2 x 2 rows for room 0 and 2 x 3 each for rooms 1 and
    // 2, which makes 16 and lies between 12 and 18. Loading all 40 users even once would go over
    // the limit.
    EXPECT_LE(m_watcherRowsRead, 6 * 3);
    // Goes through all cached views, not just the changed ones, and compares them with freshly
    // composed names to make sure that the small number of reads has left nothing out of date.
    for (int room = 0; room < kRoomCount; ++room) {
        for (const qint64 userId : { m_userIds.at(2 * room), m_userIds.at(2 * room + 1) }) {
            const QString cached = m_watcher->roomDisplayName(m_roomIds.at(room), userId);
            // The exception is room 5, whose cached name has to be the old one, as its membership
            // changed but none of its members was updated.
            if (room == 5) {
                EXPECT_EQ(cached, staleName);
            } else {
                EXPECT_EQ(cached,
                    RoomsDisplayNamesWatcher::composeRoomDisplayName(
                        m_roomIds.at(room), userId, m_engine))
                    << "room " << room << " viewer " << userId;
            }
        }
    }
    // The check above would also pass if cache and fresh name were both old; this one shows that
    // the new nickname has arrived.
    EXPECT_TRUE(m_watcher->roomDisplayName(m_roomIds.at(0), m_userIds.at(1))
                    .contains(QStringLiteral("Nick 99")));
    // Confirms that the marker is out of date indeed. If a fresh name were equal to it, the check
    // for room 5 would prove nothing.
    EXPECT_NE(staleName,
        RoomsDisplayNamesWatcher::composeRoomDisplayName(
            m_roomIds.at(5), m_userIds.at(10), m_engine));
}

// The key is the pair of room and user: neither id alone finds an entry, and removal takes all
// entries of a room at once.
TEST(RoomDisplayNameHashTest, StoresPairsAndDropsRooms)
{
    RoomDisplayNameHash hash;
    // A pair that was never stored yields a null string.
    EXPECT_TRUE(hash.value(1, 2).isNull());
    hash.insert(1, 2, QStringLiteral("a"));
    hash.insert(1, 3, QStringLiteral("b"));
    hash.insert(4, 2, QStringLiteral("c"));
    // Storing the same pair again replaces the earlier text.
    hash.insert(1, 2, QStringLiteral("d"));
    EXPECT_EQ(hash.value(1, 2), QStringLiteral("d"));
    EXPECT_TRUE(hash.value(1, 4).isNull());
    hash.removeByRoomId(1);
    EXPECT_TRUE(hash.value(1, 3).isNull());
    // Shares user 2 with a removed entry but belongs to room 4, so it has to survive.
    EXPECT_EQ(hash.value(4, 2), QStringLiteral("c"));
}

// --- server property watcher ---

class ServerPropertyWatcherTest : public UsersRoomsTestFixture
{
};

// Two unrelated events come first, a property of another type and a new user, to show that the
// watcher filters by type and not just by kind of event.
TEST_F(ServerPropertyWatcherTest, PassesOnChangesOfItsTypeOnly)
{
    ServerPropertyWatcher watcher(
        ServerPropertyType(ServerPropertyType::ServerPushNotificationOptions), engine(), nullptr);
    QSignalSpy spy(&watcher, &ServerPropertyWatcher::serverPropertyChanged);
    ServerPropertyEngine* properties = engine()->serverPropertyEngine();

    properties->setSmtpServerOptions(SmtpServerOptions(
        QStringLiteral("mail.test"), 25, QString(), QString(), QString(), QString(), false, false));
    addUser(QStringLiteral("somebody"));
    EXPECT_EQ(spy.count(), 0);

    const ServerPushNotificationOptions options(
        false, true, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS());
    properties->setServerPushNotificationOptions(options);
    ASSERT_EQ(spy.count(), 1);
    const auto event = spy.at(0).at(0).value<ServerPropertyChangedEngineEvent>();
    EXPECT_EQ(event.m_serverProperty.type(),
        ServerPropertyType(ServerPropertyType::ServerPushNotificationOptions));
    // The property had no value before, so the event's old property is null.
    EXPECT_TRUE(event.m_oldServerProperty.isNull());

    // Setting an equal value is not a change, and the count stays at one.
    properties->setServerPushNotificationOptions(options);
    EXPECT_EQ(spy.count(), 1);
}

// --- user name validator ---

class OrlimoUserNameInputValidatorTest : public UsersRoomsTestFixture
{
};

// The validator adds one rule, that a name may not be taken, to those of the base class. For names
// that are free it has to give the very same result as the base.
TEST_F(OrlimoUserNameInputValidatorTest, RejectsTakenNamesAfterBaseRules)
{
    addUser(QStringLiteral("dana"));
    const OrlimoUserNameInputValidator validator(engine(), nullptr);
    const UserNameInputValidator base;

    const InputValidationResult taken = validator.validate(QStringLiteral("dana"));
    EXPECT_FALSE(taken.isValid());
    // A taken name is offered back unchanged, without a suggestion for another one.
    EXPECT_EQ(taken.autoreplaceText(), QStringLiteral("dana"));
    EXPECT_EQ(taken.message(), QStringLiteral("The \"dana\" username is already taken"));
    EXPECT_EQ(taken.color(), QStringLiteral("#ff0000"));

    // Covers an ordinary name, an empty one, a long one and one with a blank. All four parts of
    // the result are compared with the base, so the expectations follow its rules without
    // repeating them.
    for (const QString& name : { QStringLiteral("Fresh.Name"), QString(), QString(129, u'x'),
             QStringLiteral("with space") }) {
        const InputValidationResult expected = base.validate(name);
        const InputValidationResult result = validator.validate(name);
        EXPECT_EQ(result.isValid(), expected.isValid()) << name.toStdString();
        EXPECT_EQ(result.autoreplaceText(), expected.autoreplaceText()) << name.toStdString();
        EXPECT_EQ(result.message(), expected.message()) << name.toStdString();
        EXPECT_EQ(result.color(), expected.color()) << name.toStdString();
    }
    EXPECT_TRUE(validator.validate(QStringLiteral("Fresh.Name")).isValid());
    // Accepted, but with its lower-case form as the replacement text.
    EXPECT_EQ(validator.validate(QStringLiteral("Fresh.Name")).autoreplaceText(),
        QStringLiteral("fresh.name"));
}

} // namespace
