/*
 * Checks how the engine keeps one snapshot per user session: setting, deleting, syncing the whole
 * set, and taking everything out. Each test changes the store through the engine and then reads it
 * back through the DAO, with the snapshots turned into short sorted strings for comparison.
 * Snapshots of users that don't exist are dropped. The fixture also requires every test to end
 * without a single engine event or log message, so the dropping has to be silent.
 */
#include "engine/tests/EngineTestStack.h"

#include "engine/src/UserSessionSnapshotEngine.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserSessionSnapshotDao.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine_test::EngineEventRecorder;
using engine_test::EngineTestStack;

// The user id isn't checked here, so tests can build snapshots for users that don't exist. The
// default time of 1000 serves tests in which the access time plays no part.
UserSessionSnapshot snapshot(const char* sessionId, qint64 userId, qint64 lastAccessed = 1000)
{
    return UserSessionSnapshot(
        QByteArray(sessionId), userId, UserSessionSnapshotProperties(), lastAccessed);
}

// (session id, user id, last access) of each snapshot, in session id order: the store keeps none.
QStringList describe(QList<UserSessionSnapshot> snapshots)
{
    // The list is taken by value, so sorting leaves the caller's list alone.
    std::sort(snapshots.begin(), snapshots.end(),
        [](const UserSessionSnapshot& a, const UserSessionSnapshot& b) {
            return a.userSessionId() < b.userSessionId();
        });
    QStringList result;
    for (const UserSessionSnapshot& s : snapshots) {
        result.append(QStringLiteral("%1/%2/%3")
                          .arg(QString::fromLatin1(s.userSessionId()))
                          .arg(s.userId())
                          .arg(s.lastAccessedByClientUtcMillis()));
    }
    return result;
}

class UserSessionSnapshotEngineTest : public testing::Test
{
protected:
    // Only users 1 and 2 exist, so ids such as 42 and 99 stand for missing users in the tests. The
    // recorder and the log capture are members and already active here, so any event or message
    // caused by this setup would fail TearDown.
    void SetUp() override
    {
        for (const qint64 userId : { 1, 2 }) {
            m_stack.storage()->userDao()->insertOrReplaceUser(
                User(userId, QStringLiteral("user%1").arg(userId), QString(),
                    UserStatus(UserStatus::Active), false, UserProperties(), 10, 20));
        }
    }
    // Runs after each test, so even the cases with missing users or unknown sessions must pass
    // without an event or a message. On failure the collected texts are printed.
    void TearDown() override
    {
        EXPECT_EQ(m_recorder.count(), 0) << m_recorder.texts().join(u'\n').toStdString();
        EXPECT_TRUE(m_log.texts().isEmpty()) << m_log.texts().join(u'\n').toStdString();
    }

    UserSessionSnapshotEngine* engine() const
    {
        return m_stack.engine()->userSessionSnapshotEngine();
    }
    // Reads through the DAO, because taking the snapshots through the engine would empty the store
    // being checked.
    QStringList stored() const
    {
        return describe(
            m_stack.databaseStorage()->userSessionSnapshotDao()->allUserSessionSnapshots());
    }

    // Must stay the first member: the recorder is built from this stack's engine, and members are
    // destroyed in reverse order, so the stack outlives the recorder.
    EngineTestStack m_stack;
    EngineEventRecorder m_recorder { m_stack.engine() };
    test_support::LogCapture m_log;
};

TEST_F(UserSessionSnapshotEngineTest, TakeAllEmptiesTheStore)
{
    engine()->setUserSessionSnapshot(snapshot("a", 1));
    engine()->setUserSessionSnapshot(snapshot("b", 2));
    EXPECT_EQ(describe(engine()->takeAllUserSessionSnapshots()),
        (QStringList { QStringLiteral("a/1/1000"), QStringLiteral("b/2/1000") }));
    EXPECT_TRUE(stored().isEmpty());
    // A second call finds nothing, so a snapshot is handed out only once.
    EXPECT_TRUE(engine()->takeAllUserSessionSnapshots().isEmpty());
}

TEST_F(UserSessionSnapshotEngineTest, SyncReplacesTheStoredSetWithSnapshotsOfExistingUsers)
{
    engine()->setUserSessionSnapshot(snapshot("old", 1));
    // The new list replaces the stored set, so "old" disappears although its user exists. "gone"
    // belongs to missing user 99 and is skipped without stopping "b" after it from being stored.
    engine()->syncUserSessionSnapshots(
        { snapshot("a", 1, 5), snapshot("gone", 99, 6), snapshot("b", 2, 7) });
    EXPECT_EQ(stored(), (QStringList { QStringLiteral("a/1/5"), QStringLiteral("b/2/7") }));

    engine()->syncUserSessionSnapshots({});
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(UserSessionSnapshotEngineTest, SetReplacesTheSessionsSnapshot)
{
    engine()->setUserSessionSnapshot(snapshot("a", 1, 5));
    // The session id is the key: the second write for "a" replaces time 5 with 6 and adds no
    // second entry.
    engine()->setUserSessionSnapshot(snapshot("a", 1, 6));
    engine()->setUserSessionSnapshot(snapshot("b", 2, 7));
    EXPECT_EQ(stored(), (QStringList { QStringLiteral("a/1/6"), QStringLiteral("b/2/7") }));
}

TEST_F(UserSessionSnapshotEngineTest, SetForAMissingUserOnlyRemovesTheOldSnapshot)
{
    engine()->setUserSessionSnapshot(snapshot("a", 1, 5));
    // The old snapshot of session "a" is removed even though it belonged to existing user 1 and
    // the new one can't be stored. Keeping it would leave the session tied to a user it no longer
    // names.
    engine()->setUserSessionSnapshot(snapshot("a", 99, 6));
    EXPECT_TRUE(stored().isEmpty());
    engine()->setUserSessionSnapshot(snapshot("c", 42, 6));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(UserSessionSnapshotEngineTest, DeleteRemovesOnlyThatSession)
{
    // Both sessions belong to user 1, so a deletion that went by user would also remove "b". The
    // unknown id is ignored.
    engine()->setUserSessionSnapshot(snapshot("a", 1));
    engine()->setUserSessionSnapshot(snapshot("b", 1));
    engine()->deleteUserSessionSnapshotByUserSessionId(QByteArray("a"));
    engine()->deleteUserSessionSnapshotByUserSessionId(QByteArray("unknown"));
    EXPECT_EQ(stored(), (QStringList { QStringLiteral("b/1/1000") }));
}

} // namespace
