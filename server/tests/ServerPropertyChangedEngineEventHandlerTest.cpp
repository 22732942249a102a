#include "server/src/ServerPropertyChangedEngineEventHandler.h"

#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsChangedEvent.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsChangedEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/DirectoryFieldMapping.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/FirebaseOptions.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>

namespace sessions_test {
namespace {

using client_server_protocol::NetworkMessageType;

ServerPushNotificationOptions pushOptions(const QString& projectId, const QString& privateKey)
{
    return ServerPushNotificationOptions(true, true, true, false,
        CustomPushOptionsForAndroid(projectId, QStringLiteral("app-1"), QStringLiteral("api-key"),
            QStringLiteral("key-id"), privateKey, QStringLiteral("robot@example.org"),
            QStringLiteral("https://token.example.org/")),
        CustomPushOptionsForIOS());
}

// An administrator on a desktop; Bob on a desktop and a connected phone, and with a second
// phone session whose device is offline.
class ServerPropertyChangedEngineEventHandlerTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        admin = addUser(QStringLiteral("admin"), true);
        bob = addUser(QStringLiteral("bob"));
        adminDesktop = connectClientFor(createSession(admin));
        bobDesktop = connectClientFor(createSession(bob));
        bobPhone = connectClientFor(createSession(bob, ClientType::Android, QStringLiteral("p1")));
        bobOfflinePhone = createSession(bob, ClientType::Android, QStringLiteral("p2"));
    }

    /// Every message that reached the client before the marker, the marker excluded.
    static int messagesUpToMarker(const Client& client)
    {
        countOfTypeUpToMarker(client, NetworkMessageType::TcpPingResponse);
        return int(client.client->messages().size()) - 1;
    }

    qint64 admin = 0, bob = 0;
    Client adminDesktop, bobDesktop, bobPhone;
    QPointer<UserSession> bobOfflinePhone;
};

TEST_F(ServerPropertyChangedEngineEventHandlerTest, PermissionDefaultsReachEverySession)
{
    ServerPropertyEngine* properties = engine()->serverPropertyEngine();
    properties->setBasicGlobalPermissions(properties->basicGlobalPermissions());
    for (const Client* client : QList<const Client*> { &adminDesktop, &bobDesktop, &bobPhone }) {
        const auto event
            = client->client->waitFor<client_server_protocol::BasicGlobalPermissionsChangedEvent>(
                NetworkMessageType::BasicGlobalPermissionsChangedEvent);
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event->basicGlobalPermissions(), properties->basicGlobalPermissions());
        EXPECT_EQ(
            countOfTypeUpToMarker(*client, NetworkMessageType::BasicGlobalPermissionsChangedEvent),
            1)
            << "one per session";
    }
}

TEST_F(ServerPropertyChangedEngineEventHandlerTest, AdministrativeSettingsReachAdminsWithoutSecrets)
{
    ServerPropertyEngine* properties = engine()->serverPropertyEngine();
    const DirectoryServerOptions directory(true, HostPort(QStringLiteral("ldap.example.org"), 636),
        true, QStringLiteral("cn=admin,dc=example,dc=org"), QStringLiteral("dir-secret"),
        QStringLiteral("ou=people,dc=example,dc=org"), QStringLiteral("uid"), true, 60000,
        DirectoryFieldMapping());
    properties->setDirectoryServerOptions(directory);
    const SmtpServerOptions smtp(QStringLiteral("smtp.example.org"), 587, QStringLiteral("mailer"),
        QStringLiteral("smtp-secret"), QStringLiteral("noreply@example.org"),
        QStringLiteral("Messenger"), false, false);
    properties->setSmtpServerOptions(smtp);

    const auto directoryEvent
        = adminDesktop.client->waitFor<client_server_protocol::DirectoryServerOptionsChangedEvent>(
            NetworkMessageType::DirectoryServerOptionsChangedEvent);
    ASSERT_FALSE(directoryEvent.isNull());
    const DirectoryServerOptions& sentDirectory = directoryEvent->directoryServerOptions();
    EXPECT_TRUE(sentDirectory.adminPassword().isEmpty());
    EXPECT_EQ(sentDirectory.adminDn(), directory.adminDn());
    EXPECT_EQ(sentDirectory.hostPort().m_host, directory.hostPort().m_host);
    EXPECT_EQ(sentDirectory.userSyncIntervalInMillis(), 60000);

    const auto smtpEvent
        = adminDesktop.client->waitFor<client_server_protocol::SmtpServerOptionsChangedEvent>(
            NetworkMessageType::SmtpServerOptionsChangedEvent);
    ASSERT_FALSE(smtpEvent.isNull());
    const SmtpServerOptions& sentSmtp = smtpEvent->smtpServerOptions();
    EXPECT_TRUE(sentSmtp.password().isEmpty()) << "the SMTP password never leaves the server";
    EXPECT_EQ(sentSmtp.smtpServerHost(), smtp.smtpServerHost());
    EXPECT_EQ(sentSmtp.smtpServerPort(), 587);
    EXPECT_EQ(sentSmtp.userName(), smtp.userName());
    EXPECT_EQ(sentSmtp.senderEmail(), smtp.senderEmail());
    EXPECT_EQ(properties->smtpServerOptions().password(), QStringLiteral("smtp-secret"))
        << "only the event is blanked, not what is stored";

    for (const Client* client : QList<const Client*> { &bobDesktop, &bobPhone }) {
        // Session info events of the set-up arrive meanwhile: only the settings
        // events count.
        EXPECT_EQ(
            countOfTypeUpToMarker(*client, NetworkMessageType::DirectoryServerOptionsChangedEvent),
            0)
            << "not an administrator";
        EXPECT_EQ(
            countOfTypeUpToMarker(*client, NetworkMessageType::SmtpServerOptionsChangedEvent), 0)
            << "not an administrator";
    }

    // Settings without a client event.
    const int adminMessages = messagesUpToMarker(adminDesktop);
    properties->setServerId(QByteArray(16, '\x42'));
    EXPECT_EQ(messagesUpToMarker(adminDesktop), adminMessages + 1) << "only the marker came";
}

