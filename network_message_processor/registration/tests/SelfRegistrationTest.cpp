// The requests of a prospective user through the whole processor: the user-name check, the
// registration requirements and the registration itself, up to the new user's first login.

#include "client_server_protocol/src/user_registration/IsUserNameAvailableRequest.h"
#include "client_server_protocol/src/user_registration/IsUserNameAvailableResponse.h"
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsRequest.h"
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsResponse.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/PasswordWorkPool.h"
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/User.h"
#include "network_message_processor/registration/src/impl/EmailAddressVerificationDataPool.h"
#include "network_message_processor/registration/tests/RegistrationServerFixture.h"
#include "network_message_processor/tests/PasswordPoolGate.h"
#include "test_support/src/WaitUntil.h"

using namespace client_server_protocol;
using test_support::SmtpServerFixture;

namespace registration_test {

namespace {

using Error = UserSelfRegistrationError;

// Drives registration over a real client connection: each test sets the options, sends requests
// and compares the answers with the users that the engine then holds. The common path goes through
// a helper that sends one request and waits for its answer, so its calls on a connection run
// strictly one after another. Tests that need something to happen between request and answer send
// the message themselves. The options belong to the running server and may change between two
// requests of the same client.
class RegistrationSelfRegistrationTest : public RegistrationServerFixture
{
protected:
    // Returns the error value of the answer. A missing answer is recorded as a failure and turned
    // into UnspecifiedError, so that a caller's comparison with NoError or with a specific refusal
    // fails as well, instead of a null response being dereferenced.
    Error::Value registerUser(const Client& client, const QString& userName,
        const QString& password, const QString& emailAddress, const QString& code)
    {
        const int requestId = nextRequestId();
        client.client->send(
            UserSelfRegistrationRequest(requestId, userName, password, emailAddress, code));
        const auto response = client.client->waitFor<UserSelfRegistrationResponse>(
            NetworkMessageType::UserSelfRegistrationResponse);
        EXPECT_TRUE(response) << "no answer to the registration";
        if (!response) {
            return Error::UnspecifiedError;
        }
        // The wait goes by message type alone, so the id is what ties this answer to this request.
        EXPECT_EQ(response->requestId(), requestId);
        return response->userSelfRegistrationError().value();
    }

    // Asks the engine directly instead of going over the wire. A null User means that the name has
    // no account, which the refusal tests rely on.
    User userNamed(const QString& userName) const
    {
        return engine()->userEngine()->findUserByUserName(userName);
    }
};

TEST_F(RegistrationSelfRegistrationTest, TheMailedCodeRegistersAUserWhoThenLogsIn)
{
    SmtpServerFixture smtp;
    ASSERT_TRUE(smtp.start(QStringLiteral("starttls")));
    setRegistrationOptions(true, true);
    useSmtpServer(smtp);
    // The prospect only shakes hands. The code request, the check and the registration all go over
    // this connection before any account exists.
    const Client prospect = connectAndHandshake();

    const auto sent
        = sendCode(prospect, QStringLiteral("frank"), QStringLiteral("frank@example.org"));
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->sendEmailAddressVerificationCodeError(),
        SendEmailAddressVerificationCodeError(SendEmailAddressVerificationCodeError::NoError));
    // The code comes from the first mail that the peer received, not from the pool, so the test
    // covers the text that really reached the recipient.
    const QString code = mailedCode(smtp, 0);
    ASSERT_FALSE(code.isEmpty());
    // Checking a code must not use it up: the registration below presents the same code again and
    // has to succeed.
    EXPECT_TRUE(
        checkCode(prospect, QStringLiteral("frank"), QStringLiteral("frank@example.org"), code));

    // Read before the request, as the lower bound for the creation time checked below.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(registerUser(prospect, QStringLiteral("frank"), QStringLiteral("Tr1cky&Long"),
                  QStringLiteral("frank@example.org"), code),
        Error::NoError);
    const User user = userNamed(QStringLiteral("frank"));
    ASSERT_FALSE(user.isNull());
    // With verification required, the verified address becomes the single address of the new user.
    // Without it the address is dropped, as a later test shows.
    EXPECT_EQ(
        user.properties().emailAddresses(), QStringList { QStringLiteral("frank@example.org") });
    EXPECT_EQ(user.status(), UserStatus(UserStatus::Active));
    EXPECT_FALSE(user.isAdmin());
    EXPECT_FALSE(user.properties().isUserForcedToChangeItsPassword());
    EXPECT_FALSE(user.properties().isUserFromDirectoryServer());
    EXPECT_GE(user.createdUtcMillis(), before);
    // Both times must stem from one reading of the clock; two readings could differ by a
    // millisecond.
    EXPECT_EQ(user.lastModifiedUtcMillis(), user.createdUtcMillis());

    // The registration logs nobody in: the new user does that himself, over the wire.
    const Client newUser = connectAndLogin(QStringLiteral("frank"), QStringLiteral("Tr1cky&Long"));
    EXPECT_FALSE(newUser.connection.isNull());
}

