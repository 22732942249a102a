/*
 * Builds a small populated server and checks permission watchers against it, one table row per
 * test. RuleTable::check makes a new World, so changes made by one row cannot reach another, and
 * passes it to the row's make function, which may alter users, memberships or rooms before it
 * returns a watcher. The row's expected function then runs on that same World, so a denial text
 * can depend on the altered state. The World setters write through the engines, and the free
 * functions build uniform permission sets and expected decisions for the rows.
 */
#pragma once

// One small server, made through the real engine stack, on which the permission rules are
// decided: an active and a suspended administrator, a moderator, members and an outsider, a
// public room, a self-service public room and a private room, with messages and attachments.

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "permissions/src/Permission.h"
#include "permissions/src/PermissionWatcher.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/Printers.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace permissions_test {

// The fields of RoomPermissions in its constructor order.
enum RoomRight {
    // Must stay at 0 with no gaps after it, because roomPermissions uses these values as list
    // indexes.
    SendMain,
    SendDiscussion,
    EditOwnMain,
    EditOwnDiscussion,
    AttachOwnMain,
    AttachOwnDiscussion,
    SendFilesMain,
    SendFilesDiscussion,
    ReactMain,
    ReactDiscussion,
    UnrelatedIssues,
    RecordMeetings,
    UseIntercom,
    IntercomListen,
    IntercomTalk,
    IntercomWatchVideo,
    IntercomStreamVideo,
    ShareScreen,
    SendNudge,
    SeeWhoReadMain,
    SeeWhoReadDiscussion,
    SeeRoomSidebar,
    CreateIssues,
    CreateMeetings,
    SeePresence,
    // Must stay last: its value, 25, is the length of the list in roomPermissions. A right added
    // above it also needs one more argument in the constructor call there.
    RoomRightCount
};

/// Every right in `state`, except the listed ones in `exceptState`.
inline RoomPermissions roomPermissions(PermissionState state,
    std::initializer_list<RoomRight> exceptions = {},
    PermissionState exceptState = PermissionState::Denied)
{
    QList<PermissionState> s(RoomRightCount, state);
    // With state Granted and exceptions { SendNudge }, s[18] becomes Denied and the other 24
    // entries stay Granted. Listing a right twice changes nothing, but RoomRightCount is not a
    // valid entry, since s[25] is past the end.
    for (RoomRight right : exceptions)
        s[right] = exceptState;
    return RoomPermissions(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11],
        s[12], s[13], s[14], s[15], s[16], s[17], s[18], s[19], s[20], s[21], s[22], s[23], s[24]);
}

// Gives all seven global rights the same state; unlike roomPermissions it takes no exceptions.
inline GlobalPermissions globalPermissions(PermissionState state)
{
    return GlobalPermissions(state, state, state, state, state, state, state);
}

// The ids below are filled in by the constructor, and the order there matters: users come before
// the rooms that list them, rooms before messages, and messages before attachments.
struct World
{
    engine_test::EngineTestStack stack;
    qint64 admin = 0;
    qint64 suspendedAdmin = 0;
    qint64 moderator = 0;
    qint64 secondModerator = 0;
    qint64 alice = 0;
    qint64 bob = 0;
    qint64 carol = 0;
    qint64 outsider = 0;
    qint64 publicRoom = 0;
    qint64 selfServiceRoom = 0;
    qint64 privateRoom = 0;
    qint64 aliceMessage = 0;
    qint64 aliceComment = 0;
    qint64 bobMessage = 0;
    qint64 bobIssue = 0;
    qint64 aliceAttachment = 0;
    qint64 bobAttachment = 0;
    qint64 privateAttachment = 0;
    // Nothing here creates an entity under this id, and it stays free as long as the ids handed
    // out by the engine do not reach it.
    static constexpr qint64 kMissing = 999999;

    Engine* engine() const { return stack.engine(); }

