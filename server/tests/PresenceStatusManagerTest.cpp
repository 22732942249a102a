#include "server/src/PresenceStatusManager.h"

#include "client_server_protocol/src/presence_status/PresenceStatusChangedEvent.h"
#include "server/src/IntercomSummaryManager.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QList>
#include <QPointer>

#include <optional>
#include <vector>

namespace sessions_test {
namespace {

using client_server_protocol::PresenceStatusChangedEvent;

// Alice watches from a room she shares with every subject; Dave is an administrator in no room
// and Eve shares no room with anyone: the first two observe, the third must hear nothing.
class PresenceStatusManagerTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The server object makes the managers once it is wired for them; until then the test
        // adds them in the server's order.
        presence = server()->presenceStatusManager();
        if (!presence)
            presence = new PresenceStatusManager(server());
        if (!server()->intercomSummaryManager())
            new IntercomSummaryManager(server());
        alice = addUser(QStringLiteral("alice"));
        dave = addUser(QStringLiteral("dave"), true);
        eve = addUser(QStringLiteral("eve"));
        aliceClient = connectClientFor(createSession(alice));
        daveClient = connectClientFor(createSession(dave));
        eveClient = connectClientFor(createSession(eve));
        settle();
    }

    qint64 addSubject(const QString& name)
    {
        const qint64 userId = addUser(name);
        addPublicRoom({ alice, userId });
        return userId;
    }

    /// Connects first, then makes the session and binds it in one turn, as a login does, so
    /// that no refresh sees the session without its connection.
    Client logIn(
        qint64 userId, ClientType clientType = ClientType::Windows, UserSession** session = nullptr)
    {
        Client client = connectClient();
        inEventLoop([&] {
            UserSession* made = createSession(userId, clientType,
                clientType == ClientType::Android ? QStringLiteral("token") : QString());
            bind(client, made);
            if (session)
                *session = made;
        });
        return client;
    }

    /// Runs every refresh asked for so far: they are zero-delay timers, run in order.
    static void settle()
    {
        inEventLoop([] {});
    }

    /// The statuses announced for the user on that client so far, oldest first; fails on an
    /// event that names more than one user.
    static QList<PresenceStatus> announced(const Client& client, qint64 userId)
    {
        countOfTypeUpToMarker(client, NetworkMessageType::PresenceStatusChangedEvent);
        QList<PresenceStatus> result;
        for (const auto& message : client.client->messages()) {
            const auto* event = dynamic_cast<const PresenceStatusChangedEvent*>(message.get());
            if (!event)
                continue;
            EXPECT_EQ(event->presenceStatuses().size(), 1) << "one user per event";
            if (event->presenceStatuses().contains(userId))
                result.append(event->presenceStatuses().value(userId, PresenceStatus::Undefined));
        }
        return result;
    }

    PresenceStatusManager* presence = nullptr;
    qint64 alice = 0, dave = 0, eve = 0;
    Client aliceClient, daveClient, eveClient;
};

