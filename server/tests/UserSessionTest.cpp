/*
 * Drives sessions through a real pool, server and client connections, and checks what they create,
 * announce, keep and tear down. A typical test adds a user, makes a session, attaches signal spies
 * and acts on the session. What the session does at once is checked straight after the call. Key
 * creation and connection loss need the event loop, so those checks come after a wait or a spin.
 */
#include "server/src/UserSession.h"

#include "engine/src/ServerPropertyEngine.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/WaitUntil.h"

#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace sessions_test {
namespace {

class UserSessionTest : public SessionsServerFixture
{
};

TEST_F(UserSessionTest, IdHashAndUdpKeyAreMadeAsTheSessionIsAnnounced)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    // The spy is attached before the session exists, so the first key announcement cannot slip
    // past uncounted.
    QSignalSpy keySpy(pool(), &UserSessionPool::userSessionUdpCryptKeyChanged);
    UserSession* session = createSession(userId);

    EXPECT_EQ(session->userSessionId().size(), 32);
    // SHA-1 yields 20 bytes and the hash keeps the first 16, so the last 4 are dropped.
    EXPECT_EQ(session->userSessionIdHash(),
        QCryptographicHash::hash(session->userSessionId(), QCryptographicHash::Sha1).left(16));
    // Nothing before the event loop turns: the listeners hear of the session first.
    EXPECT_TRUE(session->udpCryptKey().isEmpty());
    EXPECT_EQ(keySpy.count(), 0);

    // Waiting turns the event loop, which is where the first key gets made; an exact count of 1
    // also fails if two announcements arrive together.
    ASSERT_TRUE(test_support::waitUntil([&] { return keySpy.count() == 1; }));
    EXPECT_EQ(session->udpCryptKey().size(), 32);
    const QByteArray firstKey = session->udpCryptKey();
    // The next renewal is armed an hour ahead.
    const auto* renewal = session->findChild<QTimer*>(QStringLiteral("udpCryptKeyRenewalTimer"));
    // The timer is looked up by its object name, so renaming it in the session makes this fail.
    // The assertion stops the test before the pointer is used.
    ASSERT_NE(renewal, nullptr);
    EXPECT_TRUE(renewal->isActive());
    EXPECT_TRUE(renewal->isSingleShot());
    EXPECT_EQ(renewal->interval(), UserSession::UdpCryptKeyRenewalIntervalMillis);
    // The line above ties the timer to the constant and this one pins the constant itself: 60 * 60
    // * 1000 = 3600000 ms. Changing the constant alone would otherwise go unnoticed.
    EXPECT_EQ(UserSession::UdpCryptKeyRenewalIntervalMillis, 3600000);

    // The hourly renewal is the same step run again by the session's own timer.
    session->regenerateUdpCryptKey();
    // The count reaches 2 without a turn of the event loop, so a direct call must store and
    // announce the new key before it returns.
    EXPECT_EQ(keySpy.count(), 2);
    EXPECT_EQ(session->udpCryptKey().size(), 32);
    EXPECT_NE(session->udpCryptKey(), firstKey);
    // Gives a wrongly queued extra renewal the chance to fire before the count is read again.
    spin(50);
    EXPECT_EQ(keySpy.count(), 2) << "a renewal arms one timer, not a second chain";
}

TEST_F(UserSessionTest, TwoSessionsNeverShareAnIdOrAKey)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    UserSession* first = createSession(userId);
    UserSession* second = createSession(userId);
    // Both keys start empty and are filled from the event loop. Without this wait the key
    // comparison below would set two empty arrays against each other and fail.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return !first->udpCryptKey().isEmpty() && !second->udpCryptKey().isEmpty(); }));
    EXPECT_NE(first->userSessionId(), second->userSessionId());
    EXPECT_NE(first->userSessionIdHash(), second->userSessionIdHash());
    EXPECT_NE(first->udpCryptKey(), second->udpCryptKey());
}

