// The administrators' settings handlers through the real processor of a real server on
// loopback: the stored options, the secrets they keep from clients, the server-id reset, the
// test mail to a real SMTP peer and the test push to the loopback push service.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsResponse.h"
#include "client_server_protocol/src/server_property/directory_server_options/SetDirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_id/ResetServerIdRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsResponse.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/SetServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/TestPushNotificationRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailResponse.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SetSmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsResponse.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/SetUserSelfRegistrationOptionsRequest.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsRequest.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsResponse.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/misc/src/HostPort.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/DirectoryFieldMapping.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/PushNotificationSender.h"
#include "push_notification_sender/src/PushTokenServiceSettings.h"
#include "push_notification_sender/src/impl/ApnsClient.h"
#include "push_notification_sender/src/impl/PushNotificationSenderImpl.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"
#include "serialization/src/ArgList.h"
#include "server/src/UserSessionPool.h"
#include "test_support/src/PushServiceFixture.h"
#include "test_support/src/SmtpServerFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <functional>

namespace server_settings_test {
namespace {

using namespace client_server_protocol;
using network_message_processor_test::ProcessorServerFixture;

// Used in each record that smtpOptions() builds. The loopback SMTP peer accepts this user with
// kSmtpPassword and refuses it with another password.
const QString kSmtpUser = QStringLiteral("alice");
const QString kSmtpPassword = QStringLiteral("s3cret=ok");

// Varies just the host and the password, so a test gets its expected record by calling this again
// with the same host and the password that should be there, for example an empty one for what a
// client may see.
DirectoryServerOptions directoryOptions(const QString& host, const QString& adminPassword)
{
    return DirectoryServerOptions(true, HostPort(host, 389), false,
        QStringLiteral("cn=admin,dc=example,dc=org"), adminPassword,
        QStringLiteral("ou=people,dc=example,dc=org"), QStringLiteral("uid"), true, 60000,
        DirectoryFieldMapping::defaultValue());
}

// The private key is the secret under test and the project id tells one record from the next. The
// remaining values stay fixed, so comparing whole records also shows that merging the key left
// them alone.
ServerPushNotificationOptions pushOptions(const QString& projectId, const QString& privateKey)
{
    // The custom project is not switched on: the sender would try to use the made-up key.
    return ServerPushNotificationOptions(true, false, false, false,
        CustomPushOptionsForAndroid(projectId, QStringLiteral("1:2:android:3"),
            QStringLiteral("api-key"), QStringLiteral("key-id"), privateKey,
            QStringLiteral("svc@example.org"), QStringLiteral("https://127.0.0.1/token")),
        CustomPushOptionsForIOS());
}

// With the default flags the mail goes over STARTTLS and an unencrypted connection is refused.
// Tests of the other modes pass both flags explicitly.
SmtpServerOptions smtpOptions(quint16 port, const QString& password,
    const QString& senderDisplayName = QStringLiteral("Orlimo Ops"), bool useSmtps = false,
    bool isUnencryptedAllowed = false)
{
    return SmtpServerOptions(QStringLiteral("127.0.0.1"), port, kSmtpUser, password,
        QStringLiteral("ops@example.org"), senderDisplayName, useSmtps, isUnencryptedAllowed);
}

// Reaches the server from two sides: through messages of a logged-in client, and directly through
// the property engine. The direct side prepares the stored values and checks what the handlers
// left there, secrets included.
class ServerSettingsRequestHandlersTest : public ProcessorServerFixture
{
protected:
    // Goes past the handlers, so it shows the stored passwords and keys that the responses leave
    // empty.
    ServerPropertyEngine* properties() const { return engine()->serverPropertyEngine(); }

    // The second argument of addUser makes the user an administrator. The user is added on each
    // call, so a test that needs two sessions of one administrator adds the user itself and
    // connects twice.
    Client connectAdmin() { return connectLoggedIn(addUser(QStringLiteral("root"), true)); }

    /// Sends the request and returns its answer of the given type.
    template <typename Answer>
    QSharedPointer<Answer> ask(
        const Client& client, const Request& request, NetworkMessageType type)
    {
        client.client->send(request);
        // A null answer is recorded as a failure here but still returned, because a function with
        // a return value cannot use ASSERT. Callers check for null before they dereference it.
        const auto answer = next<Answer>(client, type);
        EXPECT_FALSE(answer.isNull()) << "no answer to " << request.toString().toStdString();
        if (answer) {
            // Guards against taking the answer to an earlier request of the same type for this
            // one.
            EXPECT_EQ(answer->requestId(), request.requestId());
        }
        return answer;
    }