// The first case fails every check at once and must still be answered as disabled, which shows
// that this check comes first. The other cases break one check each, so the expected error can
// have no other cause.
TEST_F(RegistrationSelfRegistrationTest, RefusesWithTheFirstFailingCheck)
{
    addUser(QStringLiteral("taken"));
    const Client client = connectClient();
    // Issued straight into the pool, so this test needs no mail server. The code is bound to both
    // the name and the address, which the cases with another address and another name depend on.
    const QString code = pool()
                             ->insert(QStringLiteral("grace"), QStringLiteral("grace@example.org"))
                             .verificationCode();
    // Guards the lower-case row: a code without capital letters would equal its lower-case form,
    // and that row would then present a valid code.
    ASSERT_NE(code, code.toLower());
    struct Case
    {
        const char* name;
        bool isEnabled;
        bool isVerificationRequired;
        QString userName;
        QString password;
        QString address;
        QString code;
        Error::Value expected;
    };
    const QString good = QStringLiteral("Tr1cky&Long");
    const QString address = QStringLiteral("grace@example.org");
    // Verification is off in the name and password rows, so the address and the code cannot be
    // what causes those refusals.
    const Case cases[] = {
        { "disabled, whatever else", false, true, QStringLiteral("taken"), QString(), QString(),
            QString(), Error::UserSelfRegistrationDisabled },
        { "name taken", true, false, QStringLiteral("taken"), good, address, code,
            Error::InvalidUserName },
        { "name with a space", true, false, QStringLiteral("gr ace"), good, address, code,
            Error::InvalidUserName },
        { "empty password", true, false, QStringLiteral("grace"), QString(), address, code,
            Error::InvalidPassword },
        { "password with a space", true, false, QStringLiteral("grace"),
            QStringLiteral("Tr1cky Long"), address, code, Error::InvalidPassword },
        { "code in lower case", true, true, QStringLiteral("grace"), good, address, code.toLower(),
            Error::EmailAddressVerificationFailed },
        { "other address", true, true, QStringLiteral("grace"), good,
            QStringLiteral("other@example.org"), code, Error::EmailAddressVerificationFailed },
        { "no code issued", true, true, QStringLiteral("heidi"), good, address, code,
            Error::EmailAddressVerificationFailed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRegistrationOptions(c.isEnabled, c.isVerificationRequired);
        EXPECT_EQ(registerUser(client, c.userName, c.password, c.address, c.code), c.expected);
        // Checked after every row, because a user created by mistake would turn the following rows
        // for that name into a refusal for a taken name and hide the real cause.
        EXPECT_TRUE(userNamed(QStringLiteral("grace")).isNull());
        EXPECT_TRUE(userNamed(QStringLiteral("heidi")).isNull());
    }
    // The refusals leave the code usable.
    setRegistrationOptions(true, true);
    EXPECT_EQ(registerUser(client, QStringLiteral("grace"), good, address, code), Error::NoError);
}

TEST_F(RegistrationSelfRegistrationTest, WithoutVerificationTheAddressAndCodeAreIgnored)
{
    setRegistrationOptions(true, false);
    const Client client = connectClient();
    // The count is kept per thread. Reading it just before the request means that a password
    // digest computed on this thread while the registration is served would show up as a
    // difference.
    const int mainThreadDigests = PasswordHashing::digestCountOnThisThread();
    EXPECT_EQ(registerUser(client, QStringLiteral("Ivan"), QStringLiteral("Tr1cky&Long"),
                  QStringLiteral("ivan@example.org"), QStringLiteral("nonsense")),
        Error::NoError);
    // Stretched on the engine's password pool.
    EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), mainThreadDigests);
    const User user = userNamed(QStringLiteral("Ivan"));
    ASSERT_FALSE(user.isNull());
    EXPECT_EQ(user.userName(), QStringLiteral("Ivan"));
    // An address that nobody verified is not stored with the user, although the request carried
    // one.
    EXPECT_TRUE(user.properties().emailAddresses().isEmpty());
    // Done after the count comparison, since matching may itself compute digests on this thread.
    // The stored hash is the stretched form, so it goes through matches instead of a test for
    // equality.
    EXPECT_TRUE(PasswordHashing::matches(
        user.passwordHash(), User::passwordHash(QStringLiteral("Tr1cky&Long"))));
    EXPECT_TRUE(pool()->findByEmailAddress(QStringLiteral("ivan@example.org")).isNull());
}

