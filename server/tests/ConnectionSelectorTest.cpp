/*
 * Checks which TCP connections the selector picks by session, user, room, mutual room, client type
 * and observer. The fixture wires users, rooms, sessions and connections, and the test compares
 * each selection with a literal list in which the order counts; only the last check ignores it.
 * One rule stands behind the expected lists: a session gives at most one connection, the one bound
 * last, and a connection whose id belongs to no session is left out.
 */
#include "server/src/ConnectionSelector.h"

#include "server/src/UserSession.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tests/SessionsServerFixture.h"

#include <algorithm>

namespace sessions_test {
namespace {

// Alice (administrator) and Bob share the first room, Bob and Carol the second; Dave is in no
// room. Alice's session has two connections, Bob has two connected sessions and one without a
// connection, and a stray connection carries an id that no session has.
class ConnectionSelectorTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        alice = addUser(QStringLiteral("alice"), true);
        bob = addUser(QStringLiteral("bob"));
        carol = addUser(QStringLiteral("carol"));
        dave = addUser(QStringLiteral("dave"));
        firstRoom = addPublicRoom({ alice, bob });
        secondRoom = addPublicRoom({ bob, carol });

        aliceSession = createSession(alice);
        aliceOlder = connectClientFor(aliceSession);
        aliceNewer = connectClientFor(aliceSession);
        // The expected lists rely on this order of creation: the newest session comes first, hence
        // b2 before b1.
        bob1 = connectClientFor(createSession(bob));
        bob2 = connectClientFor(createSession(bob));
        createSession(bob, ClientType::Android, QStringLiteral("offline"));
        carol1 = connectClientFor(createSession(carol, ClientType::Android));
        dave1 = connectClientFor(createSession(dave, ClientType::LinuxDesktop));
        stray = connectClient();
        strayId = UserSessionUtil::generateUserSessionId();
        // With a version set, the stray does not look like a connection still in its handshake, so
        // its unknown session id is what must keep it out.
        stray.connection->setClientProtocolVersion(1);
        stray.connection->setUserSessionId(strayId);
    }

    static TcpConnectionList sorted(TcpConnectionList list)
    {
        // Pointer order has no meaning of its own; it only lets two lists with the same
        // connections compare equal. The list is a copy, so the caller's order stays.
        std::sort(list.begin(), list.end());
        return list;
    }

    qint64 alice = 0, bob = 0, carol = 0, dave = 0, firstRoom = 0, secondRoom = 0;
    UserSession* aliceSession = nullptr;
    Client aliceOlder, aliceNewer, bob1, bob2, carol1, dave1, stray;
    QByteArray strayId;
};

TEST_F(ConnectionSelectorTest, SelectionsReachOneConnectionPerSession)
{
    const ConnectionSelector selector(server());
    TcpConnection* a = aliceNewer.connection;
    TcpConnection* b1 = bob1.connection;
    TcpConnection* b2 = bob2.connection;
    TcpConnection* c = carol1.connection;
    TcpConnection* d = dave1.connection;

    EXPECT_EQ(selector.findConnectionByUserSessionId(aliceSession->userSessionId()), a)
        << "the most recently bound connection";
    EXPECT_EQ(selector.findConnectionByUserSessionId(strayId), nullptr)
        << "a connection of an unknown session is never selected";

    struct Case
    {
        const char* name;
        TcpConnectionList actual;
        TcpConnectionList expected;
    };
    // The request by users names Bob first and still expects Alice's connection first, so the
    // order does not follow the literal. Carol's observers are the members of the second room,
    // herself included, plus Alice, who shares no room with her but is an administrator: a, b2,
    // b1, c. For Dave the administrator alone remains, not even Dave himself.
    const QList<Case> cases = {
        { "by user, newest session first, unconnected skipped", selector.connectionsByUserId(bob),
            { b2, b1 } },
        { "by no user", selector.connectionsByUserIds(FlatSet<qint64>()), {} },
        { "by users", selector.connectionsByUserIds(FlatSet<qint64>({ bob, alice })),
            { a, b2, b1 } },
        { "by room", selector.connectionsByRoomId(secondRoom), { b2, b1, c } },
        { "by mutual rooms", selector.connectionsByMutualRooms(alice), { a, b2, b1 } },
        { "by mutual rooms of a user in no room", selector.connectionsByMutualRooms(dave), {} },
        { "by client type", selector.connectionsByClientType(ClientType::Android), { c } },
        { "observers of an administrator in a room", selector.connectionsOfObservingUsers(alice),
            { a, b2, b1 } },
        { "observers of a member", selector.connectionsOfObservingUsers(carol), { a, b2, b1, c } },
        { "observers of a user in no room", selector.connectionsOfObservingUsers(dave), { a } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    // Five entries for five connected sessions: Alice's older connection and the stray one must
    // both be absent. Sorting both sides leaves the order open.
    EXPECT_EQ(sorted(selector.connectionForEveryUserSession()), sorted({ a, b1, b2, c, d }));
}

} // namespace
} // namespace sessions_test
