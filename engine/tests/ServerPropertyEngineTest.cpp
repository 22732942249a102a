/*
 * Checks that server properties fall back to defaults when no row exists, are stored and announced
 * only when they change, and can be read back unchanged. The fixture listens to the engine and
 * copies each change event into m_changes, while storedProperty() looks at the database, so a test
 * can compare the event, the row and the getter for the same write. A table of setters drives one
 * shared scenario over all the property types listed here. The server id gets tests of its own,
 * because reading it can itself write.
 */
#include "engine/tests/EngineTestStack.h"

#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/misc/src/HostPort.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/DirectoryFieldMapping.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/permissions_options/src/WebApiAccessToken.h"
#include "model/permissions_options/src/WebApiAccessTokens.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "storage/src/ServerPropertyDao.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine_test::EngineEventRecorder;
using engine_test::EngineTestStack;
using test_support::LogCapture;

// The loops that look for unwanted rows walk this list, so a new property type has to be added
// here or a stray write to it goes unnoticed. It holds the same eleven types as the rows of
// kSetters.
const QList<ServerPropertyType::Value> kAllTypes { ServerPropertyType::BasicGlobalPermissions,
    ServerPropertyType::WebApiAccessTokens, ServerPropertyType::BasicPublicRoomPermissions,
    ServerPropertyType::BasicPrivateRoomPermissions,
    ServerPropertyType::ServerPushNotificationOptions, ServerPropertyType::DirectoryServerOptions,
    ServerPropertyType::SmtpServerOptions, ServerPropertyType::UserSelfRegistrationOptions,
    ServerPropertyType::ServerId, ServerPropertyType::SelfSignedSslCertificateOptions,
    ServerPropertyType::WebClientOptions };

// Each test gets its own stack and an empty list of changes, so event counts start from zero.
class ServerPropertyEngineTest : public testing::Test
{
protected:
    // Returns the property engine, not the Engine that owns it. Code that needs the signal, such
    // as SetUp(), has to go through m_stack.engine().
    ServerPropertyEngine* engine() const { return m_stack.engine()->serverPropertyEngine(); }
    /// Read from the database storage, past the cache.
    ServerProperty storedProperty(ServerPropertyType::Value type) const
    {
        return m_stack.databaseStorage()
            ->serverPropertyDao()
            ->findServerPropertyByServerPropertyType(type);
    }
    // Needs at least one recorded change, since last() on an empty QList is not allowed. That is
    // why tests check the list size with ASSERT before calling this.
    const ServerPropertyChangedEngineEvent& lastChange() const { return m_changes.last(); }

    void SetUp() override
    {
        QObject::connect(m_stack.engine(), &Engine::engineEvent, [this](const EngineEvent& event) {
            // A failing ASSERT returns from the lambda, so an event of another type fails the test
            // and never reaches the cast below. It also means that these tests accept no other
            // kind of engine event.
            ASSERT_EQ(event.type(), EngineEventType(EngineEventType::ServerPropertyChanged));
            // The event is copied, because the reference is only good for the duration of the
            // signal.
            m_changes.append(static_cast<const ServerPropertyChangedEngineEvent&>(event));
        });
    }

    EngineTestStack m_stack;
    QList<ServerPropertyChangedEngineEvent> m_changes;
};

