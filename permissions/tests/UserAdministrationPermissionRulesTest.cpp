/*
 * Checks which requesters may carry out user administration and what reason a refusal gives. The
 * fixture fills the engine with users who differ in role, status or one denied right, and the
 * table rows name a rule, its users and the expected decision. Rows hold factories, since the
 * watchers need the engine of the running test. The event tests then keep a watcher alive while
 * users or server permissions change, and count its signals to see that it decides again, and that
 * it stays silent when its decision is unaffected.
 */
#include "engine/src/EngineError.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserStatus.h"
#include "permissions/src/AdminActionPermissionWatcher.h"
#include "permissions/src/CanRenewWebApiAccessTokenPermissionWatcher.h"
#include "permissions/src/CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher.h"
#include "permissions/src/Permission.h"
#include "permissions/src/SearchUserPermissionWatcher.h"
#include "permissions/src/SetUserAdminRolePermissionWatcher.h"
#include "permissions/src/SetUserPasswordPermissionWatcher.h"
#include "permissions/src/SetUserStatusPermissionWatcher.h"
#include "permissions/src/UpdateUserProfilePermissionWatcher.h"
#include "test_support/src/Printers.h"

#include <QList>
#include <QSignalSpy>
#include <QString>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using engine_test::UsersRoomsTestFixture;

// The ids tie the table rows to the users added in SetUp. The last one is never added, so it
// stands for a user who can't be found.
constexpr qint64 kAdmin = 1;
constexpr qint64 kAdmin2 = 2;
constexpr qint64 kSuspendedAdmin = 3;
constexpr qint64 kPlain = 4;
constexpr qint64 kNoRoomCreation = 5;
constexpr qint64 kNoDetails = 6;
constexpr qint64 kNoPassword = 7;
constexpr qint64 kForced = 8;
constexpr qint64 kNoRenew = 9;
constexpr qint64 kDeleting = 10;
constexpr qint64 kSuspended = 11;
constexpr qint64 kMissing = 999;

// Global permissions with the fields at the given indexes (constructor order) Denied, the rest
// Inherited, so the server's all-granted basic level shows through.
GlobalPermissions denying(const QList<int>& deniedIndexes)
{
    // Any index not listed is Inherited, so denying({ 0, 1 }) refuses the first two rights and
    // leaves the other five to the server's basic level.
    const auto state = [&deniedIndexes](int index) {
        return deniedIndexes.contains(index) ? PermissionState(PermissionState::Denied)
                                             : PermissionState(PermissionState::Inherited);
    };
    return GlobalPermissions(state(0), state(1), state(2), state(3), state(4), state(5), state(6));
}
// Positions in the GlobalPermissions constructor. They must follow its parameter order, or
// denying() would silently refuse a different right.
constexpr int kCanCreatePrivateRoom = 0;
constexpr int kCanCreatePublicRoom = 1;
constexpr int kCanSeeDetails = 2;
constexpr int kCanChangePassword = 3;
constexpr int kCanRenewToken = 6;

class UserAdministrationRulesFixture : public UsersRoomsTestFixture
{
protected:
    void SetUp() override
    {
        add(kAdmin, "admin", UserStatus::Active, true);
        add(kAdmin2, "admin2", UserStatus::Active, true);
        // Holds the admin flag but isn't active, to show that the flag alone doesn't give admin
        // rights.
        add(kSuspendedAdmin, "suspended.admin", UserStatus::Suspended, true);
        // The only user with a nickname. The status messages show it in place of the user name, so
        // they say "Plain Person" here but "deleting" for a user without one.
        add(kPlain, "plain", UserStatus::Active, false, {}, QStringLiteral("Plain Person"));
        add(kNoRoomCreation, "norooms", UserStatus::Active, false,
            denying({ kCanCreatePrivateRoom, kCanCreatePublicRoom }));
        add(kNoDetails, "nodetails", UserStatus::Active, false, denying({ kCanSeeDetails }));
        add(kNoPassword, "nopassword", UserStatus::Active, false, denying({ kCanChangePassword }));
        // Is denied the right to change the password and yet forced to change it. Together with
        // the user above, who has the same denial without the force, this shows that the force
        // wins.
        add(kForced, "forced", UserStatus::Active, false, denying({ kCanChangePassword }), {},
            true);
        add(kNoRenew, "norenew", UserStatus::Active, false, denying({ kCanRenewToken }));
        add(kDeleting, "deleting", UserStatus::DeletionInProgress, false);
        add(kSuspended, "suspended", UserStatus::Suspended, false);
    }

