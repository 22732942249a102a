// User management through the real processor of a real server on loopback: create, rename,
// passwords, forced reset, role, status, profile fields, personal permissions and search.

#include "client_server_protocol/src/permissions/SetPersonalGlobalPermissionsRequest.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "client_server_protocol/src/user/import_users/ImportUsersRequest.h"
#include "client_server_protocol/src/user/import_users/ImportUsersResponse.h"
#include "client_server_protocol/src/user/search/SearchUserRequest.h"
#include "client_server_protocol/src/user/search/SearchUserResponse.h"
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordRequest.h"
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordResponse.h"
#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"
#include "client_server_protocol/src/user/update/SetUserNameRequest.h"
#include "client_server_protocol/src/user/update/SetUserNameResponse.h"
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "client_server_protocol/src/user/update/SetUserPasswordResponse.h"
#include "client_server_protocol/src/user/update/SetUserProfileFieldsRequest.h"
#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"
#include "engine/src/EngineError.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "model/permissions_options/src/DirectoryFieldMapping.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/users_rooms/src/UserSet.h"
#include "network_message_processor/tests/PasswordPoolGate.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "network_message_processor/users/tests/RunWithoutPermissionCheck.h"
#include "server/src/UserSessionPool.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <functional>
#include <memory>

using namespace client_server_protocol;

namespace users_test {

namespace {

// Gives each test a server with one active administrator, "admin" with the password "admin-pw".
// The helpers that add or read users go straight to the engine, past the handlers and the
// permission rules, while ask() sends through a client connection. A test can thus prepare a
// state, send a request as a user would, and compare the answer with what is really stored.
class UsersRequestHandlersTest : public network_message_processor_test::ProcessorServerFixture
{
protected:
    void SetUp() override
    {
        // The base must be set up first, because adding the administrator already needs the
        // engine.
        ProcessorServerFixture::SetUp();
        m_adminId = addUserWithPassword(QStringLiteral("admin"), QStringLiteral("admin-pw"), true);
    }

    // Stores a user directly through the engine and returns its id. The stamps are fixed at 1000
    // for creation and 2000 for the last change, far in the past, so a later change stamped with
    // the current time is certain to be greater.
    qint64 addUserWithPassword(const QString& userName, const QString& password,
        bool isAdmin = false, UserStatus status = UserStatus::Active)
    {
        const qint64 userId = engine()->userEngine()->nextUserId();
        engine()->userEngine()->createUser(User(userId, userName, User::passwordHash(password),
            status, isAdmin, UserProperties(), 1000, 2000));
        // EXPECT and not ASSERT: a fatal googletest assertion returns without a value and so
        // cannot be used in a function that returns one.
        EXPECT_FALSE(findUser(userId).isNull());
        return userId;
    }

    User findUser(qint64 userId) const { return engine()->userEngine()->findUserByUserId(userId); }
    int userCount() const { return int(engine()->userEngine()->allUsers().users().size()); }
    // Goes through PasswordHashing::matches() with the stored value first, as the password handler
    // does. The stored value is a stretched form of the hash, so comparing it with
    // User::passwordHash() for equality would not work.
    bool passwordIs(qint64 userId, const QString& password) const
    {
        return PasswordHashing::matches(
            findUser(userId).passwordHash(), User::passwordHash(password));
    }
    // Looks at the server's side of a session, which a test can check in addition to the client's
    // own view of its connection.
    bool hasSessions(qint64 userId) const
    {
        return !pool()->userSessionsByUserId(userId).isEmpty();
    }

    // Takes the expected text from the validator itself, so the tests check that a handler passes
    // the text on and do not depend on its wording.
    static QString strictPasswordMessage(const QString& password)
    {
        return PasswordInputValidator(PasswordInputValidator::Strict).validate(password).message();
    }

    /// Sends the request and returns its answer of the given type.
    template <typename ResponseType>
    QSharedPointer<ResponseType> ask(
        const Client& client, const NetworkMessage& request, NetworkMessageType responseType)
    {
        client.client->send(request);
        return next<ResponseType>(client, responseType);
    }

    // 0 until SetUp() has stored the administrator.
    qint64 m_adminId = 0;
};

// Compares two views of the new user: the one in the answer and the one in the engine. They must
// agree on name and properties, but the hash may be present in the stored one alone.
TEST_F(UsersRequestHandlersTest, CreateStoresAnActiveUserAndAnswersItWithoutItsPasswordHash)
{
    const Client admin = connectLoggedIn(m_adminId);
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Dana"));
    properties.setEmailAddresses({ QStringLiteral("dana@example.org") });
    // Read before sending, as the lower bound of the creation time; the check below allows
    // equality, since both readings may fall into the same millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const auto response = ask<CreateUserResponse>(admin,
        CreateUserRequest(7, QStringLiteral("Dana.K"), QStringLiteral("S3cret!"), properties),
        NetworkMessageType::CreateUserResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 7);
    EXPECT_FALSE(response->error().hasError());
    const User answered = response->createdUser();
    ASSERT_FALSE(answered.isNull());
    // The answer travels to a client, so the hash must have been blanked in the copy that is sent,
    // while the stored user keeps it, as the password check further down proves.
    EXPECT_TRUE(answered.passwordHash().isEmpty());

    const User stored = findUser(answered.userId());
    ASSERT_FALSE(stored.isNull());
    // The capitals and the dot come back as sent, so creating a user does not fold the name to
    // lower case.
    EXPECT_EQ(stored.userName(), QStringLiteral("Dana.K"));
    EXPECT_EQ(stored.status(), UserStatus::Active);
    EXPECT_FALSE(stored.isAdmin());
    EXPECT_EQ(stored.properties(), properties);
    EXPECT_GE(stored.createdUtcMillis(), before);
    // A user that was not changed since its creation has the same value in both stamps.
    EXPECT_EQ(stored.createdUtcMillis(), stored.lastModifiedUtcMillis());
    EXPECT_TRUE(passwordIs(stored.userId(), QStringLiteral("S3cret!")));
    EXPECT_EQ(answered.userName(), stored.userName());
    EXPECT_EQ(answered.properties(), stored.properties());
}

// Runs three refused creations over one connection: a name that is taken, then a free name with a
// password containing a space, then the free name with an empty password. Each must give the
// validator's text, a null user and an unchanged number of users.
TEST_F(UsersRequestHandlersTest, CreateRefusesWithTheValidatorsTextAndCreatesNothing)
{
    addUserWithPassword(QStringLiteral("bob"), QStringLiteral("pw"));
    const Client admin = connectLoggedIn(m_adminId);
    struct Case
    {
        QString userName;
        QString password;
        QString errorText;
    };
    const QList<Case> cases = {
        { QStringLiteral("bob"), QStringLiteral("pw"),
            QStringLiteral("The \"bob\" username is already taken") },
        { QStringLiteral("carol"), QStringLiteral("two words"),
            strictPasswordMessage(QStringLiteral("two words")) },
        { QStringLiteral("carol"), QString(), strictPasswordMessage(QString()) },
    };
    // Taken once for all cases: as none of them may add a user, the same number has to hold after
    // each.
    const int countBefore = userCount();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.userName + QLatin1Char('/') + c.password).toStdString());
        // Guards the table itself: were the expected text empty, an answer without any error would
        // satisfy the comparison below.
        ASSERT_FALSE(c.errorText.isEmpty());
        const auto response = ask<CreateUserResponse>(admin,
            CreateUserRequest(8, c.userName, c.password, UserProperties()),
            NetworkMessageType::CreateUserResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorText(), c.errorText);
        EXPECT_TRUE(response->createdUser().isNull());
        EXPECT_EQ(userCount(), countBefore);
    }
}

