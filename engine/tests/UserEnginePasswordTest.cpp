/*
 * Tests that the user engine never stores a password digest as it was handed over, but turns it
 * into a salted, stretched value that can still be verified. They follow a hash through creation,
 * update and the upgrade at engine start, and compare what the engine returns with what the
 * database file holds. Values that are neither a plain digest, a valid stretched text nor empty
 * must be refused, without being quoted in the log. Engine writes are followed by endPass() before
 * the database is read directly.
 */
#include "engine/src/PasswordHashing.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserUpdatedEngineEvent.h"
#include "engine/src/impl/UserEngineImpl.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/users_rooms/src/UserSet.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/UserDao.h"
#include "storage_cache/src/StorageCache.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace engine_test {
namespace {

using test_support::LogCapture;

// The plain digests a caller hands over. They are the input to stretching and also what matches()
// is given when a password is verified.
const QString kPasswordSha1 = User::passwordHash(QStringLiteral("s3cret"));
const QString kOtherPasswordSha1 = User::passwordHash(QStringLiteral("other"));

class UserEnginePasswordTest : public UsersRoomsTestFixture
{
protected:
    UserEngine* users() const { return engine()->userEngine(); }

    // Rebuilds the user with another hash and every other field as it was, the last-modified time
    // included, so a comparison with the original shows a difference in the hash alone.
    static User withPasswordHash(const User& user, const QString& passwordHash)
    {
        return User(user.userId(), user.userName(), passwordHash, user.status(), user.isAdmin(),
            user.properties(), user.createdUtcMillis(), user.lastModifiedUtcMillis());
    }

