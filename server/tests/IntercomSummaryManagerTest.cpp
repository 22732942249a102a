/*
 * Checks how the intercom summaries of a user's sessions are merged into one and announced to
 * others. The tests set summaries directly on Bob's two session objects, then ask the manager for
 * the union or compare the list of summaries that arrived at a client. They cover the union
 * itself, the announcement of each change and the end of a session. The managers have to exist
 * before a summary is set, so the fixture sees to them first.
 */
#include "server/src/IntercomSummaryManager.h"

#include "client_server_protocol/src/user_intercom/UserIntercomSummaryChangedEvent.h"
#include "server/src/PresenceStatusManager.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tests/SessionsServerFixture.h"

#include <QList>

namespace sessions_test {
namespace {

using client_server_protocol::UserIntercomSummaryChangedEvent;

// Bob's sessions change their intercom rooms; Alice shares a room with him and hears of it,
// Carol shares none and must not.
class IntercomSummaryManagerTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The server object makes the managers once it is wired for them; until then the test
        // adds them in the server's order.
        if (!server()->presenceStatusManager())
            new PresenceStatusManager(server());
        intercom = server()->intercomSummaryManager();
        if (!intercom)
            intercom = new IntercomSummaryManager(server());
        alice = addUser(QStringLiteral("alice"));
        bob = addUser(QStringLiteral("bob"));
        carol = addUser(QStringLiteral("carol"));
        addPublicRoom({ alice, bob });
        // Carol shares a room with Alice, so her silence later comes from having no room in common
        // with Bob and not from being in no room at all.
        addPublicRoom({ alice, carol });
        aliceClient = connectClientFor(createSession(alice));
        carolClient = connectClientFor(createSession(carol));
        bob1 = createSession(bob);
        bob2 = createSession(bob);
    }

    UserIntercomSummary summary(const FlatSet<qint64>& receiveAudio,
        const FlatSet<qint64>& streamAudio = {}, const FlatSet<qint64>& receiveCamera = {},
        const FlatSet<qint64>& streamCamera = {}) const
    {
        // The user id is Bob's in each summary built here, and sets that are left out are empty.
        return UserIntercomSummary(bob, receiveAudio, streamAudio, receiveCamera, streamCamera);
    }

    /// The summaries of Bob announced on that client so far, oldest first.
    QList<UserIntercomSummary> announced(const Client& client) const
    {
        // The count itself is dropped. The call is made for its side effect, so that the messages
        // sent so far have arrived before the list is walked.
        countOfTypeUpToMarker(client, NetworkMessageType::UserIntercomSummaryChangedEvent);
        QList<UserIntercomSummary> result;
        for (const auto& message : client.client->messages()) {
            const auto* event = dynamic_cast<const UserIntercomSummaryChangedEvent*>(message.get());
            if (event && event->userIntercomSummary().userId() == bob)
                result.append(event->userIntercomSummary());
        }
        return result;
    }

    IntercomSummaryManager* intercom = nullptr;
    qint64 alice = 0, bob = 0, carol = 0;
    Client aliceClient, carolClient;
    UserSession* bob1 = nullptr;
    UserSession* bob2 = nullptr;
};

TEST_F(IntercomSummaryManagerTest, TheUserSummaryIsTheUnionOfHisSessions)
{
    const UserIntercomSummary none = intercom->userIntercomSummaryByUserId(carol + 100);
    EXPECT_FALSE(none.isNull()) << "a user without sessions gets empty sets, not null";
    EXPECT_EQ(none, UserIntercomSummary(carol + 100, {}, {}, {}, {}));

    bob1->setUserIntercomSummary(summary({ 1, 2 }, { 4 }, { 6 }, {}));
    bob2->setUserIntercomSummary(summary({ 2, 3 }, {}, { 6, 8 }, { 9 }));
    // Each of the four sets is merged on its own: {1, 2} and {2, 3} give {1, 2, 3}, {4} and
    // nothing give {4}, {6} and {6, 8} give {6, 8}, nothing and {9} give {9}.
    EXPECT_EQ(
        intercom->userIntercomSummaryByUserId(bob), summary({ 1, 2, 3 }, { 4 }, { 6, 8 }, { 9 }));
}

TEST_F(IntercomSummaryManagerTest, EveryChangeOfASessionIsAnnouncedToRoomMates)
{
    bob1->setUserIntercomSummary(summary({}, { 5 }));
    bob2->setUserIntercomSummary(summary({ 1 }, { 5 }));
    // The merged streaming rooms stay {5}: announced all the same.
    bob1->setUserIntercomSummary(summary({}, {}));
    // Not a change of the session: nothing.
    bob1->setUserIntercomSummary(summary({}, {}));

    // Four calls, three announcements. After the third call Bob's second session still streams to
    // 5, so the union equals the one before and the last two entries are the same. The fourth call
    // changes nothing in the session and adds no entry.
    const QList<UserIntercomSummary> expected
        = { summary({}, { 5 }), summary({ 1 }, { 5 }), summary({ 1 }, { 5 }) };
    EXPECT_EQ(announced(aliceClient), expected);
    EXPECT_TRUE(announced(carolClient).isEmpty()) << "no room shared with Bob";
}

TEST_F(IntercomSummaryManagerTest, ADyingSessionEndsItsParticipation)
{
    bob1->setUserIntercomSummary(summary({ 1 }, { 5 }));
    bob2->setUserIntercomSummary(summary({ 2 }));
    // Later sizes are compared with this one, so the announcements of the two calls above do not
    // matter.
    const int before = int(announced(aliceClient).size());

    inEventLoop([&] { delete bob2; });
    // The end of one session must not touch the summary that the other one holds.
    EXPECT_EQ(bob1->userIntercomSummary(), summary({ 1 }, { 5 }));
    QList<UserIntercomSummary> seen = announced(aliceClient);
    // Exactly one more announcement: the union was {1, 2} for received audio and shrinks to {1}
    // with the end of the second session.
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.last(), summary({ 1 }, { 5 })) << "the rooms of the remaining session";

    bob1->setUserIntercomSummary(summary({}));
    // Emptying the summary is a change and may be announced, so the base line is taken after it.
    // The deletion that follows then has no rooms left to give up.
    const int beforeEmpty = int(announced(aliceClient).size());
    inEventLoop([&] { delete bob1; });
    EXPECT_EQ(announced(aliceClient).size(), beforeEmpty) << "an empty summary ends silently";
}

} // namespace
} // namespace sessions_test