// Renames "bob" to "Robert" and checks three things: the name is stored with its capital letter,
// the fields the request does not touch are kept, and bob's session ends while the administrator's
// stays.
TEST_F(UsersRequestHandlersTest, RenameTakesTheNameAsSentAndEndsTheUsersSessions)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("pw"));
    const Client admin = connectLoggedIn(m_adminId);
    const Client bobClient = connectLoggedIn(bob);
    // Bob was created with the modification stamp 2000, so the strict comparison with the new
    // stamp below cannot fail because of two clock readings within one millisecond.
    const User before = findUser(bob);

    const auto response
        = ask<SetUserNameResponse>(admin, SetUserNameRequest(3, bob, QStringLiteral("Robert")),
            NetworkMessageType::SetUserNameResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_EQ(response->userId(), bob);
    const User after = findUser(bob);
    EXPECT_EQ(after.userName(), QStringLiteral("Robert"));
    EXPECT_EQ(after.passwordHash(), before.passwordHash());
    EXPECT_EQ(after.createdUtcMillis(), before.createdUtcMillis());
    EXPECT_GT(after.lastModifiedUtcMillis(), before.lastModifiedUtcMillis());
    // The session ends some time after the answer, so the disconnect is awaited before the session
    // pool is examined; looking at once could still find the session.
    EXPECT_TRUE(bobClient.client->waitForDisconnected());
    EXPECT_FALSE(hasSessions(bob));
    // Ending sessions must hit the renamed user alone, not the one who asked for the change.
    EXPECT_TRUE(admin.client->isConnected());
}

// Goes through the refusals of a rename: bob's own current name, another user's name, and a free
// name for an id that is not stored. Whatever the reason, the answer must name the requested id
// and bob must stay as he was.
TEST_F(UsersRequestHandlersTest, RenameRefusalsNameTheTargetAndChangeNothing)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("pw"));
    const qint64 missing = 9999;
    const Client admin = connectLoggedIn(m_adminId);
    struct Case
    {
        qint64 userId;
        QString userName;
        QString errorText;
    };
    const QList<Case> cases = {
        // The validator finds the target itself.
        { bob, QStringLiteral("bob"), QStringLiteral("The \"bob\" username is already taken") },
        { bob, QStringLiteral("admin"), QStringLiteral("The \"admin\" username is already taken") },
        { missing, QStringLiteral("zed"), EngineError::msgUserNotFoundByUserId(missing) },
    };
    // One snapshot serves all the cases, because a refused rename may not alter the user in any
    // field.
    const User before = findUser(bob);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userName.toStdString());
        const auto response = ask<SetUserNameResponse>(admin,
            SetUserNameRequest(4, c.userId, c.userName), NetworkMessageType::SetUserNameResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorText(), c.errorText);
        // The id is taken from the request, so even the case with 9999, which belongs to no user,
        // gets it back.
        EXPECT_EQ(response->userId(), c.userId);
        EXPECT_EQ(findUser(bob), before);
    }
    // Looking up an unknown name gives a user equal to a default one, which shows that the refused
    // name was not stored under any id.
    EXPECT_EQ(engine()->userEngine()->findUserByUserName(QStringLiteral("zed")), User());
}

// Goes through refused password changes. A requester who is no active administrator has to prove
// the current password before the new one is judged; an administrator skips the proof but still
// needs an existing target. Each refusal must leave the target as it was.
TEST_F(UsersRequestHandlersTest, OwnPasswordChangeNeedsTheCurrentPasswordUnlessAnActiveAdmin)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("old-pw"));
    // The flag alone makes no administrator: a suspended one proves the password like anyone.
    // The rules let him change it only while he is forced to.
    const qint64 suspendedAdmin = addUserWithPassword(
        QStringLiteral("sam"), QStringLiteral("sam-pw"), true, UserStatus::Suspended);
    {
        // updateUser() takes a complete User, so one property is changed by rebuilding the user
        // from its stored values with new properties.
        const User u = findUser(suspendedAdmin);
        UserProperties properties;
        properties.setIsUserForcedToChangeItsPassword(true);
        engine()->userEngine()->updateUser(User(u.userId(), u.userName(), u.passwordHash(),
            u.status(), u.isAdmin(), properties, u.createdUtcMillis(), u.lastModifiedUtcMillis()));
    }
    // Spelled out again because the handler's constant lies in an unnamed namespace of its source
    // file; a change of the wording has to be made in both places.
    const QString mismatch
        = QStringLiteral("Provided current password and real current password do not match.");
    struct Case
    {
        const char* name;
        qint64 requester;
        qint64 target;
        QString currentPassword;
        QString newPassword;
        QString errorText;
    };
    // The order of the handler's checks decides the texts. With "guess" or no current password the
    // proof fails first, although "new-pw" would do. In "own, invalid new" the proof with "old-pw"
    // succeeds, so the validator's text for "a b" is answered. The administrator's case gives no
    // current password and still gets as far as the missing target.
    const QList<Case> cases = {
        { "own, wrong current", bob, bob, QStringLiteral("guess"), QStringLiteral("new-pw"),
            mismatch },
        { "own, no current", bob, bob, QString(), QStringLiteral("new-pw"), mismatch },
        { "suspended admin, wrong current", suspendedAdmin, suspendedAdmin, QStringLiteral("guess"),
            QStringLiteral("new-pw"), mismatch },
        { "own, invalid new", bob, bob, QStringLiteral("old-pw"), QStringLiteral("a b"),
            strictPasswordMessage(QStringLiteral("a b")) },
        { "admin, missing target", m_adminId, 9999, QString(), QStringLiteral("new-pw"),
            EngineError::msgUserNotFoundByUserId(9999) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case logs in anew as its own requester, so no case depends on a connection left by
        // the one before.
        const Client client = connectLoggedIn(c.requester);
        const User before = findUser(c.target);
        const auto response = ask<SetUserPasswordResponse>(client,
            SetUserPasswordRequest(5, c.target, c.currentPassword, c.newPassword),
            NetworkMessageType::SetUserPasswordResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorText(), c.errorText);
        EXPECT_EQ(response->userId(), c.target);
        // For the id 9999 both sides are the null user that the lookup returns, so the comparison
        // holds for the missing target as well.
        EXPECT_EQ(findUser(c.target), before);
    }
    // After all the refusals the old password must still open the account.
    EXPECT_TRUE(passwordIs(bob, QStringLiteral("old-pw")));
}

// Two connections belong to the same user and the first one sends the change. The answer must
// arrive there before the server ends both sessions, otherwise the requester would not learn that
// the change succeeded.
TEST_F(UsersRequestHandlersTest, SuccessfulOwnPasswordChangeEndsEverySessionOfTheUser)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("old-pw"));
    const Client first = connectLoggedIn(bob);
    const Client second = connectLoggedIn(bob);
    const auto response = ask<SetUserPasswordResponse>(first,
        SetUserPasswordRequest(6, bob, QStringLiteral("old-pw"), QStringLiteral("new-pw")),
        NetworkMessageType::SetUserPasswordResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    // Checked in both directions: accepting the new password alone would not show that the old one
    // has stopped working.
    EXPECT_TRUE(passwordIs(bob, QStringLiteral("new-pw")));
    EXPECT_FALSE(passwordIs(bob, QStringLiteral("old-pw")));
    // The answer reached the requester before its own session ended.
    EXPECT_TRUE(first.client->waitForDisconnected());
    EXPECT_TRUE(second.client->waitForDisconnected());
    // The client seeing its connection closed is one half; the server's pool must have let go of
    // the sessions too.
    EXPECT_FALSE(hasSessions(bob));
}

