/*
 * Checks what a user's connected clients are told about that user's sessions: that one was
 * created, that its address changed, or that it was deleted. Alice's desktop client acts as the
 * observer while the tests create, connect and end her other sessions. Events are matched by
 * session id hash, so those about the desktop session itself do not disturb the results. To show
 * that an event did not come, the tests count after a marker instead of waiting for a time-out.
 */
#include "server/src/UserSessionInfoWatcher.h"

#include "client_server_protocol/src/user_session/UserSessionCreatedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionDeletedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionInfoChangedEvent.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/WaitUntil.h"

namespace sessions_test {
namespace {

using namespace client_server_protocol;

constexpr quint32 kLoopbackAddress = 0x7f000001;

// Created and changed events carry the hash inside their session info, the deleted event carries
// it directly. Other messages yield an empty array, so they match no real session.
QByteArray hashOf(const NetworkMessage& message)
{
    if (const auto* created = dynamic_cast<const UserSessionCreatedEvent*>(&message))
        return created->userSessionInfo().userSessionIdHash();
    if (const auto* changed = dynamic_cast<const UserSessionInfoChangedEvent*>(&message))
        return changed->userSessionInfo().userSessionIdHash();
    if (const auto* deleted = dynamic_cast<const UserSessionDeletedEvent*>(&message))
        return deleted->userSessionIdHash();
    return QByteArray();
}

// Alice's desktop is connected; the tests add her other devices.
class UserSessionInfoWatcherTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the lines below would go on without a working server.
        if (HasFatalFailure())
            return;
        // Adds a watcher only when the server has none. Two of them side by side could announce
        // the same change twice and upset the tests that expect exactly one event.
        if (!server()->findChild<UserSessionInfoWatcher*>())
            new UserSessionInfoWatcher(server());
        alice = addUser(QStringLiteral("alice"));
        bob = addUser(QStringLiteral("bob"));
        aliceDesktopSession = createSession(alice);
        aliceDesktop = connectClientFor(aliceDesktopSession);
    }