    // Returns the error text of the answer, which is empty when the mail was sent.
    QString sendTestEmail(const Client& client, const QString& address)
    {
        const auto answer
            = ask<SendTestEmailResponse>(client, SendTestEmailRequest(++m_requestId, address),
                NetworkMessageType::SendTestEmailResponse);
        // A missing answer must not look like success, which is the empty string, so it gets a
        // text that no test expects.
        return answer ? answer->errorText() : QStringLiteral("<no answer>");
    }

    // Incremented before use, so the first test mail has id 101. That keeps clear of the small ids
    // the tests write out themselves.
    int m_requestId = 100;
};

// Sends one request of each kind as an ordinary user and compares the stored state before and
// after. The snapshots are serialized bytes, so a change in whatever field is written out shows
// up.
TEST_F(ServerSettingsRequestHandlersTest, ANonAdministratorGetsOnlyTheRefusalAndChangesNothing)
{
    // Gives the SMTP record a known port and password, so that the refused request below, with
    // port 26 and no password, would visibly alter it.
    properties()->setSmtpServerOptions(smtpOptions(25, QStringLiteral("pw")));
    const QByteArray serverId = properties()->serverId();
    const QByteArray smtp = properties()->smtpServerOptions().toByteArray();
    const QByteArray directory = properties()->directoryServerOptions().toByteArray();
    const QByteArray push = properties()->serverPushNotificationOptions().toByteArray();
    const QByteArray selfRegistration = properties()->userSelfRegistrationOptions().toByteArray();

    // Holds a factory instead of a request, since the list needs copyable elements and the
    // requests are of different classes behind one base pointer.
    struct Case
    {
        std::function<Request*()> make;
        NetworkMessageType answerType;
    };
    // The ids run from 1 to 11 in list order. The server-id reset comes last because carrying it
    // out would end the session and spoil the cases that followed.
    const QList<Case> cases = {
        { [] { return new DirectoryServerOptionsRequest(1); },
            NetworkMessageType::DirectoryServerOptionsResponse },
        { [] { return new SetDirectoryServerOptionsRequest(2, directoryOptions("x", "y"), true); },
            NetworkMessageType::SetDirectoryServerOptionsResponse },
        { [] { return new ServerPushNotificationOptionsRequest(3); },
            NetworkMessageType::ServerPushNotificationOptionsResponse },
        { [] { return new SetServerPushNotificationOptionsRequest(4, pushOptions("p", "k")); },
            NetworkMessageType::SetServerPushNotificationOptionsResponse },
        { [] { return new TestPushNotificationRequest(5, TestPushNotificationRequest::AllUsers); },
            NetworkMessageType::TestPushNotificationResponse },
        { [] { return new SmtpServerOptionsRequest(6); },
            NetworkMessageType::SmtpServerOptionsResponse },
        { [] { return new SetSmtpServerOptionsRequest(7, smtpOptions(26, QString())); },
            NetworkMessageType::SetSmtpServerOptionsResponse },
        { [] { return new SendTestEmailRequest(8, QStringLiteral("a@example.org")); },
            NetworkMessageType::SendTestEmailResponse },
        { [] { return new UserSelfRegistrationOptionsRequest(9); },
            NetworkMessageType::UserSelfRegistrationOptionsResponse },
        { [] {
             return new SetUserSelfRegistrationOptionsRequest(
                 10, UserSelfRegistrationOptions(true, true));
         },
            NetworkMessageType::SetUserSelfRegistrationOptionsResponse },
        { [] { return new ResetServerIdRequest(11); }, NetworkMessageType::ResetServerIdResponse },
    };
    // Added without the administrator flag, which is the reason for the refusals.
    const Client client = connectLoggedIn(addUser(QStringLiteral("plain")));
    for (const Case& c : cases) {
        // The factory returns a new object on each call, and this takes ownership of it.
        const std::unique_ptr<Request> request(c.make());
        SCOPED_TRACE(request->toString().toStdString());
        client.client->send(*request);
        // The refusal comes as a server error, not as the request's own response type with an
        // error in it.
        EXPECT_TRUE(nextServerError(client).contains(QStringLiteral("Admin rights required")));
        // A response of the request's own type beside the error would mean that the handler had
        // run as well.
        EXPECT_EQ(countOfTypeUpToMarker(client, c.answerType), 0);
    }
    // Being refused eleven times costs the user neither the connection nor the session.
    EXPECT_TRUE(client.client->isConnected());
    EXPECT_EQ(pool()->userSessionCount(), 1);
    // Compared with the value from before the requests, this shows that the refused reset left the
    // id alone.
    EXPECT_EQ(properties()->serverId(), serverId);
    EXPECT_EQ(properties()->smtpServerOptions().toByteArray(), smtp);
    EXPECT_EQ(properties()->directoryServerOptions().toByteArray(), directory);
    EXPECT_EQ(properties()->serverPushNotificationOptions().toByteArray(), push);
    EXPECT_EQ(properties()->userSelfRegistrationOptions().toByteArray(), selfRegistration);
}

// The request has a separate flag for changing the password, so an empty password can mean two
// things: keep the stored one, or clear it. The cases cover both.
TEST_F(ServerSettingsRequestHandlersTest, DirectoryAdminPasswordIsNeverReadAndKeptUnlessChanged)
{
    // Connected before the options are stored, so that this client receives the event the store
    // causes.
    const Client admin = connectAdmin();
    properties()->setDirectoryServerOptions(directoryOptions("ldap-1", "dir-secret"));
    // Takes the event for ldap-1 out of the way. Otherwise the first case below would read it as
    // its own and find the wrong host.
    ASSERT_FALSE(next<DirectoryServerOptionsChangedEvent>(
        admin, NetworkMessageType::DirectoryServerOptionsChangedEvent)
                     .isNull());

    const auto read = ask<DirectoryServerOptionsResponse>(admin, DirectoryServerOptionsRequest(1),
        NetworkMessageType::DirectoryServerOptionsResponse);
    ASSERT_FALSE(read.isNull());
    EXPECT_FALSE(read->error().hasError());
    // Everything but the password comes back, so an administrator can edit the other fields from
    // this answer.
    EXPECT_EQ(read->directoryServerOptions(), directoryOptions("ldap-1", QString()));
    // Searches the serialized answer too, which would reveal the password in a field that the
    // comparison does not cover.
    EXPECT_FALSE(read->toArgs().data().contains("dir-secret"));

    // The flag and the sent password are separate inputs, while storedPassword is the outcome the
    // engine should hold afterwards.
    struct Case
    {
        const char* name;
        DirectoryServerOptions sent;
        bool changeAdminPassword;
        QString storedPassword;
    };
    // The cases run against one stored record and build on each other: the second still finds
    // "dir-secret" because the first kept it. Each sends a new host, so a request that stored
    // nothing fails even where the password stays the same.
    const QList<Case> cases = {
        { "unchanged, sent empty", directoryOptions("ldap-2", QString()), false, "dir-secret" },
        { "unchanged, sent other", directoryOptions("ldap-3", "ignored"), false, "dir-secret" },
        { "changed to another", directoryOptions("ldap-4", "new-secret"), true, "new-secret" },
        { "changed to empty", directoryOptions("ldap-5", QString()), true, QString() },
    };
    int requestId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = ask<SetDirectoryServerOptionsResponse>(admin,
            SetDirectoryServerOptionsRequest(++requestId, c.sent, c.changeAdminPassword),
            NetworkMessageType::SetDirectoryServerOptionsResponse);
        ASSERT_FALSE(answer.isNull());
        EXPECT_FALSE(answer->error().hasError());
        // Takes the host from the request and the password from the case. For "unchanged, sent
        // other" that is ldap-3 with "dir-secret", and the sent "ignored" is dropped.
        EXPECT_EQ(properties()->directoryServerOptions(),
            directoryOptions(c.sent.hostPort().m_host, c.storedPassword));
        // The change reaches administrators, without the password.
        const auto event = next<DirectoryServerOptionsChangedEvent>(
            admin, NetworkMessageType::DirectoryServerOptionsChangedEvent);
        ASSERT_FALSE(event.isNull());
        // Even in the case that sets "new-secret", the event carries an empty password.
        EXPECT_EQ(event->directoryServerOptions(), directoryOptions(c.sent.hostPort().m_host, {}));
    }