TEST_F(UserSessionTest, NewUdpKeyGoesToTheMostRecentlyBoundConnectionOnly)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    UserSession* session = createSession(userId);
    // The first key is awaited before a client connects, so its announcement cannot be mistaken
    // for the renewal under test.
    ASSERT_TRUE(test_support::waitUntil([&] { return !session->udpCryptKey().isEmpty(); }));
    const Client older = connectClientFor(session);
    // Connection order matters: this client binds last, which makes it the one that should receive
    // the key.
    const Client newer = connectClientFor(session);

    session->regenerateUdpCryptKey();

    const auto event = newer.client->waitFor<client_server_protocol::UdpCryptKeyChangedEvent>(
        NetworkMessageType::UdpCryptKeyChangedEvent);
    ASSERT_FALSE(event.isNull());
    EXPECT_EQ(event->udpCryptKey(), session->udpCryptKey());
    EXPECT_EQ(countOfTypeUpToMarker(older, NetworkMessageType::UdpCryptKeyChangedEvent), 0);
    // The event already returned by waitFor is still included here, so 1 means it was sent once
    // and not repeated.
    EXPECT_EQ(countOfTypeUpToMarker(newer, NetworkMessageType::UdpCryptKeyChangedEvent), 1);
}

// Each setter against the signal the pool relays for it: an equal value emits nothing, except
// the push options, which are announced on every call.
TEST_F(UserSessionTest, SettersEmitOnlyForChangedValues)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    // iOS is chosen because its VoIP token is independent; on Android the two token rows below
    // would affect each other.
    UserSession* session = createSession(userId, ClientType::iOS, QStringLiteral("aa01"));

    // One setter with the spy that watches it. The lambdas and spy pointers refer to locals of
    // this test, so the cases must not outlive them.
    struct Case
    {
        const char* name;
        std::function<void()> set;
        std::function<void()> setAgain;
        QSignalSpy* spy;
        // Total signals after both calls: 1 if the equal second value is swallowed, 2 if it is
        // announced again.
        int countAfterSecond;
    };
    QSignalSpy idleSpy(session, &UserSession::idleStateChanged);
    QSignalSpy intercomSpy(session, &UserSession::userIntercomSummaryChanged);
    QSignalSpy diagnosticsSpy(session, &UserSession::userSessionDiagnosticSettingsChanged);
    QSignalSpy voIpSpy(session, &UserSession::voIpDeviceTokenChanged);
    QSignalSpy deviceSpy(session, &UserSession::clientDeviceTokenChanged);
    QSignalSpy keySpy(session, &UserSession::pushNotificationEncryptionKeyChanged);
    QSignalSpy optionsSpy(session, &UserSession::userPushNotificationOptionsChanged);

    // The first call in each comparing row must differ from what a new session holds, or its count
    // would stay 0; here a single id, 5, makes the summary non-empty.
    const UserIntercomSummary intercom(userId, FlatSet<qint64>({ 5 }), {}, {}, {});
    const UserSessionDiagnosticSettings diagnostics(true, false, true);
    const UserPushNotificationOptions options;
    const QList<Case> cases = {
        { "idle", [&] { session->setIdleState(true); }, [&] { session->setIdleState(true); },
            &idleSpy, 1 },
        { "intercom", [&] { session->setUserIntercomSummary(intercom); },
            [&] { session->setUserIntercomSummary(intercom); }, &intercomSpy, 1 },
        { "diagnostics", [&] { session->setUserSessionDiagnosticSettings(diagnostics); },
            [&] { session->setUserSessionDiagnosticSettings(diagnostics); }, &diagnosticsSpy, 1 },
        { "voip", [&] { session->setVoIpDeviceToken(QStringLiteral("bb02")); },
            [&] { session->setVoIpDeviceToken(QStringLiteral("bb02")); }, &voIpSpy, 1 },
        { "device", [&] { session->setClientDeviceToken(QStringLiteral("cc03")); },
            [&] { session->setClientDeviceToken(QStringLiteral("cc03")); }, &deviceSpy, 1 },
        { "key", [&] { session->setPushNotificationEncryptionKey(QByteArray(32, 'k')); },
            [&] { session->setPushNotificationEncryptionKey(QByteArray(32, 'k')); }, &keySpy, 1 },
        { "options", [&] { session->setUserPushNotificationOptions(options); },
            [&] { session->setUserPushNotificationOptions(options); }, &optionsSpy, 2 },
    };
    // Rows run in list order on the same session, so the VoIP token is already set when the device
    // token changes. Each row has its own spy, so a stray signal from another row would upset its
    // count.
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(c.spy->count(), 1) << c.name;
        c.setAgain();
        EXPECT_EQ(c.spy->count(), c.countAfterSecond) << c.name;
    }
    // On iOS the VoIP token is its own: the device token's change left it alone.
    EXPECT_EQ(voIpSpy.count(), 1);
    EXPECT_EQ(session->voIpDeviceToken(), QStringLiteral("bb02"));
    EXPECT_EQ(session->clientDeviceToken(), QStringLiteral("cc03"));
}

