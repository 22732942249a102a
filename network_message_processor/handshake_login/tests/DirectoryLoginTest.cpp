// The directory login against a real directory server (Debian's slapd, started per suite),
// through the real processor of a real server.

#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "directory_sync/tests/DirectorySyncTestStack.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginViaDirectoryServerRoutine.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/SlapdFixture.h"
#include "test_support/src/WaitUntil.h"

#include <algorithm>
#include <memory>

namespace handshake_login_test {
namespace {

using namespace client_server_protocol;
using namespace network_message_processor_impl;
using directory_sync_test::DirectoryOptions;
using test_support::SlapdFixture;

// Runs the logins of these tests against one directory process that the whole suite shares, while
// SetUp() gives the server of the running test its directory options. Entries are added once and
// then outlive the single test, so a test that changes one changes it for the tests after it;
// "dora" is the entry set aside for that. A test that needs other options starts from
// optionsForServer(), alters its copy and hands it to setOptions(), either before it connects or,
// on purpose, in the middle of an attempt.
class DirectoryLoginTest : public LoginServerFixture
{
protected:
    static void SetUpTestSuite()
    {
        // A failed start or a failed adding of users only leaves its text in s_error here; SetUp()
        // turns that text into the failure of each test. The fixture object stays alive meanwhile,
        // as the text is read from it.
        s_slapd = std::make_unique<SlapdFixture>();
        SlapdFixture::Options options;
        options.tls = false;
        if (!s_slapd->start(options)) {
            s_error = s_slapd->error();
            return;
        }
        // Each entry serves a case: "bob" and "ben" share the cn "Twin", so that a search by cn
        // finds two; "local" has the name of an account that a test also adds locally; "bad name!"
        // can be found in the directory but is refused as a local user name; "ann" has a mail
        // address to be carried over, "dora" a telephone number to be replaced.
        SlapdFixture::User ann { QStringLiteral("ann"), QStringLiteral("ann-dir-pw"), {} };
        ann.attributes.insert(QStringLiteral("mail"), { QByteArrayLiteral("ann@example.org") });
        SlapdFixture::User bob { QStringLiteral("bob"), QStringLiteral("bob-dir-pw"), {} };
        bob.attributes.insert(QStringLiteral("cn"), { QByteArrayLiteral("Twin") });
        SlapdFixture::User ben { QStringLiteral("ben"), QStringLiteral("ben-dir-pw"), {} };
        ben.attributes.insert(QStringLiteral("cn"), { QByteArrayLiteral("Twin") });
        SlapdFixture::User loc { QStringLiteral("local"), QStringLiteral("local-dir-pw"), {} };
        SlapdFixture::User bad { QStringLiteral("bad name!"), QStringLiteral("bad-dir-pw"), {} };
        SlapdFixture::User dora { QStringLiteral("dora"), QStringLiteral("dora-dir-pw"), {} };
        dora.attributes.insert(QStringLiteral("telephoneNumber"), { QByteArrayLiteral("100") });
        if (!s_slapd->addUsers({ ann, bob, ben, loc, bad, dora })) {
            s_error = s_slapd->error();
        }
    }
    static void TearDownTestSuite() { s_slapd.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test's body, so no test goes on to
        // log in against a directory that is not ready.
        if (!s_error.isEmpty()) {
            FAIL() << "slapd: " << s_error.toStdString();
        }
        LoginServerFixture::SetUp();
        setOptions(optionsForServer());
    }

    /// The options of the test server; the background synchronisation stays off, so that only
    /// logins create directory users here.
    static DirectoryOptions optionsForServer()
    {
        DirectoryOptions options = DirectoryOptions::forServer(*s_slapd);
        options.syncEnabled = false;
        return options;
    }

    void setOptions(const DirectoryOptions& options)
    {
        engine()->serverPropertyEngine()->setDirectoryServerOptions(options.toOptions());
    }

    // The result is a null user when there is none. Users that come from the directory are stored
    // in lower case, so a test asks for "ann" even after a login as "ANN".
    User localUser(const QString& userName) const
    {
        return engine()->userEngine()->findUserByUserName(userName);
    }