    // A null record in the request is still stored as a whole, non-null record.
    ASSERT_FALSE(ask<SetDirectoryServerOptionsResponse>(admin,
        SetDirectoryServerOptionsRequest(20, DirectoryServerOptions(), false),
        NetworkMessageType::SetDirectoryServerOptionsResponse)
                     .isNull());
    // The last case has cleared the password, so there is none left to compare, and the check is
    // just that a record exists.
    EXPECT_FALSE(properties()->directoryServerOptions().isNull());
}

// Here no flag goes with the key: an empty one in the request means that the stored one stays. A
// client can therefore send back what it read without losing the key.
TEST_F(ServerSettingsRequestHandlersTest, AndroidPrivateKeyIsNeverReadAndKeptUnlessReplaced)
{
    const Client admin = connectAdmin();
    // Stored directly in the engine, which gives the first case below a key to keep.
    properties()->setServerPushNotificationOptions(pushOptions("project-1", "PRIVATE-KEY-1"));

    const auto read
        = ask<ServerPushNotificationOptionsResponse>(admin, ServerPushNotificationOptionsRequest(1),
            NetworkMessageType::ServerPushNotificationOptionsResponse);
    ASSERT_FALSE(read.isNull());
    EXPECT_FALSE(read->error().hasError());
    // The project id and the other Android fields are readable, and the key alone is blanked.
    EXPECT_EQ(read->serverPushNotificationOptions(), pushOptions("project-1", QString()));
    // Looks for the key's text anywhere in the serialized answer, not just in its own field.
    EXPECT_FALSE(read->toArgs().data().contains("PRIVATE-KEY-1"));

    struct Case
    {
        const char* name;
        ServerPushNotificationOptions sent;
        QString storedKey;
    };
    // Order matters. After the second case the stored key is PRIVATE-KEY-2, so the third shows
    // that an empty key keeps the latest one and not the one the test began with.
    const QList<Case> cases = {
        { "empty keeps", pushOptions("project-2", QString()), "PRIVATE-KEY-1" },
        { "new replaces", pushOptions("project-3", "PRIVATE-KEY-2"), "PRIVATE-KEY-2" },
        { "empty keeps the new one", pushOptions("project-4", QString()), "PRIVATE-KEY-2" },
    };
    int requestId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = ask<SetServerPushNotificationOptionsResponse>(admin,
            SetServerPushNotificationOptionsRequest(++requestId, c.sent),
            NetworkMessageType::SetServerPushNotificationOptionsResponse);
        ASSERT_FALSE(answer.isNull());
        EXPECT_FALSE(answer->error().hasError());
        // The new project id must be stored along with the kept key. For "empty keeps" the result
        // is project-2 with PRIVATE-KEY-1.
        EXPECT_EQ(properties()->serverPushNotificationOptions(),
            pushOptions(c.sent.customPushOptionsForAndroid().projectId(), c.storedKey));
    }

