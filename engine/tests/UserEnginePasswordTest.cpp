#include "engine/src/PasswordHashing.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserUpdatedEngineEvent.h"
#include "engine/src/impl/UserEngineImpl.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/src/UserSet.h"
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

const QString kPasswordSha1 = User::passwordHash(QStringLiteral("s3cret"));
const QString kOtherPasswordSha1 = User::passwordHash(QStringLiteral("other"));

class UserEnginePasswordTest : public UsersRoomsTestFixture
{
protected:
    UserEngine* users() const { return engine()->userEngine(); }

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
    EngineEventRecorder recorder(engine());
    QStringList eventHashes;
    recorder.onEvent = [&](const EngineEvent& event) {
        const auto& updated = static_cast<const UserUpdatedEngineEvent&>(event);
        eventHashes.append(updated.m_user.passwordHash());
    };

    // A caller that changes something else hands the stored value back unchanged.
    users()->updateUser(created);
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
    const qint64 userId = addUser(QStringLiteral("directory user"));

    EXPECT_TRUE(users()->findUserByUserId(userId).passwordHash().isEmpty());
    EXPECT_FALSE(PasswordHashing::matches(
        users()->findUserByUserId(userId).passwordHash(), User::passwordHash(QString())));
}

TEST_F(UserEnginePasswordTest, StartUpUpgradeRewritesLegacyHashesOnlyAndQuietly)
{
    // Users of an older database, written past the engine as a conversion would.
    UserDao* dao = storage()->userDao();
    dao->insertOrReplaceUser(
        makeUser(dao->nextUserId(), QStringLiteral("legacy"), false, kPasswordSha1));
    dao->insertOrReplaceUser(makeUser(
        dao->nextUserId(), QStringLiteral("legacy upper"), true, kOtherPasswordSha1.toUpper()));
    const qint64 newUserId = users()->nextUserId();
    users()->createUser(makeUser(newUserId, QStringLiteral("new"), false, kPasswordSha1));
    dao->insertOrReplaceUser(makeUser(dao->nextUserId(), QStringLiteral("no password")));
    const UserSet before = users()->allUsers();
    ASSERT_EQ(before.users().size(), 4);
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    auto* userEngine = static_cast<engine_impl::UserEngineImpl*>(users());
    const int mainThreadDigests = PasswordHashing::digestCountOnThisThread();
    EXPECT_EQ(userEngine->upgradeLegacyPasswordHashes(), 2);
    // The stretches ran on the pool's threads; this thread only waited and wrote.
    EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), mainThreadDigests);
    EngineTestStack::endPass();

    EXPECT_EQ(capture.texts(QtInfoMsg),
        QStringList {
            QStringLiteral("Password hashes upgraded to the salted, stretched form: 2 users") });
    EXPECT_EQ(recorder.count(), 0);
    const UserSet after = users()->allUsers();
    ASSERT_EQ(after.users().size(), 4);
    for (qsizetype i = 0; i < after.users().size(); ++i) {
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
    EXPECT_EQ(after.users().at(2).passwordHash(), before.users().at(2).passwordHash());
    EXPECT_TRUE(after.users().at(3).passwordHash().isEmpty());

    // A second start finds nothing left to do.
    LogCapture secondCapture;
    EXPECT_EQ(userEngine->upgradeLegacyPasswordHashes(), 0);
    EXPECT_EQ(secondCapture.texts(QtInfoMsg),
        QStringList {
            QStringLiteral("Password hashes upgraded to the salted, stretched form: 0 users") });
}

TEST(UserEnginePasswordStartTest, EngineStartUpgradesTheLegacyHashesOfTheDatabase)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("converted.db"));
    {
        StorageImpl converted(path, nullptr);
        converted.userDao()->insertOrReplaceUser(
            UsersRoomsTestFixture::makeUser(1, QStringLiteral("legacy"), false, kPasswordSha1));
        EngineTestStack::endPass();
    }
    LogCapture capture;

    auto* engine = new engine_impl::EngineImpl(
        StorageCache::createImpl(new StorageImpl(path, nullptr), nullptr), nullptr);
    const QString stored = engine->userEngine()->findUserByUserId(1).passwordHash();
    EngineTestStack::endPass();
    delete engine;

    EXPECT_TRUE(PasswordHashing::isStretchedHash(stored));
    EXPECT_TRUE(PasswordHashing::matches(stored, kPasswordSha1));
    EXPECT_EQ(capture.count(QtInfoMsg, QStringLiteral("Password hashes upgraded")), 1);
    StorageImpl reopened(path, nullptr);
    EXPECT_EQ(reopened.userDao()->findUserByUserId(1).passwordHash(), stored);
}

TEST_F(UserEnginePasswordTest, NoLogLineShowsAPasswordHash)
{
    LogCapture capture;
    const qint64 userId = users()->nextUserId();
    users()->createUser(makeUser(userId, QStringLiteral("anna"), false, kPasswordSha1));
    users()->createUser(makeUser(userId, QStringLiteral("anna"), false, kPasswordSha1));
    const QString stored = users()->findUserByUserId(userId).passwordHash();
    users()->deleteUserByUserId(userId);

    ASSERT_FALSE(capture.texts().isEmpty());
    for (const QString& text : capture.texts()) {
        EXPECT_FALSE(text.contains(kPasswordSha1)) << text.toStdString();
        EXPECT_FALSE(text.contains(stored.section(QLatin1Char('$'), 3, 3))) << text.toStdString();
    }
}

} // namespace
} // namespace engine_test