    /// What the database file holds, past the storage cache.
    QString storedInDatabase(qint64 userId) const
    {
        return m_stack.databaseStorage()->userDao()->findUserByUserId(userId).passwordHash();
    }
};

TEST_F(UserEnginePasswordTest, CreatedUserHoldsTheStretchedFormThatVerifies)
{
    const qint64 userId = users()->nextUserId();
    users()->createUser(makeUser(userId, QStringLiteral("anna"), false, kPasswordSha1));
    EngineTestStack::endPass();

    const QString stored = users()->findUserByUserId(userId).passwordHash();
    EXPECT_EQ(storedInDatabase(userId), stored);
    // Checks the form from both sides: the value is no longer a plain digest, it is a stretched
    // one, and the digest does not appear anywhere inside it. It must still accept the right
    // password and reject another.
    EXPECT_FALSE(PasswordHashing::isLegacyHash(stored));
    EXPECT_TRUE(PasswordHashing::isStretchedHash(stored));
    EXPECT_FALSE(stored.contains(kPasswordSha1));
    EXPECT_TRUE(PasswordHashing::matches(stored, kPasswordSha1));
    EXPECT_FALSE(PasswordHashing::matches(stored, kOtherPasswordSha1));
    // The stored text itself is no password.
    EXPECT_FALSE(PasswordHashing::matches(stored, stored));
}

TEST_F(UserEnginePasswordTest, UpdateStretchesANewPasswordAndKeepsAStretchedOne)
{
    const qint64 userId = users()->nextUserId();
    users()->createUser(makeUser(userId, QStringLiteral("anna"), false, kPasswordSha1));
    const User created = users()->findUserByUserId(userId);
    // The recorder starts after the creation, so only update events reach the handler below, and
    // its unchecked cast depends on that.
    EngineEventRecorder recorder(engine());
    QStringList eventHashes;
    recorder.onEvent = [&](const EngineEvent& event) {
        const auto& updated = static_cast<const UserUpdatedEngineEvent&>(event);
        eventHashes.append(updated.m_user.passwordHash());
    };

    // A caller that changes something else hands the stored value back unchanged.
    users()->updateUser(created);
    // The stored text must come back identical. Stretching it a second time would leave a value
    // that the user's password no longer matches.
    EXPECT_EQ(users()->findUserByUserId(userId).passwordHash(), created.passwordHash());

    users()->updateUser(withPasswordHash(created, kOtherPasswordSha1));
    const QString changed = users()->findUserByUserId(userId).passwordHash();
    EXPECT_FALSE(PasswordHashing::isLegacyHash(changed));
    EXPECT_TRUE(PasswordHashing::matches(changed, kOtherPasswordSha1));
    EXPECT_FALSE(PasswordHashing::matches(changed, kPasswordSha1));

    // Listeners see what is stored, never the unsalted form.
    EXPECT_EQ(eventHashes, (QStringList { created.passwordHash(), changed }));
}

TEST_F(UserEnginePasswordTest, EmptyHashIsStoredAsGivenAndMatchesNothing)
{
    // This user is added without a password, which leaves the hash empty.
    const qint64 userId = addUser(QStringLiteral("directory user"));

    EXPECT_TRUE(users()->findUserByUserId(userId).passwordHash().isEmpty());
    // Even the digest of an empty password must not match, or a user without a password could be
    // verified by leaving the password blank.
    EXPECT_FALSE(PasswordHashing::matches(
        users()->findUserByUserId(userId).passwordHash(), User::passwordHash(QString())));
}

TEST_F(UserEnginePasswordTest, StartUpUpgradeRewritesLegacyHashesOnlyAndQuietly)
{
    // Users of an older database, written past the engine as a conversion would.
    UserDao* dao = storage()->userDao();
    dao->insertOrReplaceUser(
        makeUser(dao->nextUserId(), QStringLiteral("legacy"), false, kPasswordSha1));
    // The same kind of digest in upper case. The upgrade must recognise it too, and the result
    // must match the digest as User::passwordHash() gives it, which is checked further down.
    dao->insertOrReplaceUser(makeUser(
        dao->nextUserId(), QStringLiteral("legacy upper"), true, kOtherPasswordSha1.toUpper()));
    // The third user comes through the engine and is already stretched, the fourth has no
    // password. Neither may be touched by the upgrade.
    const qint64 newUserId = users()->nextUserId();
    users()->createUser(makeUser(newUserId, QStringLiteral("new"), false, kPasswordSha1));
    dao->insertOrReplaceUser(makeUser(dao->nextUserId(), QStringLiteral("no password")));
    const UserSet before = users()->allUsers();
    // Stops the test here if a user is missing, since the users are later read by position: 0 and
    // 1 legacy, 2 stretched, 3 empty.
    ASSERT_EQ(before.users().size(), 4);
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    auto* userEngine = static_cast<engine_impl::UserEngineImpl*>(users());
    // The count is kept per thread, so an unchanged value after the upgrade proves that no digest
    // was computed on this one.
    const int mainThreadDigests = PasswordHashing::digestCountOnThisThread();
    // Two of the four users hold a plain digest, hence 2.
    EXPECT_EQ(userEngine->upgradeLegacyPasswordHashes(), 2);
    // The stretches ran on the pool's threads; this thread only waited and wrote.
    EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), mainThreadDigests);
    EngineTestStack::endPass();

    EXPECT_EQ(capture.texts(QtInfoMsg),
        QStringList {
            QStringLiteral("Password hashes upgraded to the salted, stretched form: 2 users") });
    // The upgrade must announce nothing, unlike updateUser(), which sends an event even when the
    // hash stays the same.
    EXPECT_EQ(recorder.count(), 0);
    const UserSet after = users()->allUsers();
    ASSERT_EQ(after.users().size(), 4);
    for (qsizetype i = 0; i < after.users().size(); ++i) {
        // Pairs the users by position, which works because the upgrade neither adds, removes nor
        // renumbers any.
        const User& old = before.users().at(i);
        const User& now = after.users().at(i);
        EXPECT_FALSE(PasswordHashing::isLegacyHash(now.passwordHash()))
            << now.userName().toStdString();
        EXPECT_EQ(storedInDatabase(now.userId()), now.passwordHash());
        // Nothing but the hash changes, so clients see no change of the user.
        EXPECT_EQ(withPasswordHash(now, old.passwordHash()), old);
    }
    EXPECT_TRUE(PasswordHashing::matches(after.users().at(0).passwordHash(), kPasswordSha1));
    EXPECT_TRUE(PasswordHashing::matches(after.users().at(1).passwordHash(), kOtherPasswordSha1));
    // The exact text has to survive. A value stretched again with a new salt would differ here
    // even if it still verified.
    EXPECT_EQ(after.users().at(2).passwordHash(), before.users().at(2).passwordHash());
    EXPECT_TRUE(after.users().at(3).passwordHash().isEmpty());

    // A second start finds nothing left to do.
    LogCapture secondCapture;
    // The first run left no plain digest behind, so this one counts 0 and still writes its log
    // line.
    EXPECT_EQ(userEngine->upgradeLegacyPasswordHashes(), 0);
    EXPECT_EQ(secondCapture.texts(QtInfoMsg),
        QStringList {
            QStringLiteral("Password hashes upgraded to the salted, stretched form: 0 users") });
}