// Sends the current password as the new one. The handler's isSamePassword() is then true, so the
// job checks the password but stretches nothing, and the stored value is left alone. With an
// unchanged value there is no reason to end the sessions.
TEST_F(UsersRequestHandlersTest, OwnPasswordSetAgainKeepsTheStoredValueAndTheSessions)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("old-pw"));
    const QString storedBefore = findUser(bob).passwordHash();
    const Client first = connectLoggedIn(bob);
    const Client second = connectLoggedIn(bob);
    // Read after bob was stored and both clients have logged in, so the difference below covers
    // this one request.
    const int digestsBefore = PasswordHashing::digestCount();
    const auto response = ask<SetUserPasswordResponse>(first,
        SetUserPasswordRequest(7, bob, QStringLiteral("old-pw"), QStringLiteral("old-pw")),
        NetworkMessageType::SetUserPasswordResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    // Compares the stored text itself and not just whether the password matches: a fresh stretch
    // of the same password would match too, yet it would count as a change and end the sessions.
    EXPECT_EQ(findUser(bob).passwordHash(), storedBefore);
    // The check of the current password, and no stretch of a value that is not stored.
    EXPECT_EQ(PasswordHashing::digestCount() - digestsBefore, 1);
    // Past the delay after which a changed password ends the sessions.
    spin(2000);
    EXPECT_FALSE(first.client->wasDisconnected());
    EXPECT_FALSE(second.client->wasDisconnected());
    EXPECT_TRUE(hasSessions(bob));
}

// The requester is an active administrator, so the handler treats the proof as given: the empty
// current password is accepted and the new password is stored for another user.
TEST_F(UsersRequestHandlersTest, AdminSetsAnotherUsersPasswordWithoutTheCurrentOne)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("old-pw"));
    const Client admin = connectLoggedIn(m_adminId);
    const auto response = ask<SetUserPasswordResponse>(admin,
        SetUserPasswordRequest(9, bob, QString(), QStringLiteral("given-pw")),
        NetworkMessageType::SetUserPasswordResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_TRUE(passwordIs(bob, QStringLiteral("given-pw")));
}

// Follows a forced reset to its end: two resets by the administrator give two different temporary
// passwords, then bob logs in and replaces the second with his own, which must clear the forced
// flag.
TEST_F(UsersRequestHandlersTest, ForcedResetGivesAnUpperHexTemporaryPasswordUntilTheNextChange)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("old-pw"));
    const Client admin = connectLoggedIn(m_adminId);
    const auto reset = ask<ForceUserToChangeItsPasswordResponse>(admin,
        ForceUserToChangeItsPasswordRequest(11, bob),
        NetworkMessageType::ForceUserToChangeItsPasswordResponse);
    ASSERT_TRUE(reset);
    EXPECT_FALSE(reset->error().hasError());
    EXPECT_EQ(reset->userId(), bob);
    const QString temporary = reset->newTemporaryPassword();
    // The anchors make the pattern cover the whole text: exactly 32 digits, upper case only, which
    // is 16 bytes in hex. On failure the size is printed, not the password.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(temporary).hasMatch())
        << temporary.size();
    // The password handed out must be the one that was stored; otherwise the user would be locked
    // out by the reset.
    EXPECT_TRUE(passwordIs(bob, temporary));
    EXPECT_TRUE(findUser(bob).properties().isUserForcedToChangeItsPassword());

    // Two resets never hand out the same password.
    const auto again = ask<ForceUserToChangeItsPasswordResponse>(admin,
        ForceUserToChangeItsPasswordRequest(12, bob),
        NetworkMessageType::ForceUserToChangeItsPasswordResponse);
    ASSERT_TRUE(again);
    EXPECT_NE(again->newTemporaryPassword(), temporary);

    const Client bobClient = connectLoggedIn(bob);
    // The proof has to use the second temporary password, as the second reset has replaced the
    // first one.
    const auto change = ask<SetUserPasswordResponse>(bobClient,
        SetUserPasswordRequest(13, bob, again->newTemporaryPassword(), QStringLiteral("mine-now")),
        NetworkMessageType::SetUserPasswordResponse);
    ASSERT_TRUE(change);
    EXPECT_FALSE(change->error().hasError());
    // The ordinary password change clears the flag that the resets set; if it stayed, bob would be
    // asked for a new password again.
    EXPECT_FALSE(findUser(bob).properties().isUserForcedToChangeItsPassword());
    EXPECT_TRUE(passwordIs(bob, QStringLiteral("mine-now")));
}

// Checks the refusal with a control: first a reset of a missing user while the directory is off,
// then resets while it is on. The different texts for the same id 9999 show which check comes
// first.
TEST_F(UsersRequestHandlersTest, ForcedResetIsRefusedForEveryUserWhileTheDirectoryIsOn)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("old-pw"));
    const Client admin = connectLoggedIn(m_adminId);
    {
        // With the directory off, the missing target is the reason given. Without this control the
        // later directory text for 9999 would say nothing about the order of the checks.
        const auto missing = ask<ForceUserToChangeItsPasswordResponse>(admin,
            ForceUserToChangeItsPasswordRequest(20, 9999),
            NetworkMessageType::ForceUserToChangeItsPasswordResponse);
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->error().errorText(), EngineError::msgUserNotFoundByUserId(9999));
        EXPECT_TRUE(missing->newTemporaryPassword().isEmpty());
    }
    // From here on the directory is on; the remaining options are left blank, as the refusal does
    // not depend on them.
    engine()->serverPropertyEngine()->setDirectoryServerOptions(
        DirectoryServerOptions(true, HostPort(), false, QString(), QString(), QString(), QString(),
            false, 0, DirectoryFieldMapping()));
    // An ordinary user, the administrator himself and an id without a user must all get the same
    // text, so the directory check goes before the lookup. The cast gives the list a single
    // element type, which the range loop needs to deduce it.
    for (const qint64 target : { bob, m_adminId, qint64(9999) }) {
        SCOPED_TRACE(target);
        const User before = findUser(target);
        const auto response = ask<ForceUserToChangeItsPasswordResponse>(admin,
            ForceUserToChangeItsPasswordRequest(21, target),
            NetworkMessageType::ForceUserToChangeItsPasswordResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorText(),
            QStringLiteral("User password reset is not available when using Directory Server"));
        // A refused reset may not hand out a password, since none was stored.
        EXPECT_TRUE(response->newTemporaryPassword().isEmpty());
        EXPECT_EQ(findUser(target), before);
    }
}