    World()
    {
        ServerPropertyEngine* properties = engine()->serverPropertyEngine();
        // The server-wide defaults start fully granted, so a case that needs a missing right has
        // to take it away itself, for example with setUser, setMembership or setBasicPublic.
        properties->setBasicGlobalPermissions(globalPermissions(PermissionState::Granted));
        properties->setBasicPublicRoomPermissions(roomPermissions(PermissionState::Granted));
        properties->setBasicPrivateRoomPermissions(roomPermissions(PermissionState::Granted));
        admin = addUser(QStringLiteral("admin"), true);
        suspendedAdmin = addUser(QStringLiteral("suspended"), true, UserStatus::Suspended);
        moderator = addUser(QStringLiteral("moderator"));
        secondModerator = addUser(QStringLiteral("moderator2"));
        alice = addUser(QStringLiteral("alice"));
        bob = addUser(QStringLiteral("bob"));
        carol = addUser(QStringLiteral("carol"));
        outsider = addUser(QStringLiteral("outsider"));
        RoomProperties closed;
        closed.setCanUserSelfAddToThisRoom(false);
        closed.setCanUserSelfRemoveFromThisRoom(false);
        // The second moderator and the outsider are left out, and there is a single moderator, in
        // contrast to the two in the self-service room.
        publicRoom = addRoom(RoomType::Public,
            { admin, suspendedAdmin, moderator, alice, bob, carol }, { moderator }, closed);
        RoomProperties selfService;
        selfService.setCanUserSelfAddToThisRoom(true);
        selfService.setCanUserSelfRemoveFromThisRoom(true);
        selfServiceRoom = addRoom(RoomType::Public, { moderator, secondModerator, alice },
            { moderator, secondModerator }, selfService);
        engine()->roomEngine()->createPrivateRoom(alice, bob);
        // The private room's id is chosen inside the engine, so it is looked up by its pair of
        // users after creation.
        privateRoom = engine()->roomEngine()->findPrivateRoomByUserIds(alice, bob).roomId();
        aliceMessage = addTextMessage(alice, publicRoom);
        aliceComment = addTextMessage(alice, publicRoom, aliceMessage);
        bobMessage = addTextMessage(bob, publicRoom);
        TextMessageProperties issueProperties;
        // The assignee, carol, differs from the author, bob, so the two roles can be told apart in
        // a case.
        issueProperties.setIssueAssignees(FlatSet<qint64>({ carol }));
        bobIssue = addTextMessage(bob, publicRoom, 0, TextMessageType::Issue, issueProperties);
        aliceAttachment = addAttachment(aliceMessage);
        bobAttachment = addAttachment(bobMessage);
        // The id of this private message is not kept; cases reach it through the attachment.
        privateAttachment = addAttachment(addTextMessage(alice, privateRoom));
    }

    qint64 addUser(
        const QString& userName, bool isAdmin = false, UserStatus status = UserStatus::Active)
    {
        const qint64 userId = engine()->userEngine()->nextUserId();
        engine()->userEngine()->createUser(
            User(userId, userName, QString(), status, isAdmin, UserProperties(), 1, 2));
        return userId;
    }

    qint64 addRoom(RoomType type, const QList<qint64>& members, const QList<qint64>& moderators,
        const RoomProperties& properties)
    {
        const qint64 roomId = engine()->roomEngine()->nextRoomId();
        QList<UserToRoomRelation> relations;
        // Membership is driven by this list alone: an id present in moderators but absent from
        // members gets no relation and is silently ignored.
        for (const qint64 userId : members) {
            UserToRoomRelationProperties relationProperties;
            relationProperties.setIsModerator(moderators.contains(userId));
            relations.append(UserToRoomRelation(userId, roomId, relationProperties));
        }
        engine()->roomEngine()->createRoom(
            Room(roomId, type, QStringLiteral("room %1").arg(roomId), properties, 10, 20),
            UserToRoomRelationSet(relations));
        return roomId;
    }

    // A parent id of 0 is used for messages that stand on their own; aliceComment passes the id of
    // aliceMessage instead.
    qint64 addTextMessage(qint64 userId, qint64 roomId, qint64 parentTextMessageId = 0,
        TextMessageType type = TextMessageType::Regular,
        const TextMessageProperties& properties = TextMessageProperties())
    {
        TextMessageEngine* textMessages = engine()->textMessageEngine();
        const qint64 textMessageId = textMessages->nextTextMessageId();
        textMessages->createTextMessage(
            TextMessage(textMessageId, userId, roomId, parentTextMessageId, type,
                TextMarkupType::TextPlain, QStringLiteral("text"), properties, 100, 100));
        return textMessageId;
    }

    qint64 addAttachment(qint64 textMessageId)
    {
        // The id is read from the returned attachment, whereas users, rooms and messages ask for
        // their next id before creation.
        return engine()
            ->attachmentEngine()
            ->createAttachment(textMessageId, QStringLiteral("file.bin"), 100)
            .attachmentId();
    }

    User user(qint64 userId) const { return engine()->userEngine()->findUserByUserId(userId); }

    // Name, password hash, creation time and the remaining properties are carried over, but
    // personal permissions are always overwritten. Leaving out the last argument therefore resets
    // earlier personal rights to Inherited.
    void setUser(qint64 userId, bool isAdmin, UserStatus status,
        const GlobalPermissions& personal = globalPermissions(PermissionState::Inherited))
    {
        const User old = user(userId);
        UserProperties properties = old.properties();
        properties.setPersonalGlobalPermissions(personal);
        // The modification time moves forward by one on each call, from 2 to 3 on the first.
        engine()->userEngine()->updateUser(User(userId, old.userName(), old.passwordHash(), status,
            isAdmin, properties, old.createdUtcMillis(), old.lastModifiedUtcMillis() + 1));
    }