    // Without a key anywhere, the options are stored exactly as sent.
    properties()->setServerPushNotificationOptions(ServerPushNotificationOptions::defaultValue());
    // The direct store just before has removed PRIVATE-KEY-2. With that key still in place, the
    // handler would have something to merge into the options sent here.
    ASSERT_FALSE(ask<SetServerPushNotificationOptionsResponse>(admin,
        SetServerPushNotificationOptionsRequest(20, ServerPushNotificationOptions::defaultValue()),
        NetworkMessageType::SetServerPushNotificationOptionsResponse)
                     .isNull());
    EXPECT_EQ(properties()->serverPushNotificationOptions(),
        ServerPushNotificationOptions::defaultValue());
}

// Like the Android key and unlike the directory password, an empty SMTP password means "keep". The
// test follows each change in three places: the request, the stored record and the event.
TEST_F(ServerSettingsRequestHandlersTest, SmtpPasswordIsNeverReadAndAnEmptyOneKeepsTheStoredOne)
{
    const Client admin = connectAdmin();
    properties()->setSmtpServerOptions(smtpOptions(25, QStringLiteral("smtp-secret")));
    // Consumes the event of the direct store, so that the loop's first case waits for the event of
    // its own request.
    ASSERT_FALSE(next<SmtpServerOptionsChangedEvent>(
        admin, NetworkMessageType::SmtpServerOptionsChangedEvent)
                     .isNull());

    const auto read = ask<SmtpServerOptionsResponse>(
        admin, SmtpServerOptionsRequest(1), NetworkMessageType::SmtpServerOptionsResponse);
    ASSERT_FALSE(read.isNull());
    EXPECT_FALSE(read->error().hasError());
    // The expected record has the same port and defaults as the stored one, with the password left
    // out.
    EXPECT_EQ(read->smtpServerOptions(), smtpOptions(25, QString()));
    EXPECT_FALSE(read->toArgs().data().contains("smtp-secret"));

    // The stored and the announced record of a case differ in the password alone.
    struct Case
    {
        const char* name;
        SmtpServerOptions sent;
        SmtpServerOptions stored;
        SmtpServerOptions announced;
    };
    // The first case also empties the display name and sets both flags, so a merge that restored
    // more than the password would fail. The second stores port 0 without complaint.
    const QList<Case> cases = {
        { "empty keeps", smtpOptions(26, QString(), QString(), true, true),
            smtpOptions(26, QStringLiteral("smtp-secret"), QString(), true, true),
            smtpOptions(26, QString(), QString(), true, true) },
        { "new replaces, the rest unchecked", smtpOptions(0, QStringLiteral("other")),
            smtpOptions(0, QStringLiteral("other")), smtpOptions(0, QString()) },
    };
    int requestId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = ask<SetSmtpServerOptionsResponse>(admin,
            SetSmtpServerOptionsRequest(++requestId, c.sent),
            NetworkMessageType::SetSmtpServerOptionsResponse);
        ASSERT_FALSE(answer.isNull());
        EXPECT_FALSE(answer->error().hasError());
        // For "empty keeps", port 26 arrives with no password and is stored with "smtp-secret".
        EXPECT_EQ(properties()->smtpServerOptions(), c.stored);
        const auto event = next<SmtpServerOptionsChangedEvent>(
            admin, NetworkMessageType::SmtpServerOptionsChangedEvent);
        ASSERT_FALSE(event.isNull());
        // The event must hide the password whether it was kept from the old record or has just
        // been sent.
        EXPECT_EQ(event->smtpServerOptions(), c.announced);
    }
}