// Sends three changes to the same user one after the other and compares the whole user in between.
// As each handler writes the complete user back, a field it failed to carry over would be lost
// here.
TEST_F(UsersRequestHandlersTest, RoleStatusAndPersonalPermissionsChangeOnlyTheirField)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("pw"));
    // Set to values that differ from the defaults, so a handler that built the properties afresh
    // instead of starting from the stored ones would be caught.
    UserProperties properties;
    properties.setNickname(QStringLiteral("Bobby"));
    properties.setIsUserForcedToChangeItsPassword(true);
    properties.setIsUserFromDirectoryServer(true);
    {
        const User u = findUser(bob);
        engine()->userEngine()->updateUser(User(bob, u.userName(), u.passwordHash(), u.status(),
            u.isAdmin(), properties, u.createdUtcMillis(), u.lastModifiedUtcMillis()));
    }
    const Client admin = connectLoggedIn(m_adminId);
    // Uses all three permission states, so that the set differs from a default one and losing it
    // on the way would be noticed.
    const GlobalPermissions personal(PermissionState::Denied, PermissionState::Granted,
        PermissionState::Inherited, PermissionState::Denied, PermissionState::Granted,
        PermissionState::Inherited, PermissionState::Denied);

    // The state before the first change; name, password hash and creation time are compared with
    // it after two changes.
    const User start = findUser(bob);
    admin.client->send(SetUserAdminRoleRequest(30, bob, true));
    const auto role
        = next<SetUserAdminRoleResponse>(admin, NetworkMessageType::SetUserAdminRoleResponse);
    ASSERT_TRUE(role);
    EXPECT_FALSE(role->error().hasError());
    admin.client->send(SetPersonalGlobalPermissionsRequest(31, bob, personal));
    const auto permissions = next<SetPersonalGlobalPermissionsResponse>(
        admin, NetworkMessageType::SetPersonalGlobalPermissionsResponse);
    ASSERT_TRUE(permissions);
    EXPECT_FALSE(permissions->error().hasError());

    // The expected properties are the earlier ones plus the personal permissions. The comparison
    // comes after both changes, so it also shows that the permission request kept the
    // administrator flag which the role request had just set.
    UserProperties changed = properties;
    changed.setPersonalGlobalPermissions(personal);
    const User after = findUser(bob);
    EXPECT_TRUE(after.isAdmin());
    EXPECT_EQ(after.userName(), start.userName());
    EXPECT_EQ(after.passwordHash(), start.passwordHash());
    EXPECT_EQ(after.status(), UserStatus::Active);
    EXPECT_EQ(after.properties(), changed);
    EXPECT_EQ(after.createdUtcMillis(), start.createdUtcMillis());

    // Connected after the role and permission changes, so the disconnect awaited at the end
    // belongs to the suspension.
    const Client bobClient = connectLoggedIn(bob);
    admin.client->send(SetUserStatusRequest(32, bob, UserStatus::Suspended));
    const auto status
        = next<SetUserStatusResponse>(admin, NetworkMessageType::SetUserStatusResponse);
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->error().hasError());
    EXPECT_EQ(findUser(bob).status(), UserStatus::Suspended);
    // The personal permissions and the flags must outlast the suspension, so that they are still
    // there when the user is made active again.
    EXPECT_EQ(findUser(bob).properties(), changed);
    EXPECT_TRUE(bobClient.client->waitForDisconnected());
}

// Calls the handlers through the factory but without the permission rules, which would otherwise
// answer first. The expected text is the same for all of them, so a client need not tell apart
// whether a rule or a handler noticed that the user is gone.
TEST_F(UsersRequestHandlersTest, ChangesOfAUserGoneBeforeTheHandlerRunsAreRefused)
{
    // The permission rules refuse a missing target first; these are the handlers' own answers
    // for a user deleted between the check and the handler.
    const qint64 missing = 9999;
    const QString notFound = EngineError::msgUserNotFoundByUserId(missing);
    const auto role = runWithoutPermissionCheck<SetUserAdminRoleResponse>(
        SetUserAdminRoleRequest(40, missing, true), m_adminId, server());
    ASSERT_TRUE(role);
    EXPECT_EQ(role->requestId(), 40);
    EXPECT_EQ(role->error().errorText(), notFound);
    const auto status = runWithoutPermissionCheck<SetUserStatusResponse>(
        SetUserStatusRequest(41, missing, UserStatus::Suspended), m_adminId, server());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->error().errorText(), notFound);
    const auto permissions = runWithoutPermissionCheck<SetPersonalGlobalPermissionsResponse>(
        SetPersonalGlobalPermissionsRequest(42, missing, GlobalPermissions()), m_adminId, server());
    ASSERT_TRUE(permissions);
    EXPECT_EQ(permissions->error().errorText(), notFound);
    // Here the target exists and the requester does not. This reaches the second lookup in
    // refusalOfMissingUser(), so the text names the requester's id 9999 and not the
    // administrator's.
    const auto password = runWithoutPermissionCheck<SetUserPasswordResponse>(
        SetUserPasswordRequest(43, m_adminId, QString(), QStringLiteral("new-pw")), missing,
        server());
    ASSERT_TRUE(password);
    EXPECT_EQ(password->error().errorText(), notFound);
    // The refused request named an existing target, whose password must not have been changed on
    // the word of a requester who is gone.
    EXPECT_TRUE(passwordIs(m_adminId, QStringLiteral("admin-pw")));

    // Profile fields for an unknown id could also go wrong by storing a new user, hence the count
    // before and after and the lookup of the id.
    const int countBefore = userCount();
    const auto profile = runWithoutPermissionCheck<SetUserProfileFieldsResponse>(
        SetUserProfileFieldsRequest(44, missing, UserProperties()), m_adminId, server());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->error().errorText(), notFound);
    EXPECT_EQ(userCount(), countBefore);
    EXPECT_TRUE(findUser(missing).isNull());
}

// Sends a full profile whose rights and flags contradict the stored ones, then an empty profile.
// The profile must follow the request each time, while the rights and flags must stay as stored.
TEST_F(UsersRequestHandlersTest, ProfileFieldsReplaceTheProfileAndKeepRightsAndFlags)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("pw"));
    const GlobalPermissions personal(PermissionState::Denied, PermissionState::Denied,
        PermissionState::Denied, PermissionState::Granted, PermissionState::Granted,
        PermissionState::Granted, PermissionState::Granted);
    // The stored last name "Old" has no counterpart in the request. It must therefore become
    // empty: the fields replace the profile and are not merged into it.
    UserProperties stored;
    stored.setLastName(QStringLiteral("Old"));
    stored.setEmailAddresses({ QStringLiteral("a@x.org"), QStringLiteral("b@x.org") });
    stored.setPersonalGlobalPermissions(personal);
    stored.setIsUserForcedToChangeItsPassword(true);
    stored.setIsUserFromDirectoryServer(true);
    {
        const User u = findUser(bob);
        engine()->userEngine()->updateUser(User(bob, u.userName(), u.passwordHash(), u.status(),
            u.isAdmin(), stored, u.createdUtcMillis(), u.lastModifiedUtcMillis()));
    }
    // Bob edits his own profile here, so the request passes the permission rules without an
    // administrator.
    const Client bobClient = connectLoggedIn(bob);

    UserProperties fields;
    fields.setTitle(QStringLiteral("Dr"));
    fields.setFirstName(QStringLiteral("Robert"));
    fields.setMiddleName(QStringLiteral("J"));
    fields.setNickname(QStringLiteral("Bob"));
    fields.setDateOfBirth(QDate(1990, 4, 5));
    fields.setJobTitle(QStringLiteral("Engineer"));
    fields.setJobDepartment(QStringLiteral("R&D"));
    fields.setJobDescription(QStringLiteral("Builds things"));
    fields.setPhoneNumbers({ QStringLiteral("+1 555") });
    fields.setEmailAddresses({ QStringLiteral("new@x.org"), QStringLiteral("dropped@x.org") });
    fields.setSocialProfileUrls({ QStringLiteral("https://x.org/bob") });
    fields.setPostalAddresses({ QStringLiteral("1 Main St") });
    // Whatever the request says about rights and flags is ignored.
    fields.setPersonalGlobalPermissions(GlobalPermissions::allGranted());
    fields.setIsUserForcedToChangeItsPassword(false);
    fields.setIsUserFromDirectoryServer(false);

    bobClient.client->send(SetUserProfileFieldsRequest(50, bob, fields));
    const auto response = next<SetUserProfileFieldsResponse>(
        bobClient, NetworkMessageType::SetUserProfileFieldsResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    // What was sent, corrected in the places where the handler differs from a plain copy: a single
    // address, and the rights and flags as they were stored before.
    UserProperties expected = fields;
    expected.setEmailAddresses({ QStringLiteral("new@x.org") });
    expected.setPersonalGlobalPermissions(personal);
    expected.setIsUserForcedToChangeItsPassword(true);
    expected.setIsUserFromDirectoryServer(true);
    EXPECT_EQ(findUser(bob).properties(), expected);

    // No address: a list of one empty address.
    bobClient.client->send(SetUserProfileFieldsRequest(51, bob, UserProperties()));
    ASSERT_TRUE(next<SetUserProfileFieldsResponse>(
        bobClient, NetworkMessageType::SetUserProfileFieldsResponse));
    EXPECT_EQ(findUser(bob).properties().emailAddresses(), QStringList { QString() });
    // The second request carried default permissions; the stored ones must outlast that as well.
    EXPECT_EQ(findUser(bob).properties().personalGlobalPermissions(), personal);
}