    static std::unique_ptr<SlapdFixture> s_slapd;
    // Empty as long as the directory started and took all its users.
    static QString s_error;
};

std::unique_ptr<SlapdFixture> DirectoryLoginTest::s_slapd;
QString DirectoryLoginTest::s_error;

TEST_F(DirectoryLoginTest, DirectoryOutcomes)
{
    struct Case
    {
        const char* name;
        QString userName;
        QString password;
        LoginResponseStatus status;
        // Alters the default options for this case; null leaves them as they are.
        std::function<void(DirectoryOptions&)> change;
    };
    // Each cause of failure has a status of its own. In "two entries" the password is right for
    // one of the two matches, yet the login is refused, as nothing tells which of them is meant.
    // The last case has the right password too, so only its name can be the reason for the
    // refusal.
    const QList<Case> cases = {
        { "wrong password", QStringLiteral("ann"), QStringLiteral("wrong"),
            LoginResponseStatus::DirectoryServerInvalidCredentialsError, nullptr },
        { "empty password", QStringLiteral("ann"), QString(),
            LoginResponseStatus::DirectoryServerInvalidCredentialsError, nullptr },
        { "not in the directory", QStringLiteral("zed"), QStringLiteral("zed-dir-pw"),
            LoginResponseStatus::NoSuchUserError, nullptr },
        { "two entries", QStringLiteral("Twin"), QStringLiteral("bob-dir-pw"),
            LoginResponseStatus::DirectoryServerDuplicateUsersError,
            [](DirectoryOptions& o) { o.userNameAttribute = QStringLiteral("cn"); } },
        { "administrator refused", QStringLiteral("ann"), QStringLiteral("ann-dir-pw"),
            LoginResponseStatus::DirectoryServerMisconfigurationError,
            [](DirectoryOptions& o) { o.adminPassword = QStringLiteral("not-it"); } },
        { "base DN that does not exist", QStringLiteral("ann"), QStringLiteral("ann-dir-pw"),
            LoginResponseStatus::DirectoryServerUserSearchError,
            [](DirectoryOptions& o) {
                // The administrator's login still works with this base, so it is the search that
                // fails. That must be told apart from a search that works and finds nobody, which
                // answers NoSuchUserError as for "zed".
                o.baseDn = QStringLiteral("ou=nowhere,dc=example,dc=org");
            } },
        { "nobody listening", QStringLiteral("ann"), QStringLiteral("ann-dir-pw"),
            LoginResponseStatus::DirectoryServerUnavailableError,
            [](DirectoryOptions& o) { o.port = 1; } },
        { "name the system refuses", QStringLiteral("bad name!"), QStringLiteral("bad-dir-pw"),
            LoginResponseStatus::DirectoryServerUnsupportedUserNameError, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that the change made for one, such as port 1, does not
        // carry over into the next.
        DirectoryOptions options = optionsForServer();
        if (c.change) {
            c.change(options);
        }
        setOptions(options);
        const Client client = connectAndHandshake();
        ASSERT_FALSE(client.connection.isNull());
        test_support::LogCapture log;
        const auto response = login(client, c.userName, c.password);
        ASSERT_FALSE(response.isNull());
        EXPECT_EQ(response->status(), c.status) << response->status().name().toStdString();
        // A refusal must leave nothing behind: no user id, no session in the answer or on the
        // connection, and no local user. The local name is looked up in lower case because that is
        // how it would have been created: "Twin" would be found as "twin".
        EXPECT_EQ(response->userId(), -1);
        EXPECT_TRUE(response->userSessionId().isEmpty());
        EXPECT_TRUE(client.connection->userSessionId().isEmpty());
        EXPECT_TRUE(localUser(c.userName.toLower()).isNull());
        // In LDAP a simple bind with a name but no password counts as unauthenticated, and a
        // server may report it as a success. An empty password therefore has to be refused before
        // any bind, which the absence of the binding's log line shows.
        if (c.password.isEmpty()) {
            // Refused before the directory is even asked.
            EXPECT_FALSE(log.contains(QStringLiteral("Directory Server binding")));
        } else {
            EXPECT_FALSE(log.contains(c.password)) << "a password reached the log";
        }
        // Leaves time for a second answer to arrive, so that the count below proves there was
        // exactly one.
        spin(100);
        EXPECT_EQ(countOfTypeUpToMarker(client, NetworkMessageType::LoginResponse), 1);
    }
}

TEST_F(DirectoryLoginTest, FirstLoginCreatesTheLowerCasedLocalUserAndLaterOnesFindIt)
{
    // The first spelling creates the user, and the other two must find that same one instead of
    // creating "ann" again.
    for (const QString& name :
        { QStringLiteral("Ann"), QStringLiteral("ann"), QStringLiteral("ANN") }) {
        SCOPED_TRACE(name.toStdString());
        const Client client = connectAndHandshake();
        // The check and the stretch of the directory's password run on the password pool.
        const int mainThreadDigests = PasswordHashing::digestCountOnThisThread();
        // Both counters are read after the handshake and just before the login, so that the
        // differences below belong to this login alone.
        const int digests = PasswordHashing::digestCount();
        const auto response = login(client, name, QStringLiteral("ann-dir-pw"));
        ASSERT_FALSE(response.isNull());
        ASSERT_EQ(response->status(), LoginResponseStatus::Success)
            << response->status().name().toStdString();
        EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), mainThreadDigests);
        // One digest a login: the stretch of a new user's password or the check of the stored
        // one, which the local login then trusts.
        EXPECT_EQ(PasswordHashing::digestCount() - digests, 1);
        const User user = localUser(QStringLiteral("ann"));
        ASSERT_FALSE(user.isNull());
        EXPECT_TRUE(user.properties().isUserFromDirectoryServer());
        EXPECT_EQ(user.properties().emailAddress(), QStringLiteral("ann@example.org"));
        EXPECT_EQ(response->userId(), user.userId());
        EXPECT_EQ(client.connection->userSessionId(), response->userSessionId());
    }
    // A password the directory refuses is refused although one was stored locally before.
    const Client client = connectAndHandshake();
    // The status is the directory's own and not the local InvalidPasswordError, which shows that
    // the directory decided although a local password value exists by now.
    const auto refused = login(client, QStringLiteral("ann"), QStringLiteral("old-or-wrong"));
    ASSERT_FALSE(refused.isNull());
    EXPECT_EQ(refused->status(), LoginResponseStatus::DirectoryServerInvalidCredentialsError);
}

TEST_F(DirectoryLoginTest, WithTheDirectoryOffADirectoryUserLogsInWithItsLastPassword)
{
    // This login, with the directory still on, creates the local user and stores the password
    // value that the later logins are checked against.
    const Client first = connectAndHandshake();
    ASSERT_EQ(login(first, QStringLiteral("ann"), QStringLiteral("ann-dir-pw"))->status(),
        LoginResponseStatus::Success);
    DirectoryOptions options = optionsForServer();
    options.enabled = false;
    // With nobody listening on this port, a login that still asked the directory would answer that
    // it is unavailable, so the success below can only come from the local check.
    options.port = 1;
    setOptions(options);
    const Client second = connectAndHandshake();
    EXPECT_EQ(login(second, QStringLiteral("ann"), QStringLiteral("ann-dir-pw"))->status(),
        LoginResponseStatus::Success);
    EXPECT_EQ(login(second, QStringLiteral("ann"), QStringLiteral("wrong"))->status(),
        LoginResponseStatus::InvalidPasswordError);
}

TEST_F(DirectoryLoginTest, LocalAccountsStayLocalWhateverTheCase)
{
    // "local" exists in the directory too, with another password.
    addUserWithPassword(QStringLiteral("local"), QStringLiteral("local-pw"));
    // Kept to show at the end that none of the logins replaced the local password with the
    // directory's.
    const QString storedBefore = localUser(QStringLiteral("local")).passwordHash();
    struct Case
    {
        QString userName;
        QString password;
        LoginResponseStatus status;
    };
    // The directory knows the second and third password as right. The second must still fail, as
    // the local account decides for its own name. The third does not match the local account's
    // spelling, but a directory user created for it would be stored as "local", a name already
    // taken, so it is answered as unknown.
    const QList<Case> cases = {
        { QStringLiteral("local"), QStringLiteral("local-pw"), LoginResponseStatus::Success },
        { QStringLiteral("local"), QStringLiteral("local-dir-pw"),
            LoginResponseStatus::InvalidPasswordError },
        { QStringLiteral("LOCAL"), QStringLiteral("local-dir-pw"),
            LoginResponseStatus::NoSuchUserError },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userName.toStdString() + " / " + c.password.toStdString());
        const Client client = connectAndHandshake();
        const auto response = login(client, c.userName, c.password);
        ASSERT_FALSE(response.isNull());
        EXPECT_EQ(response->status(), c.status) << response->status().name().toStdString();
    }
    const User after = localUser(QStringLiteral("local"));
    // The account must not have been turned into a directory user along the way, as its logins
    // would then depend on the directory.
    EXPECT_FALSE(after.properties().isUserFromDirectoryServer());
    EXPECT_EQ(after.passwordHash(), storedBefore);
}