// Reads the getters on an empty database, then checks that reading left no event, no row and no
// critical log line. A default is therefore made up on each read until a setter stores something.
TEST_F(ServerPropertyEngineTest, EmptyDatabaseGivesTheDefaultsAndWritesNothing)
{
    LogCapture capture;
    const SmtpServerOptions smtp = engine()->smtpServerOptions();
    EXPECT_FALSE(smtp.isNull());
    EXPECT_EQ(smtp.smtpServerPort(), 587);
    EXPECT_EQ(smtp, SmtpServerOptions::defaultValue());
    const DirectoryServerOptions directory = engine()->directoryServerOptions();
    EXPECT_FALSE(directory.isNull());
    EXPECT_EQ(directory.hostPort().m_port, 636);
    EXPECT_EQ(directory.userSyncIntervalInMillis(), 3600000);
    EXPECT_FALSE(directory.isDirectoryServerEnabled());
    EXPECT_EQ(
        engine()->serverPushNotificationOptions(), ServerPushNotificationOptions::defaultValue());
    EXPECT_TRUE(engine()->serverPushNotificationOptions().isPushNotificationsEnabledForAndroid());
    EXPECT_EQ(engine()->userSelfRegistrationOptions(), UserSelfRegistrationOptions::defaultValue());
    EXPECT_EQ(engine()->webClientOptions(), WebClientOptions::defaultValue());
    EXPECT_TRUE(engine()->selfSignedSslCertificateOptions().isNull());
    EXPECT_TRUE(engine()->webApiAccessTokens().toByteArray() == WebApiAccessTokens().toByteArray());
    EXPECT_EQ(engine()->basicGlobalPermissions(), GlobalPermissions::allGranted());
    EXPECT_EQ(engine()->basicPublicRoomPermissions(), RoomPermissions::allGranted());
    EXPECT_EQ(engine()->basicPrivateRoomPermissions(), RoomPermissions::allGranted());

    EXPECT_TRUE(m_changes.isEmpty());
    for (const ServerPropertyType::Value type : kAllTypes) {
        // The server id has no fixed default: reading it creates and stores one, so the rule that
        // nothing is written is not applied to it.
        if (type != ServerPropertyType::ServerId) {
            EXPECT_TRUE(storedProperty(type).isNull()) << int(type);
        }
    }
    EXPECT_TRUE(capture.texts(QtCriticalMsg).isEmpty());
}

TEST_F(ServerPropertyEngineTest, StoredInheritedPermissionsReadAsGranted)
{
    // The seven states mix all three kinds. Inherited turns into Granted on reading, as there is
    // nothing above the basic permissions to inherit from, while Denied and Granted pass through:
    // the first state reads as Granted, the second stays Denied.
    const GlobalPermissions stored(PermissionState::Inherited, PermissionState::Denied,
        PermissionState::Granted, PermissionState::Inherited, PermissionState::Denied,
        PermissionState::Inherited, PermissionState::Denied);
    engine()->setBasicGlobalPermissions(stored);
    EXPECT_EQ(engine()->basicGlobalPermissions(),
        GlobalPermissions(PermissionState::Granted, PermissionState::Denied,
            PermissionState::Granted, PermissionState::Granted, PermissionState::Denied,
            PermissionState::Granted, PermissionState::Denied));
    // What is stored is what was set: the resolution happens on reading.
    EXPECT_EQ(storedProperty(ServerPropertyType::BasicGlobalPermissions),
        ServerProperty::fromBasicGlobalPermissions(stored));

    // Default-constructed room permissions read back as all granted, so they behave like unset
    // ones here.
    engine()->setBasicPublicRoomPermissions(RoomPermissions());
    EXPECT_EQ(engine()->basicPublicRoomPermissions(), RoomPermissions::allGranted());
    // The private rooms get the opposite of what the public ones read, so mixing up the two kinds
    // would show in either check.
    engine()->setBasicPrivateRoomPermissions(RoomPermissions::allDenied());
    EXPECT_EQ(engine()->basicPrivateRoomPermissions(), RoomPermissions::allDenied());
    // Each room kind has its own row.
    EXPECT_EQ(engine()->basicPublicRoomPermissions(), RoomPermissions::allGranted());
}

// One row per setter: two different values, and the stored property's bytes as the getter
// gives them back.
struct SetterCase
{
    const char* name;
    ServerPropertyType::Value type;
    // Calls the setter with the value for a variant, 0 or 1. Both must differ, or the second write
    // in the test would not count as a change.
    std::function<void(ServerPropertyEngine*, int)> set;
    // The expected property for the same variant, built without the engine.
    std::function<ServerProperty(int)> property;
    // Reads through the getter and encodes the result again. This lets one test compare options of
    // unrelated types, since everything ends up as a ServerProperty.
    std::function<ServerProperty(ServerPropertyEngine*)> readBack;
};

GlobalPermissions globalPermissions(int variant)
{
    // Neither variant contains an Inherited state. The getter would turn it into Granted, and the
    // value read back would no longer match the stored one.
    return variant == 0 ? GlobalPermissions::allGranted() : GlobalPermissions::allDenied();
}

RoomPermissions roomPermissions(int variant)
{
    return variant == 0 ? RoomPermissions::allGranted() : RoomPermissions::allDenied();
}

WebApiAccessTokens webApiAccessTokens(int variant)
{
    // Variant 0 is an empty collection. Storing it still counts as a change the first time,
    // because before that there is no row at all.
    WebApiAccessTokens tokens;
    if (variant == 1)
        tokens.insert(WebApiAccessToken(7, 99999, QByteArray("hash-of-token")));
    return tokens;
}