    // Starts from default relation properties instead of the stored ones, so anything not set here
    // is lost. It updates an existing relation; for a user outside the room, call join first.
    void setMembership(qint64 userId, qint64 roomId, bool isModerator,
        const RoomPermissions& personal = roomPermissions(PermissionState::Inherited))
    {
        UserToRoomRelationProperties properties;
        properties.setIsModerator(isModerator);
        properties.setPersonalRoomPermissions(personal);
        engine()->userToRoomRelationEngine()->updateUserToRoomRelation(
            UserToRoomRelation(userId, roomId, properties));
    }

    // Adds the user with default relation properties; follow with setMembership to make them a
    // moderator or give personal rights.
    void join(qint64 userId, qint64 roomId)
    {
        engine()->userToRoomRelationEngine()->createUserToRoomRelation(
            UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
    }

    void leave(qint64 userId, qint64 roomId)
    {
        engine()->userToRoomRelationEngine()->deleteUserToRoomRelationByUserIdAndRoomId(
            userId, roomId);
    }

    // Replaces the room's properties as a whole, so a case must set both self-add and self-remove
    // flags if it relies on them. Type, name and creation time are kept.
    void setRoom(qint64 roomId, const RoomProperties& properties)
    {
        const Room old = engine()->roomEngine()->findRoomByRoomId(roomId);
        engine()->roomEngine()->updateRoom(Room(roomId, old.roomType(), old.roomName(), properties,
            old.createdUtcMillis(), old.lastModifiedUtcMillis() + 1));
    }

    // This is a server-wide setting, not tied to one room, so it concerns both public rooms of
    // this world.
    void setBasicPublic(const RoomPermissions& permissions)
    {
        engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(permissions);
    }
};

/// One row of a rule table: builds the situation on the world, makes the watcher and says
/// which decision it must hold.
struct RuleCase
{
    // Becomes part of the GoogleTest test name, so it must be unique within its table and hold
    // just letters, digits or underscores.
    const char* name;
    // The ids do not exist while the table is being built, so a row stores functions that receive
    // the World later. This one may change it; expected gets it as const.
    std::function<std::unique_ptr<PermissionWatcher>(World&)> make;
    std::function<Permission(const World&)> expected;
};

inline std::function<Permission(const World&)> grants()
{
    return [](const World&) { return Permission::granted(); };
}

inline std::function<Permission(const World&)> deniesSilently()
{
    return [](const World&) { return Permission::denied(); };
}

// The lambda keeps the pointer, not a copy of the text, so pass a string literal or something that
// outlives the table.
inline std::function<Permission(const World&)> denies(const char* reason)
{
    return [reason](const World&) { return Permission::denied(QString::fromUtf8(reason)); };
}

// For reasons that contain data from the world, such as a user's name; the text is built when the
// expectation is evaluated, after make has run.
inline std::function<Permission(const World&)> denies(std::function<QString(const World&)> reason)
{
    return [reason](const World& w) { return Permission::denied(reason(w)); };
}

class RuleTable : public ::testing::TestWithParam<RuleCase>
{
protected:
    void check()
    {
        // Declared first so that it is destroyed last: the watcher and its clone are gone before
        // the engines they were built on.
        World world;
        const std::unique_ptr<PermissionWatcher> watcher = GetParam().make(world);
        // Must follow make, because the expected reason may read state that make has just changed.
        const Permission expected = GetParam().expected(world);
        EXPECT_EQ(watcher->permission().toString(), expected.toString());
        // A clone decides the same at once.
        const std::unique_ptr<PermissionWatcher> clone(watcher->clone(nullptr));
        EXPECT_EQ(clone->permission().toString(), expected.toString());
        // Asks for a direct determination as well as the held decision checked above, and compares
        // Permission objects instead of their text.
        EXPECT_EQ(watcher->determinePermission(), expected);
    }
};

inline std::string ruleCaseName(const ::testing::TestParamInfo<RuleCase>& info)
{
    return info.param.name;
}

// Rule has to be named by the caller, as in make<Rule>(args), and must derive from
// PermissionWatcher for the returned pointer to convert.
template <typename Rule, typename... Args> std::unique_ptr<PermissionWatcher> make(Args&&... args)
{
    return std::make_unique<Rule>(std::forward<Args>(args)...);
}

} // namespace permissions_test