TEST_F(PresenceStatusManagerTest, FinalStatusFollowsChoiceThenIdlenessThenIntercom)
{
    struct SessionSpec
    {
        ClientType clientType;
        bool idle;
        bool connected;
    };
    const SessionSpec desktop { ClientType::Windows, false, true };
    const SessionSpec idleDesktop { ClientType::Windows, true, true };
    const SessionSpec unconnectedMobile { ClientType::Android, false, false };
    const SessionSpec connectedMobile { ClientType::Android, false, true };
    const SessionSpec unconnectedWeb { ClientType::Web, true, false };
    const UserIntercomSummary noIntercom;
    struct Case
    {
        const char* name;
        std::optional<PresenceStatus> choice;
        QList<SessionSpec> sessions;
        FlatSet<qint64> receiveAudio, streamAudio, receiveCamera;
        PresenceStatus expected;
    };
    const QList<Case> cases = {
        { "no session beats the choice", PresenceStatus::BusyWorking, {}, {}, {}, {},
            PresenceStatus::Offline },
        { "connected, no choice", std::nullopt, { desktop }, {}, {}, {},
            PresenceStatus::Available },
        { "chose Offline while connected", PresenceStatus::Offline, { desktop }, {}, {}, {},
            PresenceStatus::Offline },
        { "chose Undefined", PresenceStatus::Undefined, { desktop }, {}, {}, {},
            PresenceStatus::Undefined },
        { "choice beats idleness and intercom", PresenceStatus::BusyWorking, { idleDesktop }, { 1 },
            {}, {}, PresenceStatus::BusyWorking },
        { "idle desktop and unconnected mobile", std::nullopt, { idleDesktop, unconnectedMobile },
            {}, {}, {}, PresenceStatus::Away },
        { "idle desktop and connected mobile", std::nullopt, { idleDesktop, connectedMobile }, {},
            {}, {}, PresenceStatus::Available },
        { "a web session is always present", std::nullopt, { idleDesktop, unconnectedWeb }, {}, {},
            {}, PresenceStatus::Available },
        { "receives audio", std::nullopt, { desktop }, { 7 }, {}, {}, PresenceStatus::BusyMeeting },
        { "streams audio", std::nullopt, { desktop }, {}, { 7 }, {}, PresenceStatus::BusyMeeting },
        { "camera alone does not count", std::nullopt, { desktop }, {}, {}, { 7 },
            PresenceStatus::Available },
        { "idleness comes before the intercom", std::nullopt, { idleDesktop }, { 7 }, { 7 }, {},
            PresenceStatus::Away },
    };
    std::vector<Client> clients;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 userId = addSubject(QStringLiteral("subject%1").arg(index++));
        for (const SessionSpec& spec : c.sessions) {
            UserSession* session = nullptr;
            if (spec.connected) {
                clients.push_back(logIn(userId, spec.clientType, &session));
            } else {
                session = createSession(userId, spec.clientType,
                    spec.clientType == ClientType::Android ? QStringLiteral("token") : QString());
            }
            session->setIdleState(spec.idle);
            session->setUserIntercomSummary(
                UserIntercomSummary(userId, c.receiveAudio, c.streamAudio, c.receiveCamera, {}));
        }
        if (c.choice)
            presence->setUserDefinedPresenceStatus(userId, *c.choice);
        settle();

        EXPECT_EQ(presence->finalPresenceStatusByUserId(userId), c.expected);
        const QList<PresenceStatus> seen = announced(aliceClient, userId);
        if (c.expected == PresenceStatus::Offline) {
            EXPECT_TRUE(seen.isEmpty() || seen.last() == PresenceStatus::Offline);
        } else {
            ASSERT_FALSE(seen.isEmpty());
            EXPECT_EQ(seen.last(), c.expected) << "observers were told the final status";
        }
    }
}