// Reads, writes and reads again through the messages, with a look at the engine in between, so
// that a fault in the writing handler can be told from one in the reading handler.
TEST_F(
    ServerSettingsRequestHandlersTest, SelfRegistrationOptionsAreStoredAsSentAndAnnouncedToNobody)
{
    const Client admin = connectAdmin();
    const auto before
        = ask<UserSelfRegistrationOptionsResponse>(admin, UserSelfRegistrationOptionsRequest(1),
            NetworkMessageType::UserSelfRegistrationOptionsResponse);
    ASSERT_FALSE(before.isNull());
    EXPECT_FALSE(before->error().hasError());
    // On a server where nobody has set the options, the handler answers the default record and no
    // error.
    EXPECT_EQ(before->userSelfRegistrationOptions(), UserSelfRegistrationOptions::defaultValue());

    const UserSelfRegistrationOptions options(true, true);
    const auto set = ask<SetUserSelfRegistrationOptionsResponse>(admin,
        SetUserSelfRegistrationOptionsRequest(2, options),
        NetworkMessageType::SetUserSelfRegistrationOptionsResponse);
    ASSERT_FALSE(set.isNull());
    EXPECT_FALSE(set->error().hasError());
    // Checks the engine itself before the second read, as the response to the write carries no
    // options.
    EXPECT_EQ(properties()->userSelfRegistrationOptions(), options);

    const auto after
        = ask<UserSelfRegistrationOptionsResponse>(admin, UserSelfRegistrationOptionsRequest(3),
            NetworkMessageType::UserSelfRegistrationOptionsResponse);
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(after->userSelfRegistrationOptions(), options);
    // The client is an administrator and made the change itself, and still gets no event.
    EXPECT_EQ(
        countOfTypeUpToMarker(admin, NetworkMessageType::UserSelfRegistrationOptionsChangedEvent),
        0);
}

// The requester has to get its answer although its own session is among those that end.
TEST_F(ServerSettingsRequestHandlersTest, ServerIdResetAnswersThenEndsEverySession)
{
    const Client admin = connectAdmin();
    const qint64 otherId = addUser(QStringLiteral("other"));
    const Client other = connectLoggedIn(otherId);
    // A second session of the same user, to show that the reset does not stop at one session for
    // each user.
    const Client otherAgain = connectLoggedIn(otherId);
    const QByteArray serverId = properties()->serverId();
    // One session of the administrator and two of the other user. The final wait for zero means
    // something only if all three were there first.
    ASSERT_EQ(pool()->userSessionCount(), 3);

    const auto answer = ask<ResetServerIdResponse>(
        admin, ResetServerIdRequest(5), NetworkMessageType::ResetServerIdResponse);
    ASSERT_FALSE(answer.isNull()) << "the answer must be written before the socket closes";
    EXPECT_FALSE(answer->error().hasError());
    EXPECT_NE(properties()->serverId(), serverId);
    // An id that had merely been erased would also differ from the old one, so it must be
    // non-empty too.
    EXPECT_FALSE(properties()->serverId().isEmpty());
    // Iterates over pointers, so the clients are not copied.
    for (const Client* client : { &admin, &other, &otherAgain }) {
        EXPECT_TRUE(client->client->waitForDisconnected());
    }
    // A client can see its socket close before the server has dropped the session, so the pool is
    // polled instead of being checked once.
    EXPECT_TRUE(test_support::waitUntil([&] { return pool()->userSessionCount() == 0; }));
}

// The test mail, against the real SMTP peer.

