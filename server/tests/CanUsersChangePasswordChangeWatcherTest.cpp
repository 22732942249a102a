/*
 * Drives permission changes through the server property engine and reads back from the user engine
 * whether a forced password change survived. The fixture stores two users with the flag and one
 * without, and each test then replaces the global permissions as a whole. Together the tests fix
 * one rule: the flag goes when a single permission, the fourth constructor argument, changes to
 * Denied. Another state, Denied stored again or a change of the other six permissions leaves it
 * standing.
 */
#include "server/src/CanUsersChangePasswordChangeWatcher.h"

#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "server/tests/SessionsServerFixture.h"

namespace sessions_test {
namespace {

// The seven permissions are positional. Six stay Granted and the fourth takes the given state, so
// two calls with different states differ in that one alone.
GlobalPermissions withCanChangePassword(PermissionState state)
{
    const PermissionState granted = PermissionState::Granted;
    return GlobalPermissions(granted, granted, granted, state, granted, granted, granted);
}

// Two users must change their password; a third need not.
class CanUsersChangePasswordChangeWatcherTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function; without this check
        // the lines below would go on with a fixture that is half built.
        if (HasFatalFailure())
            return;
        // Added only when the server's object tree holds none yet, so that the tests do not run
        // with two of them.
        if (!server()->findChild<CanUsersChangePasswordChangeWatcher*>())
            new CanUsersChangePasswordChangeWatcher(server());
        forcedA = addForcedUser(QStringLiteral("forced-a"));
        forcedB = addForcedUser(QStringLiteral("forced-b"));
        unforced = addUser(QStringLiteral("unforced"));
    }

    qint64 addForcedUser(const QString& userName)
    {
        const qint64 userId = addUser(userName);
        setForced(userId, true);
        return userId;
    }

    void setForced(qint64 userId, bool forced)
    {
        const User user = userEngine()->findUserByUserId(userId);
        UserProperties properties = user.properties();
        properties.setIsUserForcedToChangeItsPassword(forced);
        // The stored user is replaced by a copy that differs in the flag and in a modification
        // time one millisecond later.
        userEngine()->updateUser(
            User(user.userId(), user.userName(), user.passwordHash(), user.status(), user.isAdmin(),
                properties, user.createdUtcMillis(), user.lastModifiedUtcMillis() + 1));
    }

    bool isForced(qint64 userId) const
    {
        return userEngine()
            ->findUserByUserId(userId)
            .properties()
            .isUserForcedToChangeItsPassword();
    }

    UserEngine* userEngine() const { return engine()->userEngine(); }

    void setCanChangePassword(PermissionState state)
    {
        engine()->serverPropertyEngine()->setBasicGlobalPermissions(withCanChangePassword(state));
    }

    qint64 forcedA = 0, forcedB = 0, unforced = 0;
};

TEST_F(CanUsersChangePasswordChangeWatcherTest, OnlyAChangeToDeniedLiftsTheForcedChange)
{
    setCanChangePassword(PermissionState::Inherited);
    EXPECT_TRUE(isForced(forcedA));
    EXPECT_TRUE(isForced(forcedB));

    // Both copies are taken after the flags were set and before the denial, so the comparisons
    // below show only what the denial wrote.
    const User unforcedBefore = userEngine()->findUserByUserId(unforced);
    const User forcedBefore = userEngine()->findUserByUserId(forcedA);
    setCanChangePassword(PermissionState::Denied);
    EXPECT_FALSE(isForced(forcedA));
    EXPECT_FALSE(isForced(forcedB));
    // The rest of the user stays; a user without the flag is not rewritten.
    const User forcedAfter = userEngine()->findUserByUserId(forcedA);
    EXPECT_EQ(forcedAfter.userName(), forcedBefore.userName());
    EXPECT_EQ(forcedAfter.passwordHash(), forcedBefore.passwordHash());
    EXPECT_EQ(forcedAfter.status(), forcedBefore.status());
    EXPECT_EQ(forcedAfter.createdUtcMillis(), forcedBefore.createdUtcMillis());
    EXPECT_GT(forcedAfter.lastModifiedUtcMillis(), forcedBefore.lastModifiedUtcMillis());
    EXPECT_EQ(userEngine()->findUserByUserId(unforced), unforcedBefore);

    // Denied stored again is no change.
    setForced(forcedA, true);
    // The state has been Denied since the step above, so the flag set anew must stay: the
    // transition lifts it, not the state.
    setCanChangePassword(PermissionState::Denied);
    EXPECT_TRUE(isForced(forcedA));
    // Back to Granted lifts nothing either.
    setCanChangePassword(PermissionState::Granted);
    EXPECT_TRUE(isForced(forcedA));
}

TEST_F(CanUsersChangePasswordChangeWatcherTest, OtherPermissionsAndPropertiesLeaveTheFlag)
{
    // The mirror image of the helper: six permissions are Denied and the fourth is Granted. A
    // watcher that read the wrong position would lift the flags here.
    engine()->serverPropertyEngine()->setBasicGlobalPermissions(
        GlobalPermissions(PermissionState::Denied, PermissionState::Denied, PermissionState::Denied,
            PermissionState::Granted, PermissionState::Denied, PermissionState::Denied,
            PermissionState::Denied));
    EXPECT_TRUE(isForced(forcedA));
    EXPECT_TRUE(isForced(forcedB));
}

} // namespace
} // namespace sessions_test
