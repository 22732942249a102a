/*
 * Checks the pool that holds the server's sessions: its lookups by id, hash, user, client type and
 * room, the signals it sends when a session or its last connection goes, and its silence at
 * shutdown. Sessions enter through creation and leave when they are deleted, with no separate call
 * to remove them. The helper functions for time-outs, addresses and ids are tested here as well.
 */
#include "server/src/UserSessionPool.h"

#include "server/src/OrlimoServerConfig.h"
#include "server/src/SslArgs.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QHostAddress>
#include <QPointer>
#include <QSignalSpy>

namespace sessions_test {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class UserSessionPoolTest : public SessionsServerFixture
{
};

TEST_F(UserSessionPoolTest, IndexesFindSessionsByIdHashAndUserNewestFirst)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    // Set up before the first session is made, because a spy records only signals sent after its
    // construction.
    QSignalSpy createdSpy(pool(), &UserSessionPool::userSessionCreated);
    UserSession* older = createSession(alice);
    UserSession* newer = createSession(alice, ClientType::Android, QStringLiteral("t"));
    UserSession* bobs = createSession(bob, ClientType::Android);

    EXPECT_EQ(createdSpy.count(), 3);
    EXPECT_EQ(pool()->userSessionCount(), 3);
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(older->userSessionId()), older);
    EXPECT_EQ(pool()->findUserSessionByUserSessionIdHash(newer->userSessionIdHash()), newer);
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(QByteArray()), nullptr);
    EXPECT_EQ(pool()->findUserSessionByUserSessionIdHash(older->userSessionId()), nullptr)
        << "the id is no hash";
    EXPECT_EQ(pool()->userSessionsByUserId(alice), QList<UserSession*>({ newer, older }));
    // Bob is named first, yet Alice's sessions lead the result, so the order does not follow the
    // argument list. Within one user the newest session still comes first.
    EXPECT_EQ(pool()->userSessionsByUserIds(FlatSet<qint64>({ bob, alice })),
        QList<UserSession*>({ newer, older, bobs }));
    EXPECT_EQ(pool()->userSessionsByUserId(9999), QList<UserSession*>());
    QList<UserSession*> androids = pool()->userSessionsByClientType(ClientType::Android);
    // Both lists are sorted by pointer before they are compared, so the test does not depend on
    // the order in which sessions of a client type are returned.
    std::sort(androids.begin(), androids.end());
    QList<UserSession*> expectedAndroids = { newer, bobs };
    std::sort(expectedAndroids.begin(), expectedAndroids.end());
    EXPECT_EQ(androids, expectedAndroids);

    QSignalSpy destroyedSpy(pool(), &UserSessionPool::userSessionIsAboutToBeDestroyed);
    // Listeners still find the going session in every index.
    bool wasIndexedWhileAnnounced = false;
    // The lookups run inside the signal handler, while the session is being destroyed. This fixes
    // the order inside the pool: announce first, remove from the indexes afterwards. A listener
    // that looks up the session by hash or user would otherwise miss it.
    QObject::connect(pool(), &UserSessionPool::userSessionIsAboutToBeDestroyed, pool(),
        [&](UserSession* session) {
            wasIndexedWhileAnnounced
                = pool()->findUserSessionByUserSessionId(session->userSessionId()) == session
                && pool()->findUserSessionByUserSessionIdHash(session->userSessionIdHash())
                    == session
                && pool()->userSessionsByUserId(alice).contains(session);
        });
    // Id and hash are copied because the session cannot be asked for them once it is deleted.
    const QByteArray newerId = newer->userSessionId();
    const QByteArray newerHash = newer->userSessionIdHash();
    delete newer;
    EXPECT_EQ(destroyedSpy.count(), 1);
    EXPECT_TRUE(wasIndexedWhileAnnounced);
    EXPECT_EQ(pool()->userSessionsByUserId(alice), QList<UserSession*>({ older }));
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(newerId), nullptr);
    EXPECT_EQ(pool()->findUserSessionByUserSessionIdHash(newerHash), nullptr);
    EXPECT_EQ(pool()->userSessionCount(), 2);
}

TEST_F(UserSessionPoolTest, SessionsOfRoomsListEachSessionOnce)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 carol = addUser(QStringLiteral("carol"));
    const qint64 lonely = addUser(QStringLiteral("lonely"));
    const qint64 first = addPublicRoom({ alice, bob });
    const qint64 second = addPublicRoom({ bob, carol });
    const qint64 sessionless = addUser(QStringLiteral("sessionless"));
    const qint64 quiet = addPublicRoom({ sessionless });
    UserSession* alice1 = createSession(alice);
    UserSession* bob1 = createSession(bob);
    UserSession* bob2 = createSession(bob, ClientType::iOS);
    UserSession* carol1 = createSession(carol);
    createSession(lonely);

    // Bob is a member of both rooms, but his two sessions appear once each, the newer first. The
    // user without a room does not appear at all.
    EXPECT_EQ(pool()->userSessionsByRoomIds(FlatSet<qint64>({ first, second })),
        QList<UserSession*>({ alice1, bob2, bob1, carol1 }));
    // The room has a member, but that member has no session, so the result is empty just as for an
    // empty set of rooms.
    EXPECT_EQ(pool()->userSessionsByRoomIds(FlatSet<qint64>({ quiet })), QList<UserSession*>());
    EXPECT_EQ(pool()->userSessionsByRoomIds(FlatSet<qint64>()), QList<UserSession*>());
}