    /// The first event of the type about the session that reached the client; null if none
    /// comes.
    template <typename Event>
    QSharedPointer<Event> waitForEventAbout(const Client& client, const QByteArray& hash)
    {
        // Each poll searches the received messages from the beginning, so an event that came
        // before the call is found too. A test waiting for a second event of the same type about
        // the same session must clear the messages first. On a time-out the pointer stays null,
        // which callers check.
        QSharedPointer<Event> found;
        test_support::waitUntil([&] {
            for (const auto& message : client.client->messages()) {
                const QSharedPointer<Event> event = message.template dynamicCast<Event>();
                if (event && hashOf(*event) == hash) {
                    found = event;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    /// How many events of the type about the session reached the client, all sent so far
    /// included.
    int countAbout(const Client& client, NetworkMessageType type, const QByteArray& hash)
    {
        // The returned number is not used because it does not tell sessions apart. The call has to
        // stay ahead of the loop: it is what makes messages still on their way count as well.
        countOfTypeUpToMarker(client, type);
        int count = 0;
        for (const auto& message : client.client->messages()) {
            if (message->type() == type && hashOf(*message) == hash)
                ++count;
        }
        return count;
    }

    qint64 alice = 0, bob = 0;
    UserSession* aliceDesktopSession = nullptr;
    Client aliceDesktop;
};

TEST_F(UserSessionInfoWatcherTest, ALoginOnASecondDeviceIsAnnouncedThenItsConnection)
{
    UserSession* phone = createSession(alice, ClientType::iOS, QStringLiteral("token"));
    // Taken from the session once and used for all lookups, since the events name the session by
    // this hash.
    const QByteArray hash = phone->userSessionIdHash();
    const auto created = waitForEventAbout<UserSessionCreatedEvent>(aliceDesktop, hash);
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(created->userSessionInfo().clientType(), qint8(ClientType::iOS));
    EXPECT_EQ(
        created->userSessionInfo().userSessionCreatedUtcInMillis(), phone->createdUtcMillis());
    // The session exists before any client has connected to it, so its address is still 0.
    EXPECT_EQ(created->userSessionInfo().clientIpV4Address(), 0u);

    Client phoneClient = connectClientFor(phone);
    // The address change goes to both clients, the phone that caused it included.
    for (const Client* client : { &aliceDesktop, &phoneClient }) {
        const auto changed = waitForEventAbout<UserSessionInfoChangedEvent>(*client, hash);
        ASSERT_FALSE(changed.isNull());
        EXPECT_EQ(changed->userSessionInfo().clientIpV4Address(), kLoopbackAddress);
    }
    // The desktop had received the creation event before the phone connected, and the phone is not
    // told of it afterwards.
    EXPECT_EQ(countAbout(phoneClient, NetworkMessageType::UserSessionCreatedEvent, hash), 0);
}

TEST_F(UserSessionInfoWatcherTest, ASessionGoneBeforeTheNextTurnIsOnlyReportedDeleted)
{
    QByteArray hash;
    // Creation and deletion run within one turn of the event loop, so an announcement put off to
    // the next turn finds the session gone. The hash is copied out before the delete, as the test
    // needs it afterwards.
    inEventLoop([&] {
        UserSession* shortLived = createSession(alice, ClientType::Web);
        hash = shortLived->userSessionIdHash();
        delete shortLived;
    });
    const auto deleted = waitForEventAbout<UserSessionDeletedEvent>(aliceDesktop, hash);
    ASSERT_FALSE(deleted.isNull());
    EXPECT_EQ(countAbout(aliceDesktop, NetworkMessageType::UserSessionCreatedEvent, hash), 0);
    EXPECT_EQ(countAbout(aliceDesktop, NetworkMessageType::UserSessionDeletedEvent, hash), 1);
}

TEST_F(UserSessionInfoWatcherTest, DisconnectsReportWhatHoldsAfterwards)
{
    UserSession* laptop = createSession(alice, ClientType::LinuxDesktop);
    UserSession* phone = createSession(alice, ClientType::Android, QStringLiteral("token"));
    // Copied now because the laptop's session is destroyed later in the test, while its hash is
    // still needed.
    const QByteArray laptopHash = laptop->userSessionIdHash();
    const QByteArray phoneHash = phone->userSessionIdHash();
    Client laptopClient = connectClientFor(laptop);
    Client phoneClient = connectClientFor(phone);
    // Waits for the event of the phone's connecting before the messages are cleared. If it arrived
    // after the clearing, it would be taken for the disconnect event and show the loopback address
    // instead of 0.
    ASSERT_FALSE(waitForEventAbout<UserSessionInfoChangedEvent>(aliceDesktop, phoneHash).isNull());
    aliceDesktop.client->clearMessages();

    // A mobile session with a device token stays, without an address.
    phoneClient.client->disconnectFromServer();
    const auto changed = waitForEventAbout<UserSessionInfoChangedEvent>(aliceDesktop, phoneHash);
    ASSERT_FALSE(changed.isNull());
    EXPECT_EQ(changed->userSessionInfo().clientIpV4Address(), 0u);
    EXPECT_NE(pool()->findUserSessionByUserSessionIdHash(phoneHash), nullptr);

    // A desktop session goes with its connection.
    laptopClient.client->disconnectFromServer();
    EXPECT_FALSE(waitForEventAbout<UserSessionDeletedEvent>(aliceDesktop, laptopHash).isNull());
    EXPECT_EQ(pool()->findUserSessionByUserSessionIdHash(laptopHash), nullptr);
    EXPECT_EQ(countAbout(aliceDesktop, NetworkMessageType::UserSessionDeletedEvent, laptopHash), 1);
}

TEST_F(UserSessionInfoWatcherTest, OtherUsersHearNothing)
{
    UserSession* bobSession = createSession(bob);
    Client bobClient = connectClientFor(bobSession);
    UserSession* bobPhone = createSession(bob, ClientType::iOS, QStringLiteral("token"));
    // Bob's own client receiving the event proves that it was sent. Without this, the zero counts
    // for Alice could merely mean that nothing had happened yet.
    ASSERT_FALSE(
        waitForEventAbout<UserSessionCreatedEvent>(bobClient, bobPhone->userSessionIdHash())
            .isNull());
    for (const NetworkMessageType type : { NetworkMessageType::UserSessionCreatedEvent,
             NetworkMessageType::UserSessionInfoChangedEvent,
             NetworkMessageType::UserSessionDeletedEvent }) {
        EXPECT_EQ(countAbout(aliceDesktop, type, bobPhone->userSessionIdHash()), 0);
        EXPECT_EQ(countAbout(aliceDesktop, type, bobSession->userSessionIdHash()), 0);
    }
}

} // namespace
} // namespace sessions_test