ServerPushNotificationOptions pushOptions(int variant)
{
    if (variant == 0)
        return ServerPushNotificationOptions::defaultValue();
    return ServerPushNotificationOptions(
        false, true, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS());
}

// Variant 1 moves away from the default in several fields, for example port 389 instead of 636.
DirectoryServerOptions directoryOptions(int variant)
{
    if (variant == 0)
        return DirectoryServerOptions::defaultValue();
    return DirectoryServerOptions(true, HostPort(QStringLiteral("ldap.example.test"), 389), false,
        QStringLiteral("cn=admin"), QStringLiteral("secret"), QStringLiteral("dc=example"),
        QStringLiteral("uid"), true, 60000, DirectoryFieldMapping::defaultValue());
}

SmtpServerOptions smtpOptions(int variant)
{
    if (variant == 0)
        return SmtpServerOptions::defaultValue();
    // Port 465 here against the default 587, along with a host and a sender that are filled in.
    return SmtpServerOptions(QStringLiteral("smtp.example.test"), 465, QStringLiteral("mailer"),
        QStringLiteral("pw"), QStringLiteral("noreply@example.test"), QStringLiteral("Server"),
        true, false);
}

UserSelfRegistrationOptions selfRegistrationOptions(int variant)
{
    return variant == 0 ? UserSelfRegistrationOptions::defaultValue()
                        : UserSelfRegistrationOptions(true, true);
}

SelfSignedSslCertificateOptions certificateOptions(int variant)
{
    // Variant 0 is a default-constructed object, the same null state an empty database gives.
    // Writing it must nevertheless create a row and an event.
    return variant == 0 ? SelfSignedSslCertificateOptions()
                        : SelfSignedSslCertificateOptions(QByteArray("cert"), QByteArray("key"));
}

WebClientOptions webClientOptions(int variant)
{
    return variant == 0 ? WebClientOptions::defaultValue() : WebClientOptions(true, false);
}

QByteArray serverIdBytes(int variant)
{
    // Both ids are non-empty on purpose: an empty stored id is replaced when it is read, so it
    // could not be read back as written. The second one has 8 bytes instead of 16, which shows
    // that the setter takes ids of other lengths.
    return variant == 0 ? QByteArray(16, 'a') : QByteArray("other id");
}