TEST_F(UserSessionTest, AndroidVoIpTokenFollowsTheDeviceToken)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    // Goes to the pool directly in order to pass a separate VoIP token and an encryption key at
    // creation.
    UserSession* session = pool()->createUserSession(userId,
        UserSessionUtil::generateUserSessionId(), ClientType::Android, QStringLiteral("dev1"),
        QStringLiteral("voip-given"), QByteArray("key"), true);
    // The accessor gives the device token even though "voip-given" was supplied.
    EXPECT_EQ(session->voIpDeviceToken(), QStringLiteral("dev1"));

    // Records the order of the two signals. The VoIP entry also reads the device token at the
    // moment of emission, so "voip:dev2" proves the new token was stored before the first signal
    // went out.
    QStringList order;
    QObject::connect(session, &UserSession::voIpDeviceTokenChanged, session,
        [&] { order << QStringLiteral("voip:") + session->clientDeviceToken(); });
    QObject::connect(session, &UserSession::clientDeviceTokenChanged, session,
        [&] { order << QStringLiteral("device"); });
    session->setClientDeviceToken(QStringLiteral("dev2"));
    EXPECT_EQ(order, QStringList({ QStringLiteral("voip:dev2"), QStringLiteral("device") }));
    EXPECT_EQ(session->voIpDeviceToken(), QStringLiteral("dev2"));

    // Set alone, the VoIP field changes but the Android accessor still gives the device token;
    // the push context carries the stored field.
    session->setVoIpDeviceToken(QStringLiteral("voip-separate"));
    EXPECT_EQ(session->voIpDeviceToken(), QStringLiteral("dev2"));
    const PushDeliveryContext context = session->pushDeliveryContext();
    EXPECT_EQ(context.serverId(), engine()->serverPropertyEngine()->serverId());
    EXPECT_EQ(context.recipientUserId(), userId);
    EXPECT_EQ(context.clientType(), ClientType(ClientType::Android));
    EXPECT_EQ(context.clientDeviceToken(), QStringLiteral("dev2"));
    EXPECT_EQ(context.voIpDeviceToken(), QStringLiteral("voip-separate"));
    EXPECT_TRUE(context.useProductionApns());
    EXPECT_EQ(context.encryptionKey(), QByteArray("key"));
}