TEST_F(ServerPropertyChangedEngineEventHandlerTest, PushAccountChangesReachAdminsAndAndroidClients)
{
    ServerPropertyEngine* properties = engine()->serverPropertyEngine();
    using client_server_protocol::FirebaseOptionsChangedEvent;
    using client_server_protocol::ServerPushNotificationOptionsChangedEvent;

    // First account: both events; the offline phone's session ends, the connected one stays.
    inEventLoop([&] {
        properties->setServerPushNotificationOptions(pushOptions(
            QStringLiteral("project-1"), QStringLiteral("-----BEGIN PRIVATE KEY-----one")));
    });
    const auto optionsEvent
        = adminDesktop.client->waitFor<ServerPushNotificationOptionsChangedEvent>(
            NetworkMessageType::ServerPushNotificationOptionsChangedEvent);
    ASSERT_FALSE(optionsEvent.isNull());
    const ServerPushNotificationOptions& sent = optionsEvent->serverPushNotificationOptions();
    EXPECT_TRUE(sent.customPushOptionsForAndroid().privateKey().isEmpty());
    EXPECT_EQ(sent.customPushOptionsForAndroid().projectId(), QStringLiteral("project-1"));
    const auto firebaseEvent = bobPhone.client->waitFor<FirebaseOptionsChangedEvent>(
        NetworkMessageType::FirebaseOptionsChangedEvent);
    ASSERT_FALSE(firebaseEvent.isNull());
    EXPECT_EQ(firebaseEvent->firebaseOptions(),
        FirebaseOptions(
            QStringLiteral("project-1"), QStringLiteral("app-1"), QStringLiteral("api-key")));
    EXPECT_EQ(
        countOfTypeUpToMarker(bobDesktop, NetworkMessageType::FirebaseOptionsChangedEvent), 0);
    EXPECT_EQ(countOfTypeUpToMarker(
                  bobPhone, NetworkMessageType::ServerPushNotificationOptionsChangedEvent),
        0);
    ASSERT_TRUE(test_support::waitUntil([&] { return bobOfflinePhone.isNull(); }));
    EXPECT_FALSE(bobPhone.connection.isNull());
    EXPECT_EQ(pool()->userSessionsByUserId(bob).size(), 2);

    // The same account again: nothing at all.
    const int adminMessages = messagesUpToMarker(adminDesktop);
    const int phoneMessages = messagesUpToMarker(bobPhone);
    properties->setServerPushNotificationOptions(
        pushOptions(QStringLiteral("project-1"), QStringLiteral("-----BEGIN PRIVATE KEY-----one")));
    EXPECT_EQ(messagesUpToMarker(adminDesktop), adminMessages + 1);
    EXPECT_EQ(messagesUpToMarker(bobPhone), phoneMessages + 1);

    // Only the private key differs: administrators hear of it, Android clients do not.
    properties->setServerPushNotificationOptions(
        pushOptions(QStringLiteral("project-1"), QStringLiteral("-----BEGIN PRIVATE KEY-----two")));
    const auto keyOnly = adminDesktop.client->waitFor<ServerPushNotificationOptionsChangedEvent>(
        NetworkMessageType::ServerPushNotificationOptionsChangedEvent);
    ASSERT_FALSE(keyOnly.isNull());
    EXPECT_TRUE(keyOnly->serverPushNotificationOptions()
                    .customPushOptionsForAndroid()
                    .privateKey()
                    .isEmpty());
    EXPECT_EQ(countOfTypeUpToMarker(bobPhone, NetworkMessageType::FirebaseOptionsChangedEvent), 1);
}

} // namespace
} // namespace sessions_test
