#include "server/src/RemoteControlAccessKeeper.h"

#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteControlEnabledEvent.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QList>

#include <tuple>

namespace sessions_test {
namespace {

using client_server_protocol::RemoteControlEnabledEvent;
// Allower, room, allowed users.
using Grant = std::tuple<qint64, qint64, QList<qint64>>;

// Paula shares her screen; Ulla, Uwe and Udo each have one connected session.
class RemoteControlAccessKeeperTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        paula = addUser(QStringLiteral("paula"));
        ulla = addUser(QStringLiteral("ulla"));
        uwe = addUser(QStringLiteral("uwe"));
        udo = addUser(QStringLiteral("udo"));
        publisher = createSession(paula);
        paulaClient = connectClientFor(publisher);
        ullaClient = connectClientFor(createSession(ulla));
        uweClient = connectClientFor(createSession(uwe));
        udoClient = connectClientFor(createSession(udo));
        keeper = publisher->remoteControlAccessKeeper();
        ASSERT_NE(keeper, nullptr);
    }

    /// The events that reached the client so far, oldest first.
    static QList<Grant> received(const Client& client)
    {
        countOfTypeUpToMarker(client, NetworkMessageType::RemoteControlEnabledEvent);
        QList<Grant> result;
        for (const auto& message : client.client->messages()) {
            if (const auto* event = dynamic_cast<const RemoteControlEnabledEvent*>(message.get()))
                result.append(
                    { event->allowerUserId(), event->roomId(), event->enabledUserIds().list() });
        }
        return result;
    }

    qint64 paula = 0, ulla = 0, uwe = 0, udo = 0;
    UserSession* publisher = nullptr;
    RemoteControlAccessKeeper* keeper = nullptr;
    Client paulaClient, ullaClient, uweClient, udoClient;
};

TEST_F(RemoteControlAccessKeeperTest, GrantsChangesAndWithdrawalsReachTheAffectedUsers)
{
    keeper->setRemoteControlEnabled(10, { ulla, uwe });
    keeper->setRemoteControlEnabled(10, { ulla, uwe });
    keeper->setRemoteControlEnabled(10, { uwe, udo });
    keeper->setRemoteControlEnabled(30, {});

    const QList<qint64> first = { ulla, uwe };
    const QList<qint64> second = { uwe, udo };
    EXPECT_EQ(received(ullaClient), QList<Grant>({ { paula, 10, first }, { paula, 10, {} } }));
    EXPECT_EQ(received(uweClient), QList<Grant>({ { paula, 10, first }, { paula, 10, second } }));
    EXPECT_EQ(received(udoClient), QList<Grant>({ { paula, 10, second } }));
    EXPECT_TRUE(received(paulaClient).isEmpty()) << "the publisher did not list herself";

    struct Case
    {
        qint64 userId;
        qint64 roomId;
        bool expected;
    };
    const QList<Case> cases = {
        { uwe, 10, true },
        { udo, 10, true },
        { ulla, 10, false },
        { paula, 10, false },
        { uwe, 30, false },
        { uwe, 11, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keeper->isRemoteControlEnabledForUserInRoom(c.userId, c.roomId), c.expected)
            << "user " << c.userId << " room " << c.roomId;
    }

    keeper->setRemoteControlEnabled(10, {});
    EXPECT_FALSE(keeper->isRemoteControlEnabledForUserInRoom(uwe, 10)) << "the room is forgotten";
    EXPECT_EQ(received(uweClient).size(), 3);
    EXPECT_EQ(received(uweClient).last(), Grant(paula, 10, {}));
    EXPECT_EQ(received(udoClient).last(), Grant(paula, 10, {}));
    EXPECT_EQ(received(ullaClient).size(), 2) << "Ulla was told already";
}

TEST_F(RemoteControlAccessKeeperTest, EndingAShareOrTheSessionWithdrawsRoomByRoom)
{
    keeper->setRemoteControlEnabled(30, { udo });
    keeper->setRemoteControlEnabled(10, { uwe });
    keeper->setRemoteControlEnabled(20, { uwe, udo });

    keeper->disableRemoteControlForRoom(10);
    keeper->disableRemoteControlForRoom(11);
    EXPECT_FALSE(keeper->isRemoteControlEnabledForUserInRoom(uwe, 10));
    EXPECT_TRUE(keeper->isRemoteControlEnabledForUserInRoom(uwe, 20)) << "other rooms stay";

    inEventLoop([&] { delete publisher; });
    const QList<qint64> both = { uwe, udo };
    EXPECT_EQ(received(uweClient),
        QList<Grant>(
            { { paula, 10, { uwe } }, { paula, 20, both }, { paula, 10, {} }, { paula, 20, {} } }));
    EXPECT_EQ(received(udoClient),
        QList<Grant>(
            { { paula, 30, { udo } }, { paula, 20, both }, { paula, 20, {} }, { paula, 30, {} } }))
        << "ascending room ids, each with the publisher's id";
}

TEST_F(RemoteControlAccessKeeperTest, ANewSessionOfAnAllowedUserLearnsTheAllowances)
{
    keeper->setRemoteControlEnabled(20, { uwe, udo });
    keeper->setRemoteControlEnabled(10, { uwe });
    const int alreadyTold = int(received(uweClient).size());
    ASSERT_EQ(alreadyTold, 2);

    // As a login does: the session is made and its connection bound in one turn.
    const Client laptop = connectClient();
    inEventLoop([&] { bind(laptop, createSession(uwe)); });
    const QList<qint64> both = { uwe, udo };
    const QList<Grant> replay = { { paula, 10, { uwe } }, { paula, 20, both } };
    ASSERT_TRUE(test_support::waitUntil([&] { return received(laptop).size() == 2; }));
    EXPECT_EQ(received(laptop), replay);
    EXPECT_EQ(received(uweClient).mid(alreadyTold), replay) << "his other sessions hear it again";
    EXPECT_EQ(received(udoClient).size(), 1) << "only the new session's user";

    // A user with no allowance hears nothing of anyone's new session.
    const Client ullaLaptop = connectClient();
    inEventLoop([&] { bind(ullaLaptop, createSession(ulla)); });
    inEventLoop([] {});
    EXPECT_TRUE(received(ullaLaptop).isEmpty());
}

} // namespace
} // namespace sessions_test