    // The defaults describe an ordinary user with no personal permissions set, no nickname and no
    // forced password change, so a call spells out only what sets its user apart.
    void add(qint64 userId, const char* userName, UserStatus::Value status, bool isAdmin,
        const GlobalPermissions& personal = GlobalPermissions(), const QString& nickname = {},
        bool forced = false)
    {
        UserProperties properties;
        properties.setPersonalGlobalPermissions(personal);
        properties.setNickname(nickname);
        properties.setIsUserForcedToChangeItsPassword(forced);
        engine()->userEngine()->createUser(User(userId, QString::fromLatin1(userName), QString(),
            status, isAdmin, properties, 1000, 2000));
    }
};

using RuleFactory = std::function<PermissionWatcher*(Engine*)>;

// One row of the table: a rule to build and the decision expected from it.
struct UserRuleCase
{
    const char* name;
    // Rows are created when gtest registers the tests, before any fixture exists, so the watcher
    // can only be built later from the engine passed in.
    RuleFactory make;
    bool granted;
    // Left empty for grants and for refusals that are expected to carry no text.
    QString reason;
};

UserRuleCase grant(const char* name, RuleFactory make)
{
    return { name, std::move(make), true, {} };
}
UserRuleCase deny(const char* name, RuleFactory make, const QString& reason = {})
{
    return { name, std::move(make), false, reason };
}

// The factories return a raw pointer that the caller must own. They capture by value, because the
// parameters are gone by the time the test runs the lambda.
RuleFactory adminAction(qint64 requester)
{
    return [=](Engine* e) { return new AdminActionPermissionWatcher(requester, e); };
}
RuleFactory searchUser(qint64 requester)
{
    return [=](Engine* e) { return new SearchUserPermissionWatcher(requester, e); };
}
RuleFactory seeDetails(qint64 requester)
{
    return [=](Engine* e) {
        return new CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher(requester, e);
    };
}
// The target comes first and the requester second, here and in the factories below that take both;
// swapping them compiles but tests a different rule.
RuleFactory updateProfile(qint64 target, qint64 requester)
{
    return [=](Engine* e) { return new UpdateUserProfilePermissionWatcher(target, requester, e); };
}
RuleFactory setPassword(qint64 target, qint64 requester)
{
    return [=](Engine* e) { return new SetUserPasswordPermissionWatcher(target, requester, e); };
}
RuleFactory setAdminRole(qint64 target, qint64 requester, bool isAdmin)
{
    return [=](Engine* e) {
        return new SetUserAdminRolePermissionWatcher(target, requester, isAdmin, e);
    };
}
// Takes its arguments in another order than the watcher, so that the accepted current statuses can
// be left out. By default every current status is accepted, and the decision then rests on the
// other checks.
RuleFactory setStatus(qint64 target, UserStatus::Value newStatus, qint64 requester,
    const QList<UserStatus>& accepted = UserStatus::all())
{
    return [=](Engine* e) {
        return new SetUserStatusPermissionWatcher(target, accepted, newStatus, requester, e);
    };
}
RuleFactory renewToken(qint64 owner, qint64 requester)
{
    return [=](Engine* e) {
        return new CanRenewWebApiAccessTokenPermissionWatcher(owner, requester, e);
    };
}

class UserAdministrationRulesTest : public UserAdministrationRulesFixture,
                                    public ::testing::WithParamInterface<UserRuleCase>
{
};