// Each row has to use the same type in its second field, its setter, its factory and its getter.
// The test compares the announced type with the second field and looks for rows under every other
// type, so a mismatch within a row fails.
const SetterCase kSetters[] = {
    { "BasicGlobalPermissions", ServerPropertyType::BasicGlobalPermissions,
        [](ServerPropertyEngine* e, int v) { e->setBasicGlobalPermissions(globalPermissions(v)); },
        [](int v) { return ServerProperty::fromBasicGlobalPermissions(globalPermissions(v)); },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromBasicGlobalPermissions(e->basicGlobalPermissions());
        } },
    { "BasicPublicRoomPermissions", ServerPropertyType::BasicPublicRoomPermissions,
        [](ServerPropertyEngine* e, int v) {
            // Public and private rooms share the values of roomPermissions(), so only the property
            // type tells the two rows apart.
            e->setBasicPublicRoomPermissions(roomPermissions(v));
        },
        [](int v) { return ServerProperty::fromBasicPublicRoomPermissions(roomPermissions(v)); },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromBasicPublicRoomPermissions(e->basicPublicRoomPermissions());
        } },
    { "BasicPrivateRoomPermissions", ServerPropertyType::BasicPrivateRoomPermissions,
        [](ServerPropertyEngine* e, int v) {
            e->setBasicPrivateRoomPermissions(roomPermissions(v));
        },
        [](int v) { return ServerProperty::fromBasicPrivateRoomPermissions(roomPermissions(v)); },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromBasicPrivateRoomPermissions(
                e->basicPrivateRoomPermissions());
        } },
    { "WebApiAccessTokens", ServerPropertyType::WebApiAccessTokens,
        [](ServerPropertyEngine* e, int v) { e->setWebApiAccessTokens(webApiAccessTokens(v)); },
        [](int v) { return ServerProperty::fromWebApiAccessTokens(webApiAccessTokens(v)); },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromWebApiAccessTokens(e->webApiAccessTokens());
        } },
    { "ServerPushNotificationOptions", ServerPropertyType::ServerPushNotificationOptions,
        [](ServerPropertyEngine* e, int v) { e->setServerPushNotificationOptions(pushOptions(v)); },
        [](int v) { return ServerProperty::fromServerPushNotificationOptions(pushOptions(v)); },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromServerPushNotificationOptions(
                e->serverPushNotificationOptions());
        } },
    { "DirectoryServerOptions", ServerPropertyType::DirectoryServerOptions,
        [](ServerPropertyEngine* e, int v) { e->setDirectoryServerOptions(directoryOptions(v)); },
        [](int v) { return ServerProperty::fromDirectoryServerOptions(directoryOptions(v)); },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromDirectoryServerOptions(e->directoryServerOptions());
        } },
    { "SmtpServerOptions", ServerPropertyType::SmtpServerOptions,
        [](ServerPropertyEngine* e, int v) { e->setSmtpServerOptions(smtpOptions(v)); },
        [](int v) { return ServerProperty::fromSmtpServerOptions(smtpOptions(v)); },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromSmtpServerOptions(e->smtpServerOptions());
        } },
    { "UserSelfRegistrationOptions", ServerPropertyType::UserSelfRegistrationOptions,
        [](ServerPropertyEngine* e, int v) {
            e->setUserSelfRegistrationOptions(selfRegistrationOptions(v));
        },
        [](int v) {
            return ServerProperty::fromUserSelfRegistrationOptions(selfRegistrationOptions(v));
        },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromUserSelfRegistrationOptions(
                e->userSelfRegistrationOptions());
        } },
    { "ServerId", ServerPropertyType::ServerId,
        [](ServerPropertyEngine* e, int v) { e->setServerId(serverIdBytes(v)); },
        [](int v) { return ServerProperty::fromServerId(serverIdBytes(v)); },
        [](ServerPropertyEngine* e) { return ServerProperty::fromServerId(e->serverId()); } },
    { "SelfSignedSslCertificateOptions", ServerPropertyType::SelfSignedSslCertificateOptions,
        [](ServerPropertyEngine* e, int v) {
            e->setSelfSignedSslCertificateOptions(certificateOptions(v));
        },
        [](int v) {
            return ServerProperty::fromSelfSignedSslCertificateOptions(certificateOptions(v));
        },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromSelfSignedSslCertificateOptions(
                e->selfSignedSslCertificateOptions());
        } },
    { "WebClientOptions", ServerPropertyType::WebClientOptions,
        [](ServerPropertyEngine* e, int v) { e->setWebClientOptions(webClientOptions(v)); },
        [](int v) { return ServerProperty::fromWebClientOptions(webClientOptions(v)); },
        [](ServerPropertyEngine* e) {
            return ServerProperty::fromWebClientOptions(e->webClientOptions());
        } },
};

// A separate fixture for the parameterized test; the plain tests stay on the base class and run
// once instead of once per setter.
class ServerPropertySetterTest : public ServerPropertyEngineTest,
                                 public testing::WithParamInterface<SetterCase>
{
};

// Writes variant 0, variant 0 again and then variant 1. The number of events must go 1, 1, 2,
// which shows that the comparison is made with the stored property and not with the default.
TEST_P(ServerPropertySetterTest, StoresAndAnnouncesOnlyChanges)
{
    const SetterCase& row = GetParam();
    LogCapture capture;

    // The first write of a type differs from the missing row, even with the default value.
    row.set(engine(), 0);
    // ASSERT and not EXPECT, because the checks below call lastChange(), which needs an element.
    ASSERT_EQ(m_changes.size(), 1);
    EXPECT_EQ(lastChange().m_serverProperty, row.property(0));
    EXPECT_EQ(lastChange().m_serverProperty.type(), ServerPropertyType(row.type));
    // A null old property tells listeners that there was no row before.
    EXPECT_TRUE(lastChange().m_oldServerProperty.isNull());
    EXPECT_EQ(storedProperty(row.type), row.property(0));
    EXPECT_EQ(row.readBack(engine()), row.property(0));

    // The same value again: the count stays at 1, so no event is sent.
    row.set(engine(), 0);
    EXPECT_EQ(m_changes.size(), 1);

    row.set(engine(), 1);
    ASSERT_EQ(m_changes.size(), 2);
    EXPECT_EQ(lastChange().m_serverProperty, row.property(1));
    // The old value in the event is the one from the first write; the repeated write in between
    // left no trace.
    EXPECT_EQ(lastChange().m_oldServerProperty, row.property(0));
    EXPECT_EQ(storedProperty(row.type), row.property(1));
    EXPECT_EQ(row.readBack(engine()), row.property(1));

    // No other type was touched.
    for (const ServerPropertyType::Value type : kAllTypes) {
        if (type != row.type) {
            EXPECT_TRUE(storedProperty(type).isNull()) << int(type);
        }
    }
    EXPECT_TRUE(capture.texts(QtCriticalMsg).isEmpty());
}