TEST_F(ServerSettingsRequestHandlersTest, TestMailGoesOutWithTheStoredProtocolAndEncryptionRule)
{
    // The mode decides how the loopback peer speaks, and the two flags decide what the stored
    // options ask for. An empty errorText means that the mail must arrive.
    struct Case
    {
        const char* mode;
        bool useSmtps;
        bool isUnencryptedAllowed;
        QString errorText;
    };
    // The last two rows use the same plain peer and differ in the permission alone: with it the
    // mail is delivered, without it the connection counts as failed.
    const QList<Case> cases = {
        { "starttls", false, false, QString() },
        { "smtps", true, false, QString() },
        { "plain", false, true, QString() },
        { "plain", false, false, QStringLiteral("Connection to SMTP server failed") },
    };
    const Client admin = connectAdmin();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.isUnencryptedAllowed ? " unencrypted allowed" : ""));
        // A new peer for each case, so the mail count starts at zero and the expected number is
        // one each time. Its port is read after start().
        test_support::SmtpServerFixture smtp;
        ASSERT_TRUE(smtp.start(QLatin1String(c.mode)));
        properties()->setSmtpServerOptions(smtpOptions(smtp.port(), kSmtpPassword,
            QStringLiteral("Orlimo Ops"), c.useSmtps, c.isUnencryptedAllowed));

        EXPECT_EQ(sendTestEmail(admin, QStringLiteral("bob@example.org")), c.errorText);
        // A refused connection must leave no mail behind. The rest of the loop is skipped because
        // there is no file to parse.
        if (!c.errorText.isEmpty()) {
            EXPECT_TRUE(smtp.mailFiles().isEmpty());
            continue;
        }
        const QStringList files = smtp.mailFiles();
        // Must be fatal, since the lines below take the first element.
        ASSERT_EQ(files.size(), 1);
        const QJsonObject mail = test_support::SmtpServerFixture::parseMail(files[0]);
        EXPECT_EQ(mail[QStringLiteral("subject")].toString(),
            QStringLiteral("Test Email from Orlimo server"));
        // Addresses are parsed into a list of pairs, display name first and address second, hence
        // the nested arrays.
        EXPECT_EQ(mail[QStringLiteral("from")].toArray(),
            QJsonArray({ QJsonArray(
                { QStringLiteral("Orlimo Ops"), QStringLiteral("ops@example.org") }) }));
        // The recipient's address is its own display name.
        EXPECT_EQ(mail[QStringLiteral("to")].toArray(),
            QJsonArray({ QJsonArray(
                { QStringLiteral("bob@example.org"), QStringLiteral("bob@example.org") }) }));
        const QJsonArray parts = mail[QStringLiteral("parts")].toArray();
        // The mail is plain text alone, with no HTML alternative and no attachment. The check is
        // fatal because the first part is read next.
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts[0][QStringLiteral("type")].toString(), QStringLiteral("text/plain"));
        // The body is compared as decoded bytes, and trimming removes a line break at its end.
        EXPECT_EQ(QByteArray::fromBase64(parts[0][QStringLiteral("base64")].toString().toLatin1())
                      .trimmed(),
            QByteArrayLiteral("If you receive this message, it means that SMTP for Orlimo server "
                              "settings are correct."));
        // The envelope is what SMTP delivers by and is separate from the To header, so the
        // recipient is checked in both.
        const QJsonObject envelope = test_support::SmtpServerFixture::envelopeOf(files[0]);
        EXPECT_EQ(envelope[QStringLiteral("to")].toArray(),
            QJsonArray({ QStringLiteral("bob@example.org") }));
    }
}

// The peer is reachable and the options are complete, so the attempt gets as far as the login. The
// text differs from the one for a failed connection, which tells the administrator what to
// correct.
TEST_F(ServerSettingsRequestHandlersTest, TestMailAnswersTheSmtpClientsFailure)
{
    test_support::SmtpServerFixture smtp;
    ASSERT_TRUE(smtp.start(QStringLiteral("starttls")));
    properties()->setSmtpServerOptions(smtpOptions(smtp.port(), QStringLiteral("wrong-password")));
    const Client admin = connectAdmin();
    EXPECT_EQ(sendTestEmail(admin, QStringLiteral("bob@example.org")),
        QStringLiteral("Authentication to SMTP server failed"));
    EXPECT_TRUE(smtp.mailFiles().isEmpty());
}

