/*
 * Tests how a PermissionWatcher keeps its decision current: it decides on construction, listens
 * for changes to the data that decision read, decides again when one arrives and emits changed()
 * only if the new Permission differs. The tests build a watcher on the World, change the data and
 * compare the signal count with the decision. The spy is attached after construction, so it counts
 * later signals only.
 */
#include "permissions/src/PermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "permissions/src/CreateTextMessagePermissionWatcher.h"
#include "permissions/src/DeleteRoomPermissionWatcher.h"
#include "permissions/src/UpdateTextMessagePermissionWatcher.h"
#include "permissions/tests/PermissionRulesFixture.h"
#include "test_support/src/LogCapture.h"

#include <QSignalSpy>

using namespace permissions_test;

namespace {

// Counts how often the rule is asked after construction.
class CountingUpdateRule : public UpdateTextMessagePermissionWatcher
{
public:
    using UpdateTextMessagePermissionWatcher::UpdateTextMessagePermissionWatcher;
    // A decision made inside the base constructor runs the base version, because virtual calls do
    // not reach a derived class that is yet to be built. The counter therefore stays at 0 until
    // the first decision after construction.
    Permission determinePermission() const override
    {
        ++calls;
        return UpdateTextMessagePermissionWatcher::determinePermission();
    }
    // Mutable because determinePermission() is const.
    mutable int calls = 0;
};

// Does not override determinePermission(), so its decision is the fallback of the base class.
class UnfinishedRule : public PermissionWatcher
{
public:
    UnfinishedRule(Engine* engine)
        : PermissionWatcher(1, engine, nullptr)
    {
        // Makes the first decision. The test expects exactly one log entry, so the base
        // constructor must not decide as well.
        refresh();
    }
    PermissionWatcher* clone(QObject*) const override { return nullptr; }
};

class PermissionWatcherTest : public ::testing::Test
{
protected:
    World w;
};

TEST_F(PermissionWatcherTest, BaseDecisionLogsAndDenies)
{
    // Has to exist before the rule, whose constructor already writes the message.
    test_support::LogCapture log;
    UnfinishedRule rule(w.engine());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Implement me in subclass")), 1);
    EXPECT_EQ(rule.permission(), Permission::denied());
}

TEST_F(PermissionWatcherTest, SignalsOnlyNewDecisionsOrReasons)
{
    // Denied silently at first: nothing is signalled while it is being made.
    w.setBasicPublic(roomPermissions(PermissionState::Granted, { SendMain }));
    CreateTextMessagePermissionWatcher watcher(w.publicRoom, false, w.alice, w.engine());
    QSignalSpy spy(&watcher, &PermissionWatcher::changed);
    EXPECT_EQ(watcher.permission(), Permission::denied());

    w.setBasicPublic(roomPermissions(PermissionState::Granted));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(watcher.permission().isGranted());

    // Another change that keeps the decision signals nothing.
    w.setBasicPublic(roomPermissions(PermissionState::Granted, { SendNudge }));
    // Even if the rule decides again, SendNudge has no bearing on sending, so the new Permission
    // equals the old one.
    EXPECT_EQ(spy.count(), 1);

    // Leaving the room denies again.
    w.leave(w.alice, w.publicRoom);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(watcher.permission().isDenied());
}

TEST_F(PermissionWatcherTest, ChangeOfReasonAloneIsSignalled)
{
    DeleteRoomPermissionWatcher watcher(w.publicRoom, w.alice, w.engine());
    EXPECT_EQ(watcher.permission().denialReason(), QStringLiteral("Unhandled RoomType:Public"));
    QSignalSpy spy(&watcher, &PermissionWatcher::changed);
    // Keeps the denial and changes its text only, from the room type to the user status.
    w.setUser(w.alice, false, UserStatus::Suspended);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(
        watcher.permission(), Permission::denied(QStringLiteral("UserStatus must be active.")));
    w.setUser(w.alice, false, UserStatus::Active);
    w.setMembership(w.alice, w.publicRoom, true);
    // Two more signals: activation brings the first reason back (2), then the moderator flag turns
    // the denial into a grant (3).
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(watcher.permission().isGranted());
}

TEST_F(PermissionWatcherTest, SetRequesterDecidesAgainAtOnce)
{
    // The message is not bob's, so the first decision is a denial and the switch to alice must
    // flip it.
    UpdateTextMessagePermissionWatcher watcher(w.aliceMessage, w.bob, w.engine());
    QSignalSpy spy(&watcher, &PermissionWatcher::changed);
    watcher.setRequesterUserId(w.alice);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(watcher.permission().isGranted());
    // The clone must take over alice, the current requester, and not bob from the constructor
    // call. It has no parent, so the unique_ptr is its sole owner.
    const std::unique_ptr<PermissionWatcher> clone(watcher.clone(nullptr));
    EXPECT_EQ(clone->requesterUserId(), w.alice);
    EXPECT_TRUE(clone->permission().isGranted());
}

TEST_F(PermissionWatcherTest, CloneKeepsWhetherANewTypeWasGiven)
{
    // The message is Regular already, so asking for Regular is denied. A clone that lost the type
    // would be granted as a plain edit by the author.
    const UpdateTextMessagePermissionWatcher watcher(
        w.aliceMessage, TextMessageType::Regular, w.alice, w.engine());
    // The engine becomes the parent, yet the unique_ptr destroys the clone first, at the end of
    // the test. A QObject leaves its parent when it is destroyed, so it is not deleted twice.
    const std::unique_ptr<PermissionWatcher> clone(watcher.clone(w.engine()));
    EXPECT_EQ(clone->parent(), w.engine());
    EXPECT_EQ(clone->permission(),
        Permission::denied(
            QStringLiteral("Text message is already has the same text message type")));
}

TEST_F(PermissionWatcherTest, EventsOfOtherRoomsUsersAndMessagesAreIgnoredCheaply)
{
    CountingUpdateRule watcher(w.aliceMessage, w.alice, w.engine());
    const qint64 otherRoomMessage = w.addTextMessage(w.alice, w.selfServiceRoom);
    // The requester herself is touched here, but through her membership of another room.
    w.setMembership(w.alice, w.selfServiceRoom, false);
    w.setUser(w.carol, false, UserStatus::Suspended);
    w.addTextMessage(w.bob, w.publicRoom);
    w.addAttachment(otherRoomMessage);
    EXPECT_EQ(watcher.calls, 0);

    // What the decision read is watched: the author, the message, its room's memberships.
    w.setMembership(w.bob, w.publicRoom, false);
    // The update concerns bob, not the requester: the watch covers the memberships of the
    // message's room, whoever they belong to.
    EXPECT_EQ(watcher.calls, 1);
    w.setUser(w.alice, false, UserStatus::Suspended);
    EXPECT_EQ(watcher.calls, 2);
    EXPECT_TRUE(watcher.permission().isDenied());
    w.engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(
        roomPermissions(PermissionState::Granted, { SendNudge }));
    // The decision is a denial already because of the suspension, yet a change of the basic
    // permissions still asks the rule again.
    EXPECT_EQ(watcher.calls, 3);
    w.engine()->textMessageEngine()->deleteTextMessageByTextMessageId(w.aliceMessage);
    // One deletion may raise several events that the watcher listens to, so only a lower bound is
    // fixed.
    EXPECT_GE(watcher.calls, 4);
    EXPECT_EQ(watcher.permission(),
        Permission::denied(EngineError::msgTextMessageNotFoundByTextMessageId(w.aliceMessage)));
}

TEST_F(PermissionWatcherTest, ConsultedRulesDependenciesAreWatchedToo)
{
    // The comment rule reads the parent through the room-content rule.
    CreateTextMessagePermissionWatcher watcher(
        w.publicRoom, TextMessageType::Regular, w.bobMessage, w.alice, w.engine());
    QSignalSpy spy(&watcher, &PermissionWatcher::changed);
    EXPECT_TRUE(watcher.permission().isGranted());
    w.engine()->textMessageEngine()->deleteTextMessageByTextMessageId(w.bobMessage);
    // Exactly one signal, since a further decision after the deletion would give the same reason
    // and so an equal Permission.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(watcher.permission(),
        Permission::denied(EngineError::msgTextMessageNotFoundByTextMessageId(w.bobMessage)));
}

} // namespace