// Creates one test per row of kSetters, eleven in all.
INSTANTIATE_TEST_SUITE_P(
    AllSetters, ServerPropertySetterTest, testing::ValuesIn(kSetters), test_support::CaseName());

TEST_F(ServerPropertyEngineTest, FirstServerIdReadMakesAndStoresOneId)
{
    // This read has a side effect: with no row present it generates 16 bytes, stores them and
    // announces them as a change.
    const QByteArray id = engine()->serverId();
    EXPECT_EQ(id.size(), 16);
    ASSERT_EQ(m_changes.size(), 1);
    EXPECT_EQ(lastChange().m_serverProperty, ServerProperty::fromServerId(id));
    EXPECT_TRUE(lastChange().m_oldServerProperty.isNull());
    EXPECT_EQ(storedProperty(ServerPropertyType::ServerId), ServerProperty::fromServerId(id));

    // The second read finds the stored id, so the value stays the same and the count stays at 1.
    EXPECT_EQ(engine()->serverId(), id);
    EXPECT_EQ(m_changes.size(), 1);
}

TEST_F(ServerPropertyEngineTest, EmptyStoredServerIdIsReplacedOnRead)
{
    // The setter accepts and stores an empty id as it is. The replacement happens only at the next
    // read.
    engine()->setServerId(QByteArray());
    ASSERT_EQ(m_changes.size(), 1);
    EXPECT_EQ(storedProperty(ServerPropertyType::ServerId), ServerProperty::fromServerId({}));

    const QByteArray id = engine()->serverId();
    EXPECT_EQ(id.size(), 16);
    // The second event comes from the getter. Its old property is the stored empty id and not a
    // null one, since a row did exist this time.
    ASSERT_EQ(m_changes.size(), 2);
    EXPECT_EQ(lastChange().m_oldServerProperty, ServerProperty::fromServerId({}));
    EXPECT_EQ(lastChange().m_serverProperty, ServerProperty::fromServerId(id));
    EXPECT_EQ(engine()->serverId(), id);
}

TEST_F(ServerPropertyEngineTest, ResetServerIdReplacesTheId)
{
    const QByteArray first = engine()->serverId();
    engine()->resetServerId();
    // One event from the first read and one from the reset. The reset therefore makes the new id
    // at once instead of clearing the old one for the next read to fill.
    ASSERT_EQ(m_changes.size(), 2);
    const QByteArray second = engine()->serverId();
    EXPECT_EQ(second.size(), 16);
    EXPECT_NE(second, first);
    EXPECT_EQ(lastChange().m_oldServerProperty, ServerProperty::fromServerId(first));
    EXPECT_EQ(lastChange().m_serverProperty, ServerProperty::fromServerId(second));
    // Reading the id after the reset added no third event.
    EXPECT_EQ(m_changes.size(), 2);
}

TEST_F(ServerPropertyEngineTest, UnreadableStoredOptionsAreNotTakenForTheDefault)
{
    // Written through the DAO and not through the engine, which has no setter for raw bytes. No
    // change event results, so m_changes stays empty for the check at the end.
    m_stack.storage()->serverPropertyDao()->insertOrReplaceServerProperty(
        ServerProperty(ServerPropertyType::SmtpServerOptions, QByteArray("\xff\x01", 2)));
    // Started after the write, so that the critical line expected below must come from reading.
    LogCapture capture;
    const SmtpServerOptions options = engine()->smtpServerOptions();
    // The storage hands out a re-encoded record of the unreadable row: empty host, port 0.
    EXPECT_NE(options, SmtpServerOptions::defaultValue());
    // 587 is the default port; finding it here would mean that the damaged row had been treated
    // like a missing one.
    EXPECT_NE(options.smtpServerPort(), 587);
    EXPECT_TRUE(options.smtpServerHost().isEmpty());
    EXPECT_FALSE(capture.texts(QtCriticalMsg).isEmpty());
    // Reading repairs nothing and announces nothing.
    EXPECT_TRUE(m_changes.isEmpty());
}

} // namespace