TEST_F(ServerSettingsRequestHandlersTest, TestMailWithUnusableOptionsOrAddressNeverReachesTheServer)
{
    // Running and reachable throughout, so the errors below cannot come from a missing server.
    test_support::SmtpServerFixture smtp;
    ASSERT_TRUE(smtp.start(QStringLiteral("starttls")));
    struct Case
    {
        const char* name;
        SmtpServerOptions options;
        QString address;
        QString errorText;
    };
    // The second row is wrong in both the options and the address and must report the options,
    // which fixes the order of the checks. Its options fail for the empty password alone, a record
    // that the setting handler would store.
    const QList<Case> cases = {
        { "nothing stored", SmtpServerOptions::defaultValue(), QStringLiteral("bob@example.org"),
            QStringLiteral("Invalid SMTP options") },
        { "options first, address bad too", smtpOptions(smtp.port(), QString()),
            QStringLiteral("not an address"), QStringLiteral("Invalid SMTP options") },
        { "bad sender",
            SmtpServerOptions(QStringLiteral("127.0.0.1"), smtp.port(), kSmtpUser, kSmtpPassword,
                QStringLiteral("ops"), QString(), false, false),
            QStringLiteral("bob@example.org"), QStringLiteral("Invalid SMTP options") },
        { "bad address", smtpOptions(smtp.port(), kSmtpPassword), QStringLiteral("bob@"),
            QStringLiteral("Invalid SMTP Recipient Email address") },
        { "empty address", smtpOptions(smtp.port(), kSmtpPassword), QString(),
            QStringLiteral("Invalid SMTP Recipient Email address") },
    };
    const Client admin = connectAdmin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored through the engine, so each case starts from exactly these options, with no
        // password carried over from the case before.
        properties()->setSmtpServerOptions(c.options);
        EXPECT_EQ(sendTestEmail(admin, c.address), c.errorText);
    }
    // A valid mail last: once it is in, any earlier contact would have been recorded before it.
    properties()->setSmtpServerOptions(smtpOptions(smtp.port(), kSmtpPassword));
    EXPECT_EQ(sendTestEmail(admin, QStringLiteral("bob@example.org")), QString());
    // One login for six requests: the five refused ones never got as far as authentication, and
    // the valid one accounts for the single entry.
    EXPECT_EQ(smtp.events().filter(QStringLiteral("AUTH ")).size(), 1);
    EXPECT_EQ(smtp.mailFiles().size(), 1);
}

// An empty sender name stays empty. It is not replaced by the address, as happens for the
// recipient.
TEST_F(ServerSettingsRequestHandlersTest, TestMailKeepsAnEmptySenderDisplayName)
{
    test_support::SmtpServerFixture smtp;
    ASSERT_TRUE(smtp.start(QStringLiteral("starttls")));
    // The third argument overrides the default name "Orlimo Ops".
    properties()->setSmtpServerOptions(smtpOptions(smtp.port(), kSmtpPassword, QString()));
    const Client admin = connectAdmin();
    ASSERT_EQ(sendTestEmail(admin, QStringLiteral("bob@example.org")), QString());
    const QStringList files = smtp.mailFiles();
    ASSERT_EQ(files.size(), 1);
    // The pair has an empty first element and the sender's address as its second.
    EXPECT_EQ(
        test_support::SmtpServerFixture::parseMail(files[0])[QStringLiteral("from")].toArray(),
        QJsonArray({ QJsonArray({ QString(), QStringLiteral("ops@example.org") }) }));
}

// The test push, against the loopback push service.

class ServerSettingsTestPushTest : public ServerSettingsRequestHandlersTest
{
protected:
    void SetUp() override
    {
        using push_notification_sender_impl::ApnsClient;
        // Process-wide settings: the tests after this one get them back as they were.
        m_previousTokenServiceUrl = PushTokenServiceSettings::baseUrl();
        // Read before the first step that can fail, because TearDown also runs after a failed
        // SetUp and writes these values back.
        m_previousApplicationId = ApnsClient::applicationId();
        m_previousProductionUrl = ApnsClient::productionBaseUrl();
        m_previousDevelopmentUrl = ApnsClient::developmentBaseUrl();
        ASSERT_TRUE(m_service.start()) << m_service.error().toStdString();
        // Done before the server comes up, so that the CA is known by the time its first TLS
        // connection reaches the fixture.
        m_service.trustCaCertificate();
        PushTokenServiceSettings::setBaseUrl(QUrl(m_service.baseUrl()));
        ApnsClient::setApplicationId(QStringLiteral("org.example.messenger"));
        // The production and development addresses both lead to the same service, so a push is
        // recorded whichever of the two the sender picks.
        ApnsClient::setProductionBaseUrl(QUrl(m_service.baseUrl()));
        ApnsClient::setDevelopmentBaseUrl(QUrl(m_service.baseUrl()));
        // Comes after the redirection, because the server's sender starts to fetch its tokens from
        // the configured addresses once it is running.
        ServerSettingsRequestHandlersTest::SetUp();
        // An unchecked downcast to reach the token manager. It relies on the server's sender
        // really being a PushNotificationSenderImpl.
        auto* sender = static_cast<push_notification_sender_impl::PushNotificationSenderImpl*>(
            server()->pushNotificationSender());
        // The token arrives asynchronously, within ten seconds at most. Waiting here keeps the
        // tests from sending before the sender can authenticate its pushes.
        ASSERT_TRUE(test_support::waitUntil(
            [sender] { return !sender->pushTokenManager()->pushTokens().apnsPushToken().isNull(); },
            10000));
        // Discards what startup has sent to the service, such as the token fetch, so that the
        // tests see their pushes alone.
        m_service.takeRequests();
    }