// Uses no fixture, because the engine has to be built over a database file that already holds a
// legacy user.
TEST(UserEnginePasswordStartTest, EngineStartUpgradesTheLegacyHashesOfTheDatabase)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("converted.db"));
    {
        // This scope ends the first storage before the engine opens the same file, and endPass()
        // runs while that storage still exists.
        StorageImpl converted(path, nullptr);
        converted.userDao()->insertOrReplaceUser(
            UsersRoomsTestFixture::makeUser(1, QStringLiteral("legacy"), false, kPasswordSha1));
        EngineTestStack::endPass();
    }
    LogCapture capture;

    // Nothing here asks for the upgrade, so constructing the engine must be enough: the hash is
    // read right afterwards and has to be stretched by then. The engine has no parent and is
    // deleted by hand.
    auto* engine = new engine_impl::EngineImpl(
        StorageCache::createImpl(new StorageImpl(path, nullptr), nullptr), nullptr);
    const QString stored = engine->userEngine()->findUserByUserId(1).passwordHash();
    EngineTestStack::endPass();
    delete engine;

    EXPECT_TRUE(PasswordHashing::isStretchedHash(stored));
    EXPECT_TRUE(PasswordHashing::matches(stored, kPasswordSha1));
    EXPECT_EQ(capture.count(QtInfoMsg, QStringLiteral("Password hashes upgraded")), 1);
    // Opened only after the engine is gone, to show that the upgraded value reached the file and
    // not just the cache.
    StorageImpl reopened(path, nullptr);
    EXPECT_EQ(reopened.userDao()->findUserByUserId(1).passwordHash(), stored);
}

// Builds a stretched text that claims the given number of iterations without the cost of running
// them. It stretches with a single iteration and then rewrites the count, so 1000 turns "$1$" into
// "$1000$". The digest therefore does not belong to the count, and the result is fit for checks of
// form but not for verifying a password.
QString stretchedWithIterations(int iterations)
{
    return PasswordHashing::stretch(kPasswordSha1, QByteArrayLiteral("sixteen byte slt"), 1)
        .replace(QStringLiteral("$1$"), QStringLiteral("$%1$").arg(iterations));
}

struct GivenHashCase
{
    // Becomes part of the test's name, so it has to be unique within the suite and made of
    // letters, digits and underscores.
    const char* name;
    QString given;
    // True when the engine accepts the value, either as given or after stretching it.
    bool isStored;
};

class UserEngineGivenHashTest : public UserEnginePasswordTest,
                                public ::testing::WithParamInterface<GivenHashCase>
{
};

// Whatever a caller hands the engine, what lands in the database is a stretched value or
// nothing; anything else is refused without a trace of it in the log.
TEST_P(UserEngineGivenHashTest, OnlyStretchedOrEmptyValuesAreStored)
{
    const GivenHashCase& c = GetParam();
    // Each value is tried on both ways in: creating a new user, and updating this one, which
    // starts with a valid hash.
    const qint64 existingId = users()->nextUserId();
    users()->createUser(makeUser(existingId, QStringLiteral("anna"), false, kPasswordSha1));
    const User existing = users()->findUserByUserId(existingId);
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    const qint64 newId = users()->nextUserId();
    users()->createUser(makeUser(newId, QStringLiteral("bert"), false, c.given));
    users()->updateUser(withPasswordHash(existing, c.given));
    EngineTestStack::endPass();

    const User created = users()->findUserByUserId(newId);
    const User updated = users()->findUserByUserId(existingId);
    if (c.isStored) {
        ASSERT_FALSE(created.isNull());
        EXPECT_TRUE(PasswordHashing::isStorable(created.passwordHash()));
        EXPECT_TRUE(PasswordHashing::isStorable(updated.passwordHash()));
        // One event for the creation and one for the update.
        EXPECT_EQ(recorder.count(), 2);
        EXPECT_TRUE(capture.texts(QtCriticalMsg).isEmpty());
        return;
    }
    // A refusal drops the whole operation: the new user exists neither in the engine nor in
    // storage, and the existing one keeps all its fields, not just the hash.
    EXPECT_TRUE(created.isNull());
    EXPECT_TRUE(storage()->userDao()->findUserByUserId(newId).isNull());
    EXPECT_EQ(updated, existing);
    EXPECT_EQ(storedInDatabase(existingId), existing.passwordHash());
    EXPECT_EQ(recorder.count(), 0);
    // Both counts are 2, so the refusals of the creation and the update are the only critical
    // messages.
    EXPECT_EQ(capture.texts(QtCriticalMsg).size(), 2);
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Refused a password hash")), 2);
    // An empty value would be found in every text, but that case is accepted and has returned
    // above.
    for (const QString& text : capture.texts())
        EXPECT_FALSE(text.contains(c.given)) << text.toStdString();
}