TEST_F(UserSessionPoolTest, OnlyTheLastConnectionOfAKnownSessionIsReported)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    UserSession* session = createSession(alice, ClientType::iOS, QStringLiteral("ab"));
    Client first = connectClientFor(session);
    Client second = connectClientFor(session);
    // This client's connection is never tied to a session, so its end must not be reported as the
    // last one of any session.
    Client unbound = connectClient();
    QSignalSpy lastSpy(pool(), &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed);

    unbound.client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return unbound.connection.isNull(); }));
    // The session has two connections. Ending the first leaves one, so the count stays 0; ending
    // the second brings it to 1.
    first.client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return first.connection.isNull(); }));
    EXPECT_EQ(lastSpy.count(), 0) << "the session still has a connection";

    second.client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return second.connection.isNull(); }));
    ASSERT_EQ(lastSpy.count(), 1);
    // The first index picks the recorded signal, the second its argument.
    EXPECT_EQ(lastSpy.at(0).at(0).value<UserSession*>(), session);

    // A connection carrying an id that the pool does not hold reports nothing.
    Client stranger = connectClient();
    // A freshly generated id gives the connection a session id for which the pool has no session,
    // unlike the unbound client above, whose connection was given none.
    stranger.connection->setUserSessionId(UserSessionUtil::generateUserSessionId());
    stranger.client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return stranger.connection.isNull(); }));
    EXPECT_EQ(lastSpy.count(), 1);
}

TEST_F(UserSessionPoolTest, ShutdownAnnouncesNoSessionEnd)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    createSession(alice);
    createSession(alice, ClientType::Android, QStringLiteral("t"));
    Client client = connectClientFor(createSession(alice));
    int announced = 0;
    QObject::connect(
        pool(), &UserSessionPool::userSessionIsAboutToBeDestroyed, server(), [&] { ++announced; });
    QObject::connect(pool(), &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed,
        server(), [&] { ++announced; });

    // Deleting the server stands for shutdown. Sessions destroyed on this path must not be
    // announced: listeners would otherwise treat a stopping server like users logging out, and the
    // preserver could not restore the sessions later.
    delete m_server;
    // The member belongs to the fixture, so it must not keep pointing at the deleted server.
    m_server = nullptr;
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(client.client->waitForDisconnected()) << "the sessions' connections are closed";
}

TEST(UserSessionUtilTest, ExpiryTimeoutByClientType)
{
    // The last two arguments are the web and mobile time-outs in seconds: 1,800 s become 1,800,000
    // ms and 604,800 s become 604,800,000 ms. Types without a time-out yield -1.
    const OrlimoServerConfig config(
        HostPort(QStringLiteral("127.0.0.1"), 0), SslArgs(), false, QString(), 1800, 604800);
    struct Case
    {
        ClientType::Value clientType;
        qint64 millis;
    };
    const QList<Case> cases = {
        { ClientType::Unknown, -1 },
        { ClientType::Windows, -1 },
        { ClientType::MacOS, -1 },
        { ClientType::LinuxDesktop, -1 },
        { ClientType::Web, 1800000 },
        { ClientType::Android, 604800000 },
        { ClientType::iOS, 604800000 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserSessionUtil::userSessionExpireTimeoutInMillis(c.clientType, config), c.millis)
            << ClientType(c.clientType).name().toStdString();
    }
    // The seconds are widened before the multiplication.
    const OrlimoServerConfig large(
        HostPort(QStringLiteral("127.0.0.1"), 0), SslArgs(), false, QString(), 2147483, 2147483647);
    // 2,147,483,647 s are 2,147,483,647,000 ms, far beyond 32 bits. The web value next to it,
    // 2,147,483,000, still fits just below the 32-bit limit.
    EXPECT_EQ(UserSessionUtil::userSessionExpireTimeoutInMillis(ClientType::iOS, large),
        qint64(2147483647) * 1000);
    EXPECT_EQ(UserSessionUtil::userSessionExpireTimeoutInMillis(ClientType::Web, large),
        qint64(2147483000));
}

TEST_F(UserSessionPoolTest, SessionInfoCarriesTheFirstConnectionsAddress)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    UserSession* session = createSession(alice, ClientType::MacOS);
    const UserSessionInfo unconnected = UserSessionUtil::toUserSessionInfo(session);
    // Without a connection the address field is 0; the other fields come from the session itself.
    EXPECT_EQ(unconnected,
        UserSessionInfo(session->userSessionIdHash(), session->createdUtcMillis(), 0,
            qint8(ClientType::MacOS)));

    Client client = connectClientFor(session);
    EXPECT_EQ(UserSessionUtil::clientIpV4Address(session),
        QHostAddress(QStringLiteral("127.0.0.1")).toIPv4Address());
    EXPECT_EQ(UserSessionUtil::toUserSessionInfo(session).clientIpV4Address(), 0x7f000001u);

    EXPECT_EQ(UserSessionUtil::generateUserSessionId().size(), 32);
}

} // namespace
} // namespace sessions_test