// What the loss of the last connection does, by client type and device token.
TEST_F(UserSessionTest, LastConnectionGoneKeepsOnlyMobileSessionsWithADeviceToken)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    struct Case
    {
        ClientType clientType;
        QString deviceToken;
        bool survives;
    };
    // Surviving takes both a mobile client type and a token: Windows with a token is deleted, and
    // so is iOS without one.
    const QList<Case> cases = {
        { ClientType::iOS, QStringLiteral("ab12"), true },
        { ClientType::Android, QStringLiteral("fcm-token"), true },
        { ClientType::iOS, QString(), false },
        { ClientType::Windows, QStringLiteral("ignored"), false },
        { ClientType::LinuxDesktop, QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientType.name().toStdString());
        // QPointer becomes null when the session is deleted, so the test can ask whether it still
        // exists without touching freed memory.
        QPointer<UserSession> session = createSession(userId, c.clientType, c.deviceToken);
        // Copied now because the session may be gone when the index is searched.
        const QByteArray userSessionId = session->userSessionId();
        // These three values are set away from their empty state so that a reset is visible in a
        // session that survives.
        session->setUserIntercomSummary(
            UserIntercomSummary(userId, FlatSet<qint64>({ 7 }), {}, {}, {}));
        session->setUserSessionDiagnosticSettings(UserSessionDiagnosticSettings(true, true, true));
        session->pingStats().appendRoundTripTimeInMillis(12);
        Client client = connectClientFor(session);
        // Made anew for each case, so its count starts at 0 every time.
        QSignalSpy lastSpy(
            pool(), &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed);

        client.client->disconnectFromServer();
        ASSERT_TRUE(test_support::waitUntil([&] { return client.connection.isNull(); }));
        EXPECT_EQ(lastSpy.count(), 1);
        // Lets a deletion left to the event loop happen before the pointer is examined.
        spin(20);
        if (!c.survives) {
            EXPECT_TRUE(session.isNull());
            EXPECT_EQ(pool()->findUserSessionByUserSessionId(userSessionId), nullptr)
                << "a deleted session is out of the index";
            continue;
        }
        ASSERT_FALSE(session.isNull());
        // The reset summary keeps its user id and loses only the room sets.
        EXPECT_EQ(session->userIntercomSummary(), UserIntercomSummary(userId, {}, {}, {}, {}));
        EXPECT_TRUE(session->userSessionDiagnosticSettings().isNull());
        EXPECT_TRUE(session->pingStats().roundTripTimesInMillis().isEmpty());
        EXPECT_EQ(pool()->findUserSessionByUserSessionId(session->userSessionId()), session);
    }
}

TEST_F(UserSessionTest, DeletingASessionFlushesAndClosesAllItsConnections)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    UserSession* session = createSession(userId);
    Client first = connectClientFor(session);
    Client second = connectClientFor(session);
    QSignalSpy lastSpy(pool(), &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed);
    QSignalSpy destroyedSpy(pool(), &UserSessionPool::userSessionIsAboutToBeDestroyed);

    // An answer queued just before the session goes, as a logout confirmation is, and too big
    // for the kernel's buffers while the client is not reading: most of it is still in the
    // server's hands when the session ends.
    first.client->setReadingPaused(true);
    // 5 * 1024 * 1024 = 5242880 bytes, left uninitialized because the loop below writes each one.
    QByteArray goodbye(5 * 1024 * 1024, Qt::Uninitialized);
    // The pattern wraps at 256, so index 37 gives 259 and is stored as 3. Neighbouring bytes
    // differ, which lets the final comparison catch a shifted or damaged payload, not just a short
    // one.
    for (qsizetype i = 0; i < goodbye.size(); ++i)
        goodbye[i] = char(i * 7);
    // The key event serves here as a carrier for an arbitrary byte array.
    first.connection->sendToClient(client_server_protocol::UdpCryptKeyChangedEvent(goodbye));
    spin(200);
    delete session;
    EXPECT_EQ(destroyedSpy.count(), 1);
    // The second client is still reading, so it must see its connection close while the first one
    // has data outstanding.
    ASSERT_TRUE(second.client->waitForDisconnected());
    // Keeps the first client from reading for a while after the deletion, so the answer has to
    // outlast the session by more than a moment.
    spin(300);
    first.client->setReadingPaused(false);

    // The generous limit leaves time for the whole payload to drain before the close.
    ASSERT_TRUE(first.client->waitForDisconnected(20000));
    // The connection is already closed, so the answer must have arrived by now and a short timeout
    // is enough.
    const auto answer = first.client->waitFor<client_server_protocol::UdpCryptKeyChangedEvent>(
        NetworkMessageType::UdpCryptKeyChangedEvent, 100);
    ASSERT_FALSE(answer.isNull()) << "the queued answer was lost in the close";
    EXPECT_EQ(answer->udpCryptKey(), goodbye);
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return first.connection.isNull() && second.connection.isNull(); }));
    EXPECT_EQ(lastSpy.count(), 0) << "the session was already gone when its connections went";
    EXPECT_EQ(server()->tcpConnectionPool()->connectionCount(), 0);
}

} // namespace
} // namespace sessions_test