TEST_F(PresenceStatusManagerTest, EveryRealChangeIsAnnouncedOnceToTheObservers)
{
    const qint64 bob = addSubject(QStringLiteral("bob"));

    // A user who never had a status and is Offline has nothing to announce.
    presence->setUserDefinedPresenceStatus(bob, PresenceStatus::BusyWorking);
    settle();
    EXPECT_TRUE(announced(aliceClient, bob).isEmpty());

    // Several triggers in one turn: the session, its connection, its idle flag.
    UserSession* desktop = nullptr;
    const Client bobClient = logIn(bob, ClientType::Windows, &desktop);
    desktop->setIdleState(true);
    settle();
    const QList<PresenceStatus> expectedSoFar = { PresenceStatus::BusyWorking };
    EXPECT_EQ(announced(aliceClient, bob), expectedSoFar);
    EXPECT_EQ(announced(daveClient, bob), expectedSoFar) << "administrators observe everyone";
    EXPECT_TRUE(announced(eveClient, bob).isEmpty()) << "no room shared";

    // The same choice again changes nothing; a new one is announced once.
    presence->setUserDefinedPresenceStatus(bob, PresenceStatus::BusyWorking);
    settle();
    presence->setUserDefinedPresenceStatus(bob, PresenceStatus::Available);
    presence->setUserDefinedPresenceStatus(bob, PresenceStatus::Available);
    settle();
    const QList<PresenceStatus> afterChoices
        = { PresenceStatus::BusyWorking, PresenceStatus::Away };
    EXPECT_EQ(announced(aliceClient, bob), afterChoices);

    // The choice outlives the session: Offline without one, the choice again on return.
    presence->setUserDefinedPresenceStatus(bob, PresenceStatus::Sleeping);
    settle();
    inEventLoop([&] { delete desktop; });
    settle();
    EXPECT_EQ(presence->finalPresenceStatusByUserId(bob), PresenceStatus::Offline);
    const Client again = logIn(bob);
    settle();
    const QList<PresenceStatus> afterReturn = { PresenceStatus::BusyWorking, PresenceStatus::Away,
        PresenceStatus::Sleeping, PresenceStatus::Offline, PresenceStatus::Sleeping };
    EXPECT_EQ(announced(aliceClient, bob), afterReturn);
}

TEST_F(PresenceStatusManagerTest, AQueryBeforeThePendingRefreshDoesNotSwallowTheAnnouncement)
{
    const qint64 bob = addSubject(QStringLiteral("bob"));
    UserSession* session = nullptr;
    const Client bobClient = connectClient();
    inEventLoop([&] {
        session = createSession(bob);
        bind(bobClient, session);
        // As the push check of a new message would ask, in the same turn as the login.
        EXPECT_EQ(presence->finalPresenceStatusByUserId(bob), PresenceStatus::Available);
    });
    settle();
    EXPECT_EQ(announced(aliceClient, bob), QList<PresenceStatus> { PresenceStatus::Available });

    // Once announced, a query answers what the observers were told until the refresh runs.
    session->setIdleState(true);
    EXPECT_EQ(presence->finalPresenceStatusByUserId(bob), PresenceStatus::Available);
    settle();
    EXPECT_EQ(presence->finalPresenceStatusByUserId(bob), PresenceStatus::Away);
    const QList<PresenceStatus> expected = { PresenceStatus::Available, PresenceStatus::Away };
    EXPECT_EQ(announced(aliceClient, bob), expected);
}

TEST_F(PresenceStatusManagerTest, LosingTheLastConnectionOfAMobileSessionMakesItAbsent)
{
    const qint64 bob = addSubject(QStringLiteral("bob"));
    Client bobClient = logIn(bob, ClientType::Android);
    settle();
    ASSERT_EQ(presence->finalPresenceStatusByUserId(bob), PresenceStatus::Available);

    bobClient.client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return bobClient.connection.isNull(); }));
    settle();
    ASSERT_EQ(pool()->userSessionsByUserId(bob).size(), 1) << "the mobile session lives on";
    EXPECT_EQ(presence->finalPresenceStatusByUserId(bob), PresenceStatus::Away);
    const QList<PresenceStatus> expected = { PresenceStatus::Available, PresenceStatus::Away };
    EXPECT_EQ(announced(aliceClient, bob), expected);
}

TEST_F(PresenceStatusManagerTest, AConnectionOfAnUnknownSessionIsLoggedBySizeOnly)
{
    Client stray = connectClient();
    const QByteArray strayId = UserSessionUtil::generateUserSessionId();
    test_support::LogCapture log;
    stray.connection->setClientProtocolVersion(1);
    stray.connection->setUserSessionId(strayId);
    settle();
    EXPECT_EQ(log.criticalCount(QStringLiteral("UserSession not found by userSessionId 32")), 1);
    for (const QString& text : log.texts()) {
        EXPECT_FALSE(text.contains(QString::fromLatin1(strayId.toHex())));
        EXPECT_FALSE(text.contains(QString::fromLatin1(strayId.toBase64())));
    }
}

} // namespace
} // namespace sessions_test