TEST_P(UserAdministrationRulesTest, Decides)
{
    const UserRuleCase& c = GetParam();
    // Takes ownership of the watcher the factory made, so it is deleted before the fixture's
    // engine goes away.
    std::unique_ptr<PermissionWatcher> watcher(c.make(engine()));
    // Compares the whole decision, reason included, and prints the actual one on failure.
    EXPECT_EQ(watcher->permission(), Permission(c.granted, c.reason))
        << watcher->permission().toString().toStdString();
    // A clone carries every argument, so it reaches the same decision.
    std::unique_ptr<PermissionWatcher> clone(watcher->clone(nullptr));
    EXPECT_EQ(clone->permission(), watcher->permission());
    // Equal permissions alone wouldn't show that the requester was copied, since two requesters
    // can get the same decision.
    EXPECT_EQ(clone->requesterUserId(), watcher->requesterUserId());
}

// A suspended admin is refused wherever the table tries one, even for the own token, while a
// suspended plain user may still update the own profile. An admin can change neither the own role
// nor the own status. Renewing the own token needs the password right as well as the token right,
// as the user without the password right shows. A user in deletion can't go straight to Active but
// can go to Suspended, from where Active is allowed.
INSTANTIATE_TEST_SUITE_P(Rules, UserAdministrationRulesTest,
    ::testing::Values(grant("AdminActionByAdmin", adminAction(kAdmin)),
        deny(
            "AdminActionByPlainUser", adminAction(kPlain), QStringLiteral("Admin rights required")),
        deny("AdminActionBySuspendedAdmin", adminAction(kSuspendedAdmin),
            QStringLiteral("Admin rights required")),
        deny("AdminActionByMissingUser", adminAction(kMissing),
            QStringLiteral("Admin rights required")),
        grant("SearchUserByPlainUser", searchUser(kPlain)),
        grant("SearchUserByAdmin", searchUser(kAdmin)),
        deny("SearchUserWithoutRoomCreation", searchUser(kNoRoomCreation)),
        deny("SearchUserBySuspendedAdmin", searchUser(kSuspendedAdmin)),
        grant("SeeDetailsByPlainUser", seeDetails(kPlain)),
        deny("SeeDetailsWithoutRight", seeDetails(kNoDetails)),
        grant("SeeDetailsByAdminDespiteNothing", seeDetails(kAdmin)),
        deny("UpdateProfileOfMissingUser", updateProfile(kMissing, kAdmin),
            EngineError::msgUserNotFoundByUserId(kMissing)),
        deny("UpdateProfileOfDeletingUserByAdmin", updateProfile(kDeleting, kAdmin),
            QStringLiteral("User deletion is in progress.")),
        deny("UpdateProfileOfDeletingUserBySelf", updateProfile(kDeleting, kDeleting),
            QStringLiteral("User deletion is in progress.")),
        grant("UpdateOwnProfile", updateProfile(kPlain, kPlain)),
        grant("UpdateProfileBySuspendedSelf", updateProfile(kSuspended, kSuspended)),
        grant("UpdateProfileByAdmin", updateProfile(kPlain, kAdmin)),
        deny("UpdateOtherProfile", updateProfile(kNoDetails, kPlain)),
        deny("UpdateProfileBySuspendedAdmin", updateProfile(kPlain, kSuspendedAdmin)),
        grant("SetPasswordByAdmin", setPassword(kPlain, kAdmin)),
        grant("SetOwnPassword", setPassword(kPlain, kPlain)),
        deny("SetOtherPassword", setPassword(kNoDetails, kPlain)),
        deny("SetOwnPasswordWithoutRight", setPassword(kNoPassword, kNoPassword)),
        grant("SetOwnPasswordWhenForced", setPassword(kForced, kForced)),
        deny("SetPasswordOfMissingSelf", setPassword(kMissing, kMissing)),
        deny("SetPasswordBySuspendedAdmin", setPassword(kPlain, kSuspendedAdmin)),
        deny("AdminRoleByPlainUser", setAdminRole(kNoDetails, kPlain, true)),
        deny("AdminRoleBySuspendedAdmin", setAdminRole(kPlain, kSuspendedAdmin, true)),
        deny("AdminRoleForSelf", setAdminRole(kAdmin, kAdmin, false),
            QStringLiteral("You can't enable or disable the admin role for yourself.")),
        deny("AdminRoleOfMissingUser", setAdminRole(kMissing, kAdmin, true),
            EngineError::msgUserNotFoundByUserId(kMissing)),
        deny("AdminRoleGrantedToAdmin", setAdminRole(kAdmin2, kAdmin, true),
            QStringLiteral("The user already is  admin")),
        deny("AdminRoleRevokedFromPlainUser", setAdminRole(kPlain, kAdmin, false),
            QStringLiteral("The user already is not admin")),
        grant("AdminRoleGranted", setAdminRole(kPlain, kAdmin, true)),
        grant("AdminRoleRevoked", setAdminRole(kAdmin2, kAdmin, false)),
        deny("StatusByPlainUser", setStatus(kNoDetails, UserStatus::Suspended, kPlain)),
        deny("StatusBySuspendedAdmin", setStatus(kPlain, UserStatus::Suspended, kSuspendedAdmin)),
        deny("StatusOfSelf", setStatus(kAdmin, UserStatus::Suspended, kAdmin),
            QStringLiteral("You can't set user status for yourself.")),
        deny("StatusOfMissingUser", setStatus(kMissing, UserStatus::Suspended, kAdmin),
            EngineError::msgUserNotFoundByUserId(kMissing)),
        deny("StatusWithNoAcceptedCurrent", setStatus(kPlain, UserStatus::Suspended, kAdmin, {}),
            QStringLiteral("Wrong current UserStatus: Active")),
        deny("StatusWithOtherAcceptedCurrent",
            setStatus(kPlain, UserStatus::Suspended, kAdmin, { UserStatus::Suspended }),
            QStringLiteral("Wrong current UserStatus: Active")),
        deny("StatusActiveToActive", setStatus(kPlain, UserStatus::Active, kAdmin),
            QStringLiteral(
                "Wrong user status transition for user Plain Person: from Active to Active")),
        deny("StatusDeletingToActive", setStatus(kDeleting, UserStatus::Active, kAdmin),
            QStringLiteral("Wrong user status transition for user deleting: from "
                           "DeletionInProgress to Active")),
        grant("StatusActiveToSuspended", setStatus(kPlain, UserStatus::Suspended, kAdmin)),
        grant("StatusSuspendedToActive", setStatus(kSuspended, UserStatus::Active, kAdmin)),
        grant("StatusDeletingToSuspended", setStatus(kDeleting, UserStatus::Suspended, kAdmin)),
        grant("StatusActiveToDeletion", setStatus(kPlain, UserStatus::DeletionInProgress, kAdmin)),
        grant("RenewTokenByAdmin", renewToken(kPlain, kAdmin)),
        grant("RenewOwnToken", renewToken(kPlain, kPlain)),
        deny("RenewOtherToken", renewToken(kNoDetails, kPlain)),
        deny("RenewOwnTokenWithoutRight", renewToken(kNoRenew, kNoRenew)),
        deny("RenewOwnTokenWithoutPasswordRight", renewToken(kNoPassword, kNoPassword)),
        deny("RenewTokenBySuspendedAdmin", renewToken(kSuspendedAdmin, kSuspendedAdmin))),
    [](const ::testing::TestParamInfo<UserRuleCase>& info) { return info.param.name; });