TEST_F(RegistrationSelfRegistrationTest, TheChecksHoldWhenTheStretchIsBack)
{
    setRegistrationOptions(true, false);
    const Client client = connectClient();
    PasswordWorkPool* passwords = engine()->passwordWorkPool();
    {
        // While the gate lives, the registration's stretch cannot finish. The end of this block
        // releases it, so the options must be changed inside the block and the answer awaited
        // after it.
        network_message_processor_test::PasswordPoolGate gate(passwords);
        ASSERT_TRUE(gate.isClosed());
        client.client->send(UserSelfRegistrationRequest(nextRequestId(), QStringLiteral("judy"),
            QStringLiteral("Tr1cky&Long"), QString(), QString()));
        // More jobs than threads means that the jobs keeping the threads busy are not the only
        // ones: with two threads, the third job is the registration's. Without this wait the
        // options could close before the request was handled, and the check before the stretch
        // would give the refusal.
        ASSERT_TRUE(test_support::waitUntil([&] {
            return passwords->waitingJobCount() + passwords->queuedJobCount()
                > passwords->threadCount();
        }));
        // Closed while the password was being stretched.
        setRegistrationOptions(false, false);
    }
    const auto response = client.client->waitFor<UserSelfRegistrationResponse>(
        NetworkMessageType::UserSelfRegistrationResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->userSelfRegistrationError().value(), Error::UserSelfRegistrationDisabled);
    EXPECT_TRUE(userNamed(QStringLiteral("judy")).isNull());
}

// A registration whose storing raises once its stretch is back (a later turn) is answered as
// an account that cannot be created, lets its connection's next request through, and leaves
// the exception to the event loop's net.
TEST_F(RegistrationSelfRegistrationTest, AStoreThatRaisesAfterTheStretchIsAnswered)
{
    setRegistrationOptions(true, false);
    const Client client = connectClient();
    // Lets one slot fail the first creation and pass the second: it is cleared before lou
    // registers.
    bool isFaulty = true;
    // Throwing from a slot of the UserCreated event raises the exception on the path that stores
    // the user, after the stretch has come back.
    QObject::connect(engine(), &Engine::engineEvent, server(), [&](const EngineEvent& event) {
        if (isFaulty && event.type().value() == EngineEventType::UserCreated) {
            throw DataLayerException(QStringLiteral("test"), QStringLiteral("refused"));
        }
    });
    const int requestId = nextRequestId();
    client.client->send(UserSelfRegistrationRequest(
        requestId, QStringLiteral("kim"), QStringLiteral("Tr1cky&Long"), QString(), QString()));
    int caught = 0;
    // The exception and the answer may arrive in either order, so both are awaited. A second
    // exception would make the count 2 and let the wait run into its limit. Counting the answers
    // leaves them in place for waitFor below.
    ASSERT_TRUE(test_support::waitUntilCatching<DataLayerException>(
        [&] {
            return caught == 1
                && client.client->countOfType(NetworkMessageType::UserSelfRegistrationResponse) > 0;
        },
        &caught, 20000));
    const auto response = client.client->waitFor<UserSelfRegistrationResponse>(
        NetworkMessageType::UserSelfRegistrationResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), requestId);
    EXPECT_EQ(response->userSelfRegistrationError().value(), Error::CannotCreateUserInDatabase);
    isFaulty = false;
    EXPECT_EQ(registerUser(client, QStringLiteral("lou"), QStringLiteral("Tr1cky&Long"), QString(),
                  QString()),
        Error::NoError);
}

TEST_F(RegistrationSelfRegistrationTest, AnswersTheRequirementsAsStored)
{
    const Client client = connectClient();
    // All four combinations, including disabled with verification required: the second flag must
    // be reported as stored and not be masked by the first.
    const bool combinations[][2]
        = { { false, false }, { false, true }, { true, false }, { true, true } };
    for (const auto& [isEnabled, isVerificationRequired] : combinations) {
        SCOPED_TRACE(testing::Message() << isEnabled << isVerificationRequired);
        setRegistrationOptions(isEnabled, isVerificationRequired);
        const int requestId = nextRequestId();
        client.client->send(UserSelfRegistrationRequirementsRequest(requestId));
        const auto response = client.client->waitFor<UserSelfRegistrationRequirementsResponse>(
            NetworkMessageType::UserSelfRegistrationRequirementsResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_EQ(response->isUserSelfRegistrationEnabled(), isEnabled);
        EXPECT_EQ(response->isEmailVerificationRequired(), isVerificationRequired);
    }
}

TEST_F(RegistrationSelfRegistrationTest, AUserNameIsAvailableWhenValidAndFree)
{
    addUser(QStringLiteral("judy"));
    const Client client = connectClient();
    struct Case
    {
        QString userName;
        bool expected;
    };
    // Each refused name has one reason. The last one repeats a letter that is accepted in "karl",
    // so only its 129 characters can be the cause.
    const Case cases[] = {
        { QStringLiteral("karl"), true },
        { QStringLiteral("judy"), false },
        { QStringLiteral("ka rl"), false },
        { QStringLiteral("naïve"), false },
        { QString(), false },
        { QString(129, QLatin1Char('k')), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userName.toStdString());
        const int requestId = nextRequestId();
        client.client->send(IsUserNameAvailableRequest(requestId, c.userName));
        const auto response = client.client->waitFor<IsUserNameAvailableResponse>(
            NetworkMessageType::IsUserNameAvailableResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_EQ(response->isUserNameAvailable(), c.expected);
    }
    // An unusable name is answered with a plain false and no additional error event. Counting once
    // after the loop covers all the cases.
    EXPECT_EQ(countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent), 0);
}

} // namespace

} // namespace registration_test