// Searches among 26 matching names, first with the default permissions and then with a setting
// that hides other users' phone numbers. The first search is the control: it shows that the
// numbers are there to be hidden.
TEST_F(UsersRequestHandlersTest, SearchFindsAtMostTenWithoutHashesOrOthersPersonalDetails)
{
    for (int i = 0; i < 25; ++i) {
        // Pads the number to two digits, so i = 7 gives "team07" and the names run from "team00"
        // to "team24". With "teamlead" there are 26 matches, well above the ten that are returned.
        const qint64 userId = addUserWithPassword(
            QStringLiteral("team%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("pw"));
        const User u = findUser(userId);
        UserProperties properties;
        properties.setPhoneNumbers({ QStringLiteral("555-%1").arg(i) });
        engine()->userEngine()->updateUser(User(userId, u.userName(), u.passwordHash(), u.status(),
            u.isAdmin(), properties, u.createdUtcMillis(), u.lastModifiedUtcMillis()));
    }
    const qint64 searcher = addUserWithPassword(QStringLiteral("teamlead"), QStringLiteral("pw"));
    {
        const User u = findUser(searcher);
        UserProperties properties;
        properties.setPhoneNumbers({ QStringLiteral("555-lead") });
        engine()->userEngine()->updateUser(User(searcher, u.userName(), u.passwordHash(),
            u.status(), u.isAdmin(), properties, u.createdUtcMillis(), u.lastModifiedUtcMillis()));
    }
    const Client client = connectLoggedIn(searcher);
    // A missing answer is reported and turned into an empty list, because a lambda that returns a
    // value cannot use a fatal assertion. The size checks that follow then stop the test.
    const auto search = [&](const QString& phrase) {
        client.client->send(SearchUserRequest(60, phrase));
        const auto response
            = next<SearchUserResponse>(client, NetworkMessageType::SearchUserResponse);
        EXPECT_TRUE(response);
        return response ? response->foundUsers().users() : QList<User>();
    };

    // Only spaces count as no phrase at all: nobody is found, not everybody.
    EXPECT_TRUE(search(QStringLiteral("   ")).isEmpty());
    // Neither the spaces around the phrase nor its capitals matter: " TEAM " finds names that
    // start with "team".
    const QList<User> found = search(QStringLiteral(" TEAM "));
    ASSERT_EQ(found.size(), 10);
    for (const User& user : found) {
        EXPECT_TRUE(user.passwordHash().isEmpty());
        // Under the initial permissions another user's phone numbers are visible, so an empty list
        // after the change of permissions comes from that change.
        EXPECT_FALSE(user.properties().phoneNumbers().isEmpty());
    }

    // One of the seven states is denied and the rest are granted, so the blanked numbers below can
    // be put down to that single permission.
    GlobalPermissions basic(PermissionState::Granted, PermissionState::Granted,
        PermissionState::Denied, PermissionState::Granted, PermissionState::Granted,
        PermissionState::Granted, PermissionState::Granted);
    engine()->serverPropertyEngine()->setBasicGlobalPermissions(basic);
    const QList<User> blanked = search(QStringLiteral("team"));
    ASSERT_EQ(blanked.size(), 10);
    bool sawSearcher = false;
    for (const User& user : blanked) {
        EXPECT_TRUE(user.passwordHash().isEmpty());
        // A user may see his own details even when those of others are hidden, so the searcher's
        // entry is checked for the opposite of what holds for the rest.
        if (user.userId() == searcher) {
            sawSearcher = true;
            EXPECT_EQ(user.properties().phoneNumbers(), QStringList { QStringLiteral("555-lead") });
        } else {
            EXPECT_TRUE(user.properties().phoneNumbers().isEmpty())
                << user.userName().toStdString();
        }
    }
    // The match at position 0 of every name ties; the searcher must be among the ten to tell
    // its own details apart, so look it up by its full name as well.
    if (!sawSearcher) {
        const QList<User> own = search(QStringLiteral("teamlead"));
        // None of the numbered names contains "teamlead", so exactly the searcher is left.
        ASSERT_EQ(own.size(), 1);
        EXPECT_EQ(own.constFirst().properties().phoneNumbers(),
            QStringList { QStringLiteral("555-lead") });
    }
}

// Imports five entries that together cover the skips and corrections of an import, then checks the
// users, their memberships, the log and the events. Skipped entries and rooms are logged, while
// the answer itself reports no error.
TEST_F(UsersRequestHandlersTest, ImportCreatesNormalisedUsersAndTheirMembershipsQuietly)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("pw"));
    // Ann will be listed as a member of this room, while the next one appears in both her member
    // and her moderator list. The private room belongs to her moderator list, where it has to be
    // turned down.
    const qint64 plainRoom = addPublicRoom({ m_adminId });
    const qint64 bothRoom = addPublicRoom({ m_adminId });
    const qint64 privateRoom = addPrivateRoom(m_adminId, bob);
    const qint64 autoRoom = engine()->roomEngine()->nextRoomId();
    {
        RoomProperties properties;
        // Outside an import this room would take in new users by itself, which makes it the probe
        // for whether the import ran with the engine's signals blocked.
        properties.setAutoAddNewUsersToThisRoom(true);
        engine()->roomEngine()->createRoom(
            Room(autoRoom, RoomType::Public, QStringLiteral("everyone"), properties, 10, 20),
            UserToRoomRelationSet(QList<UserToRoomRelation> {
                UserToRoomRelation(m_adminId, autoRoom, UserToRoomRelationProperties()) }));
    }
    // Two different unknown ids, one for a member list and one for a moderator list, so the log
    // lines show that both lists are checked.
    const qint64 unknownRoom = 424242;
    const qint64 unknownModeratorRoom = 434343;
    const Client admin = connectLoggedIn(m_adminId);
    const Client bobClient = connectLoggedIn(bob);
    for (const Client* client : { &admin, &bobClient }) {
        // Reads past the sync events caused by the setup; with the messages cleared afterwards,
        // the counts at the end cover the import alone.
        countOfTypeUpToMarker(*client, NetworkMessageType::DataSyncRequiredEvent);
        client->client->clearMessages();
    }

    UserProperties annProperties;
    annProperties.setFirstName(QStringLiteral("Ann"));
    // Two of the five entries create a user. "Ann.Lee" is new; the second entry is the same name
    // in capitals and is skipped; the third has a blank name and is skipped; "Carl" is new and
    // created despite his blank password; "bob" is stored already and is skipped.
    const QList<UserToImport> entries = {
        UserToImport(QStringLiteral("  Ann.Lee "), QStringLiteral("  pw-ann "), UserStatus::Active,
            false, annProperties, FlatSet<qint64> { plainRoom, bothRoom, unknownRoom },
            FlatSet<qint64> { bothRoom, privateRoom }),
        UserToImport(QStringLiteral("ANN.LEE"), QStringLiteral("other"), UserStatus::Active, true,
            UserProperties(), FlatSet<qint64> { autoRoom }, FlatSet<qint64>()),
        UserToImport(QStringLiteral("   "), QStringLiteral("pw"), UserStatus::Active, false,
            UserProperties(), FlatSet<qint64> { plainRoom }, FlatSet<qint64>()),
        UserToImport(QStringLiteral("Carl"), QStringLiteral("   "), UserStatus::Suspended, true,
            UserProperties(), FlatSet<qint64>(), FlatSet<qint64> { unknownModeratorRoom }),
        UserToImport(QStringLiteral("bob"), QStringLiteral("pw"), UserStatus::Active, false,
            UserProperties(), FlatSet<qint64> { bothRoom }, FlatSet<qint64>()),
    };
    const int countBefore = userCount();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Must exist before the request is sent, as the skipped entries show up in the log and not in
    // the answer.
    test_support::LogCapture log;
    admin.client->send(ImportUsersRequest(70, entries));
    const auto response = next<ImportUsersResponse>(admin, NetworkMessageType::ImportUsersResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 70);
    EXPECT_FALSE(response->error().hasError());
    // The import blocks the engine's signals while it works. Were they left blocked, later changes
    // would no longer be announced to anybody.
    EXPECT_FALSE(engine()->signalsBlocked());

    EXPECT_EQ(userCount(), countBefore + 2);
    const User ann = engine()->userEngine()->findUserByUserName(QStringLiteral("ann.lee"));
    ASSERT_FALSE(ann.isNull());
    EXPECT_EQ(ann.status(), UserStatus::Active);
    // The duplicate "ANN.LEE" asked for an administrator. That ann is none shows that the first
    // entry won and the second did not alter her.
    EXPECT_FALSE(ann.isAdmin());
    EXPECT_EQ(ann.properties(), annProperties);
    EXPECT_GE(ann.createdUtcMillis(), before);
    EXPECT_EQ(ann.createdUtcMillis(), ann.lastModifiedUtcMillis());
    // The password was sent as "pw-ann" with spaces around it, so the import trims passwords as
    // well as names.
    EXPECT_TRUE(passwordIs(ann.userId(), QStringLiteral("pw-ann")));

    const auto membership = [this](qint64 userId, qint64 roomId) {
        return engine()->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(
            userId, roomId);
    };
    UserToRoomRelationEngine* memberships = engine()->userToRoomRelationEngine();
    // Signals were blocked, so the room for new users did not take them in.
    EXPECT_EQ(
        memberships->roomIdsByUserId(ann.userId()), (FlatSet<qint64> { plainRoom, bothRoom }));
    EXPECT_FALSE(membership(ann.userId(), plainRoom).properties().isModerator());
    UserToRoomRelationProperties moderator;
    moderator.setIsModerator(true);
    // Being in both lists gives one membership with the moderator flag set; in the room above,
    // named in the member list alone, the flag stays off.
    EXPECT_EQ(membership(ann.userId(), bothRoom).properties(), moderator);

    const User carl = engine()->userEngine()->findUserByUserName(QStringLiteral("carl"));
    ASSERT_FALSE(carl.isNull());
    EXPECT_EQ(carl.status(), UserStatus::Suspended);
    EXPECT_TRUE(carl.isAdmin());
    // A blank password does not keep carl from being created. He gets some hash, but neither an
    // empty text nor the three spaces that were sent may open the account.
    EXPECT_FALSE(carl.passwordHash().isEmpty());
    EXPECT_FALSE(passwordIs(carl.userId(), QString()));
    EXPECT_FALSE(passwordIs(carl.userId(), QStringLiteral("   ")));
    EXPECT_TRUE(memberships->roomIdsByUserId(carl.userId()).isEmpty());
    // The entry for "bob" named a public room. He must not have been added to it, because a
    // skipped entry has no effect on the user who already holds the name.
    EXPECT_EQ(memberships->roomIdsByUserId(bob), FlatSet<qint64> { privateRoom });

    // The text shows the name in lower case although the entry said "ANN.LEE", so names are
    // normalised before they are compared and logged.
    EXPECT_EQ(
        log.criticalCount(QStringLiteral("The user \"ann.lee\" already exists. Ignored.")), 1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("The user \"bob\" already exists. Ignored.")), 1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("The userName required")), 1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("No such Room: %1").arg(unknownRoom)), 1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("No such Room: %1").arg(unknownModeratorRoom)), 1);
    // Comes from the private room in ann's moderator list: an import adds members to public rooms
    // only.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Public room expected")), 1);

    // One event for the whole import to every earlier user, none per change.
    EXPECT_EQ(countOfTypeUpToMarker(bobClient, NetworkMessageType::DataSyncRequiredEvent), 1);
    EXPECT_EQ(countOfTypeUpToMarker(admin, NetworkMessageType::DataSyncRequiredEvent), 1);
}