// The cases sit in pairs around the limits: the full digest against its first 39 characters, and
// the greatest permitted iteration count against one more. The last one changes only the
// algorithm's name in an otherwise acceptable text.
INSTANTIATE_TEST_SUITE_P(Values, UserEngineGivenHashTest,
    ::testing::Values(GivenHashCase { "Sha1Hex", kPasswordSha1, true },
        GivenHashCase { "Empty", QString(), true },
        GivenHashCase { "Stretched", stretchedWithIterations(1000), true },
        GivenHashCase { "StretchedAtTheIterationLimit",
            stretchedWithIterations(PasswordHashing::kMaxIterations), true },
        GivenHashCase { "ClearPassword", QStringLiteral("s3cret"), false },
        GivenHashCase { "Sha1HexCutShort", kPasswordSha1.left(39), false },
        GivenHashCase { "StretchedAboveTheIterationLimit",
            stretchedWithIterations(PasswordHashing::kMaxIterations + 1), false },
        GivenHashCase { "OtherAlgorithm",
            stretchedWithIterations(1000).replace(
                QStringLiteral("pbkdf2-sha256"), QStringLiteral("pbkdf2-sha1")),
            false }),
    [](const ::testing::TestParamInfo<GivenHashCase>& info) {
        return std::string(info.param.name);
    });

// A value already stored that the engine would not take today (an older database) stays as it
// is when something else of the user changes, so that the change is not lost.
TEST_F(UserEnginePasswordTest, UnreadableStoredValueDoesNotBlockOtherChanges)
{
    // One iteration above the limit, the same value that the engine refuses from a caller above.
    // It is written through the DAO because the engine would not store it.
    const QString unreadable = stretchedWithIterations(PasswordHashing::kMaxIterations + 1);
    const qint64 userId = storage()->userDao()->nextUserId();
    storage()->userDao()->insertOrReplaceUser(
        makeUser(userId, QStringLiteral("old"), false, unreadable));
    const User before = users()->findUserByUserId(userId);
    LogCapture capture;

    // Changes the status and the last-modified time but hands back the stored hash. That equality
    // with the stored value is what lets the update through.
    users()->updateUser(User(userId, before.userName(), before.passwordHash(),
        UserStatus::Suspended, before.isAdmin(), before.properties(), before.createdUtcMillis(),
        before.lastModifiedUtcMillis() + 1));

    const User after = users()->findUserByUserId(userId);
    EXPECT_EQ(after.status(), UserStatus::Suspended);
    EXPECT_EQ(after.passwordHash(), unreadable);
    EXPECT_TRUE(capture.texts(QtCriticalMsg).isEmpty());
    // It verifies no password: its count is not even computed.
    EXPECT_FALSE(PasswordHashing::matches(unreadable, kPasswordSha1));
}

TEST_F(UserEnginePasswordTest, NoLogLineShowsAPasswordHash)
{
    LogCapture capture;
    const qint64 userId = users()->nextUserId();
    users()->createUser(makeUser(userId, QStringLiteral("anna"), false, kPasswordSha1));
    // Repeats the creation with a taken id, so that the failing path writes its log line too.
    users()->createUser(makeUser(userId, QStringLiteral("anna"), false, kPasswordSha1));
    const QString stored = users()->findUserByUserId(userId).passwordHash();
    users()->deleteUserByUserId(userId);

    // Without any log text the loop below would pass while checking nothing.
    ASSERT_FALSE(capture.texts().isEmpty());
    for (const QString& text : capture.texts()) {
        EXPECT_FALSE(text.contains(kPasswordSha1)) << text.toStdString();
        // Looks for one '$'-separated field, the fourth, instead of the whole stored text, so a
        // line that quotes only that part is caught as well.
        EXPECT_FALSE(text.contains(stored.section(QLatin1Char('$'), 3, 3))) << text.toStdString();
    }
}

} // namespace
} // namespace engine_test