    void TearDown() override
    {
        // The server goes first, while the service still runs and the addresses still point to it.
        // Restoring the addresses earlier could let a sender that is still active contact the
        // previous ones.
        ServerSettingsRequestHandlersTest::TearDown();
        m_service.stop();
        using push_notification_sender_impl::ApnsClient;
        PushTokenServiceSettings::setBaseUrl(m_previousTokenServiceUrl);
        ApnsClient::setApplicationId(m_previousApplicationId);
        ApnsClient::setProductionBaseUrl(m_previousProductionUrl);
        ApnsClient::setDevelopmentBaseUrl(m_previousDevelopmentUrl);
    }

    /// An iOS session of the user with that device token, bound to a client.
    Client connectIos(qint64 userId, const QString& deviceToken)
    {
        // The device token belongs to the session and becomes the last part of the push path, so
        // "a1a1" shows up as /3/device/a1a1.
        return connectClientFor(createSession(userId, ClientType::iOS, deviceToken));
    }

    /// The device paths of the test pushes that reached the service, in any order, once a last
    /// push sent straight through the sender has arrived too.
    QStringList devicePathsUpToBarrier(int expectedCount)
    {
        // The answer to a test request can come before its pushes reach the service. This extra
        // push has a device token of its own, and its arrival helps to tell when to stop
        // collecting.
        server()->pushNotificationSender()->sendTestPushNotification(
            PushDeliveryContext(QByteArray("id"), 1, ClientType::iOS, QStringLiteral("ba77"),
                QString(), false, QByteArray(32, 'k')));
        QStringList paths;
        // Not fatal, so after a timeout the caller still compares the paths that did arrive and
        // the failure shows which are missing.
        EXPECT_TRUE(test_support::waitUntil(
            [&] {
                // Each poll takes the recorded requests out of the service, so the paths are
                // gathered in a list outside the lambda.
                for (const auto& request : m_service.takeRequests()) {
                    paths.append(request.path);
                }
                // The barrier may overtake the pushes sent before it, so the count must be right
                // as well. With two expected pushes the wait ends at three paths or more, and an
                // unexpected one among them is returned and fails the caller's comparison.
                return paths.contains(QStringLiteral("/3/device/ba77"))
                    && paths.size() >= expectedCount + 1;
            },
            10000));
        paths.removeAll(QStringLiteral("/3/device/ba77"));
        // Pushes arrive in no fixed order. Callers list their expected paths in ascending order to
        // match.
        paths.sort();
        return paths;
    }

    // A member, because it has to run from before the base SetUp until after the base TearDown.
    test_support::PushServiceFixture m_service;
    // This and the three values below are process-wide settings as they were before the test, kept
    // for TearDown.
    QUrl m_previousTokenServiceUrl;
    QString m_previousApplicationId;
    QUrl m_previousProductionUrl;
    QUrl m_previousDevelopmentUrl;
};

// Two iOS sessions of the requester and one of another user make the two targets distinguishable
// by their device paths.
TEST_F(ServerSettingsTestPushTest, ReachesTheRequestersSessionsOrEverySession)
{
    // Adds the administrator directly instead of through connectAdmin(), since the id is needed
    // for two sessions with device tokens.
    const qint64 adminId = addUser(QStringLiteral("root"), true);
    const qint64 otherId = addUser(QStringLiteral("other"));
    const Client admin = connectIos(adminId, QStringLiteral("a1a1"));
    const Client adminAgain = connectIos(adminId, QStringLiteral("a2a2"));
    const Client other = connectIos(otherId, QStringLiteral("b1b1"));
    // A session without an iOS device token. It belongs to the second user and must add no path,
    // even when everybody is addressed.
    const Client desktop = connectLoggedIn(otherId);

    // The target is a plain number, so that a value such as 7 can be sent too.
    struct Case
    {
        qint32 target;
        QStringList paths;
    };
    const QStringList requesters
        = { QStringLiteral("/3/device/a1a1"), QStringLiteral("/3/device/a2a2") };
    const QStringList everybody = requesters + QStringList { QStringLiteral("/3/device/b1b1") };
    // Target 0 reaches the requester's own sessions, the asking one included. Target 1 reaches the
    // other user's as well, and 7 is treated like 1.
    const QList<Case> cases = { { 0, requesters }, { 1, everybody }, { 7, everybody } };
    int requestId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto answer = ask<TestPushNotificationResponse>(admin,
            TestPushNotificationRequest(
                ++requestId, TestPushNotificationRequest::PushNotificationTarget(c.target)),
            NetworkMessageType::TestPushNotificationResponse);
        ASSERT_FALSE(answer.isNull());
        EXPECT_FALSE(answer->error().hasError());
        // The count tells the helper how many pushes to wait for: two for target 0, three for the
        // others. The call also empties the service's record before the next case.
        EXPECT_EQ(devicePathsUpToBarrier(int(c.paths.size())), c.paths);
    }
}

} // namespace
} // namespace server_settings_test