class UserAdministrationRulesEventsTest : public UserAdministrationRulesFixture
{
protected:
    // Rebuilds the stored user with only the admin flag replaced. The other values are copied, so
    // a signal seen afterwards can be put down to the role. The user must already exist.
    void setAdmin(qint64 userId, bool isAdmin)
    {
        const User user = engine()->userEngine()->findUserByUserId(userId);
        engine()->userEngine()->updateUser(
            User(user.userId(), user.userName(), user.passwordHash(), user.status(), isAdmin,
                user.properties(), user.createdUtcMillis(), user.lastModifiedUtcMillis()));
    }
};

TEST_F(UserAdministrationRulesEventsTest, DecidesAgainWhenRequesterChanges)
{
    AdminActionPermissionWatcher watcher(kPlain, engine());
    // Counts from here on. The count is never reset, so the numbers below are running totals.
    QSignalSpy spy(&watcher, &PermissionWatcher::changed);
    // Another user's role is changed first: the watcher must not signal for users its rule doesn't
    // depend on.
    setAdmin(kNoDetails, true);
    EXPECT_EQ(spy.count(), 0);
    setAdmin(kPlain, true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(watcher.permission().isGranted());
    setAdmin(kPlain, false);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(watcher.permission(), Permission(false, QStringLiteral("Admin rights required")));

    // Switching the requester counts as a change too. The plain user was just refused and the
    // admin is granted, which makes the third signal.
    watcher.setRequesterUserId(kAdmin);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(watcher.permission().isGranted());
}

TEST_F(UserAdministrationRulesEventsTest, DecidesAgainWhenBasicPermissionsChange)
{
    // The first and third watchers concern a user without personal denials, so they follow the
    // server's basic level. The second has a personal denial and the forced change, so the basic
    // level doesn't matter to it.
    SetUserPasswordPermissionWatcher own(kPlain, kPlain, engine());
    SetUserPasswordPermissionWatcher forced(kForced, kForced, engine());
    CanRenewWebApiAccessTokenPermissionWatcher token(kPlain, kPlain, engine());
    QSignalSpy ownSpy(&own, &PermissionWatcher::changed);
    QSignalSpy forcedSpy(&forced, &PermissionWatcher::changed);
    QSignalSpy tokenSpy(&token, &PermissionWatcher::changed);
    // Both must start out granted, or the refusals checked below would prove nothing about the
    // change.
    ASSERT_TRUE(own.permission().isGranted());
    ASSERT_TRUE(token.permission().isGranted());

    const auto all = PermissionState(PermissionState::Granted);
    const auto no = PermissionState(PermissionState::Denied);
    // Only the fourth argument is denied, which is index 3, the right to change the password.
    engine()->serverPropertyEngine()->setBasicGlobalPermissions(
        GlobalPermissions(all, all, all, no, all, all, all));
    EXPECT_EQ(ownSpy.count(), 1);
    EXPECT_TRUE(own.permission().isDenied());
    // The token watcher reacts although the token right itself, the last argument, stays granted,
    // because the rule also depends on the password right.
    EXPECT_EQ(tokenSpy.count(), 1);
    EXPECT_TRUE(token.permission().isDenied());
    // The decision was granted before and stays so, hence no signal.
    EXPECT_EQ(forcedSpy.count(), 0);
    EXPECT_TRUE(forced.permission().isGranted());
}

TEST_F(UserAdministrationRulesEventsTest, StatusRuleFollowsTargetStatus)
{
    // Asks for a change to Active, which is allowed as long as the target is still Suspended.
    SetUserStatusPermissionWatcher watcher(
        kSuspended, UserStatus::all(), UserStatus::Active, kAdmin, engine());
    QSignalSpy spy(&watcher, &PermissionWatcher::changed);
    ASSERT_TRUE(watcher.permission().isGranted());
    const User user = engine()->userEngine()->findUserByUserId(kSuspended);
    // Moves the target itself to Active while the watcher is alive. The admin flag is passed as
    // false because this user was added without it, so the status is the only difference.
    engine()->userEngine()->updateUser(
        User(user.userId(), user.userName(), user.passwordHash(), UserStatus::Active, false,
            user.properties(), user.createdUtcMillis(), user.lastModifiedUtcMillis()));
    // The same request now means going from Active to Active, which is refused. The reason names
    // the status the target has now, not the one it had when the watcher was made.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(watcher.permission(),
        Permission(false,
            QStringLiteral(
                "Wrong user status transition for user suspended: from Active to Active")));
}

} // namespace