// Neither entry creates a user: " BOB " becomes the name of the stored bob, and the other entry
// has no name. The import must still answer without an error, and it still asks clients to
// synchronise.
TEST_F(UsersRequestHandlersTest, ImportOfOnlySkippedEntriesStillAnswersAndAsksForASync)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("pw"));
    const Client admin = connectLoggedIn(m_adminId);
    const Client bobClient = connectLoggedIn(bob);
    // Reads past the events of the setup, so that the single event counted at the end can only
    // stem from the import.
    countOfTypeUpToMarker(bobClient, NetworkMessageType::DataSyncRequiredEvent);
    bobClient.client->clearMessages();
    const int countBefore = userCount();
    admin.client->send(ImportUsersRequest(71,
        { UserToImport(QStringLiteral(" BOB "), QString(), UserStatus::Active, false,
              UserProperties(), FlatSet<qint64>(), FlatSet<qint64>()),
            UserToImport(QString(), QString(), UserStatus::Active, false, UserProperties(),
                FlatSet<qint64>(), FlatSet<qint64>()) }));
    const auto response = next<ImportUsersResponse>(admin, NetworkMessageType::ImportUsersResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    // Shows that both entries really were skipped, which the answer alone would not tell.
    EXPECT_EQ(userCount(), countBefore);
    EXPECT_EQ(countOfTypeUpToMarker(bobClient, NetworkMessageType::DataSyncRequiredEvent), 1);
}