TEST_F(DirectoryLoginTest, DirectoryUsersKeepTheirSessionsUntilTheirPasswordChanges)
{
    const QString dn = s_slapd->userDn(QStringLiteral("dora"));
    // Replaces all values of one attribute of dora's entry. Both the second and the third line of
    // the LDIF take the attribute's name from the same argument: "telephoneNumber" and "200" give
    // "replace: telephoneNumber" and then "telephoneNumber: 200".
    const auto replace = [&](const QString& attribute, const QString& value) {
        return s_slapd->modifyLdif(
            QStringLiteral("dn: %1\nchangetype: modify\nreplace: %2\n%2: %3\n")
                .arg(dn, attribute, value));
    };
    const auto phoneNumbers
        = [&] { return localUser(QStringLiteral("dora")).properties().phoneNumbers(); };
    // The same token in every mobile login of this test, as a device's session is found again only
    // by exactly its token.
    const QString token = QStringLiteral("device-token");
    // The mobile device's login on that connection; null unless it succeeded.
    const auto mobileLogin = [&](const Client& client, const QString& password) {
        const auto response
            = login(client, QStringLiteral("dora"), password, ClientType::Android, token);
        return response && response->status() == LoginResponseStatus::Success
            ? response
            : QSharedPointer<LoginResponse>();
    };
    const Client desktop = connectAndLogin(QStringLiteral("dora"), QStringLiteral("dora-dir-pw"));
    const Client mobile = connectAndLogin(
        QStringLiteral("dora"), QStringLiteral("dora-dir-pw"), ClientType::Android, token);
    ASSERT_FALSE(desktop.connection.isNull());
    ASSERT_FALSE(mobile.connection.isNull());
    const qint64 userId = localUser(QStringLiteral("dora")).userId();
    const QByteArray mobileSessionId = mobile.connection->userSessionId();
    const QString storedValue = localUser(QStringLiteral("dora")).passwordHash();
    // Sorted, so that two lists compare equal whatever order the pool returns the sessions in.
    const auto sessionIds = [&] {
        QList<QByteArray> ids;
        for (const UserSession* session : pool()->userSessionsByUserId(userId)) {
            ids.append(session->userSessionId());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const QList<QByteArray> sessionsBefore = sessionIds();
    // One session for the desktop and one for the device, the baseline for the comparisons below.
    ASSERT_EQ(sessionsBefore.size(), 2);

    // A new telephone number taken over by the synchronisation.
    ASSERT_TRUE(replace(QStringLiteral("telephoneNumber"), QStringLiteral("200")))
        << s_slapd->error().toStdString();
    DirectoryOptions syncing = optionsForServer();
    syncing.syncEnabled = true;
    setOptions(syncing);
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return phoneNumbers() == QStringList { QStringLiteral("200") }; }, 15000));

    // Another one, taken over by the mobile device's next login.
    ASSERT_TRUE(replace(QStringLiteral("telephoneNumber"), QStringLiteral("300")))
        << s_slapd->error().toStdString();
    // A second connection of the same device while its first is still open: it must be given the
    // existing session, not a third one.
    const Client again = connectAndHandshake();
    const auto relogin = mobileLogin(again, QStringLiteral("dora-dir-pw"));
    ASSERT_FALSE(relogin.isNull());
    EXPECT_EQ(relogin->userSessionId(), mobileSessionId);
    EXPECT_EQ(phoneNumbers(), QStringList { QStringLiteral("300") });
    // The login brings in the new number but must leave the stored password value alone, since a
    // changed value is what ends a user's sessions.
    EXPECT_EQ(localUser(QStringLiteral("dora")).passwordHash(), storedValue);

    // Past the delay after which a changed password ends the sessions.
    spin(2000);
    EXPECT_FALSE(desktop.client->wasDisconnected());
    EXPECT_FALSE(mobile.client->wasDisconnected());
    EXPECT_EQ(sessionIds(), sessionsBefore);

    // A new password in the directory, brought in by the mobile device's login, ends them all;
    // the device gets a session of its own that lives on.
    ASSERT_TRUE(replace(QStringLiteral("userPassword"), QStringLiteral("dora-new-pw")))
        << s_slapd->error().toStdString();
    const Client renewed = connectAndHandshake();
    const auto newLogin = mobileLogin(renewed, QStringLiteral("dora-new-pw"));
    ASSERT_FALSE(newLogin.isNull());
    // The old session is about to end with the changed password. Had the device been given that
    // one again, its fresh login would be cut off with it.
    EXPECT_NE(newLogin->userSessionId(), mobileSessionId);
    EXPECT_NE(localUser(QStringLiteral("dora")).passwordHash(), storedValue);
    EXPECT_TRUE(desktop.client->waitForDisconnected(15000));
    EXPECT_TRUE(mobile.client->waitForDisconnected(15000));
    // Time for a late ending of sessions to reach the new one as well, should it not be spared.
    spin(500);
    EXPECT_EQ(sessionIds(), QList<QByteArray> { newLogin->userSessionId() });
    EXPECT_FALSE(renewed.client->wasDisconnected());
}