// Re-importing users that exist costs no stretch: only the entries that will be created are
// stretched, and a name freed while those ran is stretched then.
TEST_F(UsersRequestHandlersTest, ImportStretchesOnlyTheEntriesItCreates)
{
    constexpr int kExisting = 1000;
    QList<UserToImport> entries;
    // Stored in the stretched form already: the engine would stretch a SHA-1 hex itself.
    const QString stored = PasswordHashing::storedForm(User::passwordHash(QStringLiteral("pw")));
    for (int i = 0; i < kExisting; ++i) {
        const QString name = QStringLiteral("user%1").arg(i, 4, 10, QLatin1Char('0'));
        // All the users share one value that was stretched once, which spares the setup a thousand
        // stretches.
        engine()->userEngine()->createUser(User(engine()->userEngine()->nextUserId(), name, stored,
            UserStatus::Active, false, UserProperties(), 1000, 2000));
        // As an export gives them back, some in another case or with spaces.
        entries.append(UserToImport(i % 3 == 0 ? QStringLiteral(" %1 ").arg(name.toUpper()) : name,
            QStringLiteral("pw-%1").arg(i), UserStatus::Active, false, UserProperties(),
            FlatSet<qint64>(), FlatSet<qint64>()));
    }
    const Client admin = connectLoggedIn(m_adminId);
    const int countBefore = userCount();
    test_support::LogCapture log;
    // Read after the users were stored and the administrator logged in, so that the setup does not
    // count.
    const int digestsBefore = PasswordHashing::digestCount();
    admin.client->send(ImportUsersRequest(72, entries));
    const auto response = next<ImportUsersResponse>(admin, NetworkMessageType::ImportUsersResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 72);
    EXPECT_FALSE(response->error().hasError());
    // Equality is the point: recognising a stored name late, after stretching its password, would
    // give the same users but 1000 digests.
    EXPECT_EQ(PasswordHashing::digestCount(), digestsBefore);
    EXPECT_EQ(userCount(), countBefore);
    // Looks for the shared end of the line, so it counts one line for each skipped entry, whatever
    // the name.
    EXPECT_EQ(log.criticalCount(QStringLiteral("already exists. Ignored.")), kExisting);
    EXPECT_EQ(
        log.criticalCount(QStringLiteral("The user \"user0999\" already exists. Ignored.")), 1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot stretch")), 0);
    // The entry for this user carried the password "pw-0". The old password still matching shows
    // that an import does not reset the passwords of stored users.
    EXPECT_TRUE(
        passwordIs(engine()->userEngine()->findUserByUserName(QStringLiteral("user0000")).userId(),
            QStringLiteral("pw")));

    // A new name, its double, and a stored name that is renamed while the new one's stretch
    // waits: two stretches, and the freed name is created with its own password.
    const qint64 bob = engine()->userEngine()->nextUserId();
    engine()->userEngine()->createUser(User(bob, QStringLiteral("bob"), stored, UserStatus::Active,
        false, UserProperties(), 1000, 2000));
    const QList<UserToImport> mixed = {
        UserToImport(QStringLiteral("fresh"), QStringLiteral("pw-fresh"), UserStatus::Active, false,
            UserProperties(), FlatSet<qint64>(), FlatSet<qint64>()),
        UserToImport(QStringLiteral("FRESH"), QStringLiteral("other"), UserStatus::Active, false,
            UserProperties(), FlatSet<qint64>(), FlatSet<qint64>()),
        UserToImport(QStringLiteral("bob"), QStringLiteral("pw-new-bob"), UserStatus::Active, false,
            UserProperties(), FlatSet<qint64>(), FlatSet<qint64>()),
    };
    // Drops the thousand lines of the first part, so the counts below start from zero.
    log.clear();
    const int mixedDigestsBefore = PasswordHashing::digestCount();
    {
        // Holds the password pool back, so the import stays between its first look at the names
        // and the end of its stretching for as long as the test needs.
        network_message_processor_test::PasswordPoolGate gate(engine()->passwordWorkPool());
        ASSERT_TRUE(gate.isClosed());
        admin.client->send(ImportUsersRequest(73, mixed));
        // More jobs than threads means that the import's job has joined the pool behind the closed
        // gate. Renaming bob before that could let the import see the free name at its first look,
        // and the late stretch would go untested.
        ASSERT_TRUE(test_support::waitUntil([&] {
            return engine()->passwordWorkPool()->waitingJobCount()
                + engine()->passwordWorkPool()->queuedJobCount()
                > engine()->passwordWorkPool()->threadCount();
        }));
        // Renaming the user to "bobby" frees the name "bob" while the import, which has seen it as
        // taken, is still waiting.
        const User current = findUser(bob);
        engine()->userEngine()->updateUser(User(current.userId(), QStringLiteral("bobby"),
            current.passwordHash(), current.status(), current.isAdmin(), current.properties(),
            current.createdUtcMillis(), current.lastModifiedUtcMillis() + 1));
        // Has to come before waiting for the answer, since the import cannot answer until its
        // stretch has run.
        gate.open();
        const auto mixedResponse
            = next<ImportUsersResponse>(admin, NetworkMessageType::ImportUsersResponse);
        ASSERT_TRUE(mixedResponse);
        EXPECT_FALSE(mixedResponse->error().hasError());
    }
    // One for "fresh" and one for "bob" once the name was found free; the duplicate "FRESH" costs
    // none.
    EXPECT_EQ(PasswordHashing::digestCount() - mixedDigestsBefore, 2);
    EXPECT_EQ(log.criticalCount(QStringLiteral("The user \"fresh\" already exists. Ignored.")), 1);
    // Counted over all names, the result is still one, the duplicate's line. So "bob" was not
    // reported as existing although he did exist when the request came in.
    EXPECT_EQ(log.criticalCount(QStringLiteral("already exists. Ignored.")), 1);
    const User fresh = engine()->userEngine()->findUserByUserName(QStringLiteral("fresh"));
    const User newBob = engine()->userEngine()->findUserByUserName(QStringLiteral("bob"));
    ASSERT_FALSE(fresh.isNull());
    ASSERT_FALSE(newBob.isNull());
    EXPECT_TRUE(passwordIs(fresh.userId(), QStringLiteral("pw-fresh")));
    EXPECT_TRUE(passwordIs(newBob.userId(), QStringLiteral("pw-new-bob")));
    // The ids follow the order of the entries, even though the password of "bob" was stretched
    // later than that of "fresh".
    EXPECT_LT(fresh.userId(), newBob.userId());
}

// Sends each kind of request that works on passwords and compares the digest count of the thread
// running the test before and after. Unchanged counts mean that the hashing ran on other threads,
// so the main thread stays free to serve clients meanwhile.
TEST_F(UsersRequestHandlersTest, EveryPasswordOfARequestIsStretchedAndCheckedOffTheMainThread)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("old-pw"));
    const Client admin = connectLoggedIn(m_adminId);
    const Client bobClient = connectLoggedIn(bob);
    QList<UserToImport> entries;
    for (int i = 0; i < 20; ++i) {
        entries.append(
            UserToImport(QStringLiteral("imported%1").arg(i), QStringLiteral("pw-%1").arg(i),
                UserStatus::Active, false, UserProperties(), FlatSet<qint64>(), FlatSet<qint64>()));
    }
    // The requests are of different classes, so they are held through their common base; the
    // clients are pointed to, as two of them serve all the cases.
    struct Case
    {
        const char* name;
        const Client* client;
        std::shared_ptr<NetworkMessage> request;
        NetworkMessageType responseType;
    };
    // The order matters. Bob's own attempt comes first of the three that concern him, because the
    // administrator's changes after it end his sessions. The forced reset comes last, since its
    // answer is the one kept for the check of the final password.
    const QList<Case> cases = {
        { "create", &admin,
            std::make_shared<CreateUserRequest>(
                1, QStringLiteral("dana"), QStringLiteral("dana-pw"), UserProperties()),
            NetworkMessageType::CreateUserResponse },
        { "import", &admin, std::make_shared<ImportUsersRequest>(2, entries),
            NetworkMessageType::ImportUsersResponse },
        { "wrong current password", &bobClient,
            std::make_shared<SetUserPasswordRequest>(
                3, bob, QStringLiteral("guess"), QStringLiteral("new-pw")),
            NetworkMessageType::SetUserPasswordResponse },
        { "administrator sets", &admin,
            std::make_shared<SetUserPasswordRequest>(4, bob, QString(), QStringLiteral("given-pw")),
            NetworkMessageType::SetUserPasswordResponse },
        { "forced reset", &admin, std::make_shared<ForceUserToChangeItsPasswordRequest>(5, bob),
            NetworkMessageType::ForceUserToChangeItsPasswordResponse },
    };
    QSharedPointer<NetworkMessage> lastResponse;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, so a failure points to the request that hashed on this thread.
        const int mainThreadDigests = PasswordHashing::digestCountOnThisThread();
        c.client->client->send(*c.request);
        lastResponse = c.client->client->waitForMessage(c.responseType);
        ASSERT_TRUE(lastResponse);
        EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), mainThreadDigests);
    }
    // What the requests stored is what they stored before, as the login checks it.
    const User dana = engine()->userEngine()->findUserByUserName(QStringLiteral("dana"));
    ASSERT_FALSE(dana.isNull());
    // Moving the work to the pool may not change what is stored: it has to be the stretched form
    // and not the plain hash.
    EXPECT_TRUE(PasswordHashing::isStretchedHash(dana.passwordHash()));
    EXPECT_TRUE(passwordIs(dana.userId(), QStringLiteral("dana-pw")));
    // Checks each import against its own password, which would reveal results of the pool being
    // given to the wrong entry.
    for (int i = 0; i < 20; ++i) {
        const User imported
            = engine()->userEngine()->findUserByUserName(QStringLiteral("imported%1").arg(i));
        ASSERT_FALSE(imported.isNull()) << i;
        EXPECT_TRUE(passwordIs(imported.userId(), QStringLiteral("pw-%1").arg(i))) << i;
    }
    // In request order: the ids follow the entries.
    EXPECT_LT(engine()->userEngine()->findUserByUserName(QStringLiteral("imported0")).userId(),
        engine()->userEngine()->findUserByUserName(QStringLiteral("imported19")).userId());
    // The forced reset is the last case.
    const auto reset = lastResponse.dynamicCast<ForceUserToChangeItsPasswordResponse>();
    // The cast gives null if the last answer is of another class, for example after a case has
    // been added behind the forced reset.
    ASSERT_TRUE(reset);
    // The temporary password must have replaced "given-pw", which the administrator had set one
    // case earlier.
    EXPECT_TRUE(passwordIs(bob, reset->newTemporaryPassword()));
    EXPECT_TRUE(findUser(bob).properties().isUserForcedToChangeItsPassword());
}

// Changes the users while a request's password work is held in the pool, then lets it go on.
// Handlers look at the users before and after that work, and the second look must decide: a name
// may be taken, a password changed or a target deleted in between.
TEST_F(UsersRequestHandlersTest, AnswersAreForTheUsersAsTheyAreWhenThePasswordWorkIsBack)
{
    const qint64 bob = addUserWithPassword(QStringLiteral("bob"), QStringLiteral("old-pw"));
    const qint64 carol = addUserWithPassword(QStringLiteral("carol"), QStringLiteral("carol-pw"));
    const Client admin = connectLoggedIn(m_adminId);
    const Client bobClient = connectLoggedIn(bob);
    // The pool for password work, not the session pool that the fixture's pool() returns.
    PasswordWorkPool* pool = engine()->passwordWorkPool();
    // Sends a request with the pool held back, waits until its job has arrived there, runs the
    // change and opens the gate. The order is essential: a change made before the job was
    // submitted would be seen by the handler's first look, and the second look would not be
    // tested.
    const auto stalledUntilChanged
        = [&](const Client& client, const NetworkMessage& request, NetworkMessageType responseType,
              const std::function<void()>& change) {
              network_message_processor_test::PasswordPoolGate gate(pool);
              EXPECT_TRUE(gate.isClosed());
              client.client->send(request);
              // The number of jobs exceeding the number of threads tells that the request's own
              // job is in the pool and its handler has finished its first look.
              EXPECT_TRUE(test_support::waitUntil([&] {
                  return pool->waitingJobCount() + pool->queuedJobCount() > pool->threadCount();
              }));
              change();
              gate.open();
              return client.client->waitForMessage(responseType);
          };

    // A name taken while the stretch ran.
    const int countBefore = userCount();
    // When the request arrives the name "dana" is free, so its password is stretched; the user
    // added during the wait takes the name, and the creation must be refused after all.
    const auto created = stalledUntilChanged(admin,
        CreateUserRequest(1, QStringLiteral("dana"), QStringLiteral("dana-pw"), UserProperties()),
        NetworkMessageType::CreateUserResponse,
        [&] { addUserWithPassword(QStringLiteral("dana"), QStringLiteral("first")); });
    ASSERT_TRUE(created);
    EXPECT_EQ(created.dynamicCast<CreateUserResponse>()->error().errorText(),
        QStringLiteral("The \"dana\" username is already taken"));
    // The one additional user is the one added during the wait.
    EXPECT_EQ(userCount(), countBefore + 1);

    // A password changed while the current one was checked: what was proven is gone. (The new
    // one is invalid, so the check is the whole job and the answer beats the end of the
    // session that the change brings.)
    const auto changed = stalledUntilChanged(bobClient,
        SetUserPasswordRequest(2, bob, QStringLiteral("old-pw"), QStringLiteral("a b")),
        NetworkMessageType::SetUserPasswordResponse, [&] {
            const User u = findUser(bob);
            // Replaces the hash that the handler has remembered in m_checkedPasswordHash. "old-pw"
            // still matches that remembered value, but the comparison with the value stored now
            // fails.
            engine()->userEngine()->updateUser(User(u.userId(), u.userName(),
                User::passwordHash(QStringLiteral("by-admin")), u.status(), u.isAdmin(),
                u.properties(), u.createdUtcMillis(), u.lastModifiedUtcMillis()));
        });
    ASSERT_TRUE(changed);
    // The mismatch is answered and not the text about the invalid "a b", because the handler
    // judges the proof before the new password.
    EXPECT_EQ(changed.dynamicCast<SetUserPasswordResponse>()->error().errorText(),
        QStringLiteral("Provided current password and real current password do not match."));
    EXPECT_TRUE(passwordIs(bob, QStringLiteral("by-admin")));

    // A target deleted meanwhile.
    const auto removed = stalledUntilChanged(admin,
        SetUserPasswordRequest(3, carol, QString(), QStringLiteral("new-pw")),
        NetworkMessageType::SetUserPasswordResponse,
        [&] { engine()->userEngine()->deleteUserByUserId(carol); });
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed.dynamicCast<SetUserPasswordResponse>()->error().errorText(),
        EngineError::msgUserNotFoundByUserId(carol));

    // An imported name taken meanwhile is skipped with the usual line; the rest is created.
    test_support::LogCapture log;
    // Both names are free at first, so both passwords are stretched in the job. Only "erin" is
    // taken during the wait, and losing that entry must not stop the one after it.
    const auto imported = stalledUntilChanged(admin,
        ImportUsersRequest(4,
            QList<UserToImport> {
                UserToImport(QStringLiteral("erin"), QStringLiteral("pw"), UserStatus::Active,
                    false, UserProperties(), FlatSet<qint64>(), FlatSet<qint64>()),
                UserToImport(QStringLiteral("fred"), QStringLiteral("pw"), UserStatus::Active,
                    false, UserProperties(), FlatSet<qint64>(), FlatSet<qint64>()) }),
        NetworkMessageType::ImportUsersResponse,
        [&] { addUserWithPassword(QStringLiteral("erin"), QStringLiteral("first")); });
    ASSERT_TRUE(imported);
    EXPECT_EQ(
        log.count(QtCriticalMsg, QStringLiteral("The user \"erin\" already exists. Ignored.")), 1);
    // The password "first" belongs to the user added during the wait; the import's "pw" must not
    // have replaced it.
    EXPECT_TRUE(
        passwordIs(engine()->userEngine()->findUserByUserName(QStringLiteral("erin")).userId(),
            QStringLiteral("first")));
    EXPECT_TRUE(
        passwordIs(engine()->userEngine()->findUserByUserName(QStringLiteral("fred")).userId(),
            QStringLiteral("pw")));
}

} // namespace

} // namespace users_test