TEST_F(DirectoryLoginTest, ChangedOptionsDuringTheAttemptAnswerUnavailableOnce)
{
    // The routine is driven directly, without a connection, so that the options can be changed at
    // an exact moment. The user name and password are right: without the change, the login would
    // have no reason to fail.
    auto* routine = new LoginViaDirectoryServerRoutine(
        LoginRequest(9, QStringLiteral("ann"), QStringLiteral("ann-dir-pw"), ClientType::Windows,
            QString(), true),
        server());
    QList<LoginResponse> answers;
    QObject::connect(routine, &LoginViaDirectoryServerRoutine::done,
        [&](const LoginResponse& response, UserSession* session) {
            EXPECT_EQ(session, nullptr);
            answers.append(response);
        });
    // Turns null when the routine deletes itself, which is how the test sees it go.
    QPointer<LoginViaDirectoryServerRoutine> alive(routine);
    // The start and the change are made in one call, so that the change meets the attempt while it
    // is still under way. Only the synchronisation's interval is new, not the server or its login;
    // even so, the attempt is given up and not finished under options that are no longer current.
    inEventLoop([&] {
        routine->startAndDeleteLater();
        DirectoryOptions options = optionsForServer();
        options.intervalMillis = 7200000;
        setOptions(options);
    });
    ASSERT_TRUE(test_support::waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers[0].requestId(), 9);
    EXPECT_EQ(answers[0].status(), LoginResponseStatus::DirectoryServerUnavailableError);
    // The deletion also ends the connection to the lambda above, which refers to locals of this
    // test.
    EXPECT_TRUE(test_support::waitUntil([&] { return alive.isNull(); }));
    // An answer from the abandoned attempt would arrive in this time and raise the count to two.
    spin(200);
    EXPECT_EQ(answers.size(), 1);
    // The credentials were right, so a user found here would mean that the abandoned attempt had
    // still taken effect.
    EXPECT_TRUE(localUser(QStringLiteral("ann")).isNull());
}

} // namespace
} // namespace handshake_login_test
