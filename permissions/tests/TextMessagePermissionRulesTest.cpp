/*
 * Checks the rules for creating, editing and deleting text messages and for setting issue
 * properties. As in the room table, a row adjusts permissions or memberships first and then builds
 * the rule, which decides at once on what it finds. Many rows differ from a neighbour in the
 * requester or in one denied right, and together they show which check wins. The expected reason
 * depends on which check fails first, so reordering the checks of a rule can break rows even where
 * the decision stays a denial.
 */
#include "engine/src/EngineError.h"
#include "permissions/src/CreateIssuesPermissionWatcher.h"
#include "permissions/src/CreateMeetingsPermissionWatcher.h"
#include "permissions/src/CreateTextMessagePermissionWatcher.h"
#include "permissions/src/DeleteTextMessagePermissionWatcher.h"
#include "permissions/src/SetIssuePropertyPermissionWatcher.h"
#include "permissions/src/UpdateTextMessagePermissionWatcher.h"
#include "permissions/tests/PermissionRulesFixture.h"

using namespace permissions_test;

namespace {

// Shared by the edit and the delete rows, so both rules have to give the same text.
const char kNotOwner[] = "Requester is not the owner of this text message";

const RuleCase kTextMessageCases[] = {
    { "CreateIssuesGranted",
        [](World& w) {
            return make<CreateIssuesPermissionWatcher>(w.publicRoom, w.alice, w.engine());
        },
        grants() },
    { "CreateIssuesWithoutSendingInMainThread",
        [](World& w) {
            // canCreateIssues itself stays Granted; sending decides.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { SendMain }));
            // The second argument is false for the main thread and true for a discussion.
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, false, TextMessageType::Issue, w.alice, w.engine());
        },
        deniesSilently() },
    { "CreateMeetingInDiscussion",
        [](World& w) {
            // Even the admin is refused: the discussion flag rules out meetings before rights
            // count.
            return make<CreateMeetingsPermissionWatcher>(w.publicRoom, true, w.admin, w.engine());
        },
        denies("Creating meetings in discussion is forbidden") },
    { "CreateMeetingsWithoutRight",
        [](World& w) {
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { CreateMeetings }));
            return make<CreateMeetingsPermissionWatcher>(w.publicRoom, false, w.alice, w.engine());
        },
        deniesSilently() },
    { "CreateMeetingMessageInDiscussion",
        [](World& w) {
            // For the type Meeting, the general message rule has to give the same reason as the
            // meetings rule.
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, true, TextMessageType::Meeting, w.alice, w.engine());
        },
        denies("Creating meetings in discussion is forbidden") },
    { "CreateRegularMessage",
        [](World& w) {
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, false, w.alice, w.engine());
        },
        grants() },
    { "CreateCommentWithoutDiscussionRight",
        [](World& w) {
            // Sending in the main thread stays granted, so the denial shows that the discussion
            // flag selects the discussion right.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { SendDiscussion }));
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, true, w.alice, w.engine());
        },
        deniesSilently() },
    { "CreateMessageAsOutsider",
        [](World& w) {
            // In this form the rule denies an outsider without a reason.
            // CreateCommentInRoomNotReadable uses the form with a parent message and does get one.
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, false, w.outsider, w.engine());
        },
        deniesSilently() },
    { "CreateCommentUnderTopLevelMessage",
        [](World& w) {
            // This form takes the id of the parent message instead of the discussion flag, and the
            // result is a comment in that parent's discussion.
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, TextMessageType::Regular, w.bobMessage, w.alice, w.engine());
        },
        grants() },
    { "CreateCommentUnderMissingParent",
        [](World& w) {
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, TextMessageType::Regular, World::kMissing, w.alice, w.engine());
        },
        denies([](const World&) {
            return EngineError::msgTextMessageNotFoundByTextMessageId(World::kMissing);
        }) },
    { "CreateCommentUnderParentOfAnotherRoom",
        [](World& w) {
            // The requester is a member of both rooms, so access is no obstacle. The parent lies
            // in publicRoom while the comment is meant for selfServiceRoom.
            return make<CreateTextMessagePermissionWatcher>(
                w.selfServiceRoom, TextMessageType::Regular, w.bobMessage, w.alice, w.engine());
        },
        denies("Parent text message belongs to another room") },
    { "CreateCommentUnderComment",
        [](World& w) {
            // Discussions are one level deep: aliceComment is itself a comment and so cannot be a
            // parent.
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, TextMessageType::Regular, w.aliceComment, w.bob, w.engine());
        },
        denies([](const World& w) {
            return EngineError::msgTopLevelTextMessageExpectedByTextMessageId(w.aliceComment);
        }) },
    { "CreateCommentInRoomNotReadable",
        [](World& w) {
            // The parent exists and is a top-level message, so what fails is the check that the
            // requester may read the room, and its reason is passed on.
            return make<CreateTextMessagePermissionWatcher>(
                w.publicRoom, TextMessageType::Regular, w.bobMessage, w.outsider, w.engine());
        },
        denies([](const World& w) {
            return EngineError::msgUserToRoomRelationNotFound(w.outsider, w.publicRoom);
        }) },
    { "UpdateMissingMessage",
        [](World& w) {
            // The lookup of the message comes before the admin grant, which has nothing to apply
            // to here.
            return make<UpdateTextMessagePermissionWatcher>(World::kMissing, w.admin, w.engine());
        },
        denies([](const World&) {
            return EngineError::msgTextMessageNotFoundByTextMessageId(World::kMissing);
        }) },
    { "UpdateToSameTypeEvenAdmin",
        [](World& w) {
            // The check for an unchanged type also comes before the admin grant that UpdateByAdmin
            // shows for the same message.
            return make<UpdateTextMessagePermissionWatcher>(
                w.aliceMessage, TextMessageType::Regular, w.admin, w.engine());
        },
        denies("Text message is already has the same text message type") },
    { "UpdateToIssueWithoutRightEvenModerator",
        [](World& w) {
            // The moderator may edit the message, but turning it into an issue needs CreateIssues
            // as well. Moderators get the basic permissions, so the denial set here reaches him.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { CreateIssues }));
            return make<UpdateTextMessagePermissionWatcher>(
                w.aliceMessage, TextMessageType::Issue, w.moderator, w.engine());
        },
        deniesSilently() },
    { "UpdateCommentToMeeting",
        [](World& w) {
            // As the author, alice may edit the comment. It is its place in a discussion that
            // rules out a meeting.
            return make<UpdateTextMessagePermissionWatcher>(
                w.aliceComment, TextMessageType::Meeting, w.alice, w.engine());
        },
        denies("Creating meetings in discussion is forbidden") },
    { "UpdateToIssueByAuthor",
        [](World& w) {
            return make<UpdateTextMessagePermissionWatcher>(
                w.aliceMessage, TextMessageType::Issue, w.alice, w.engine());
        },
        grants() },
    { "UpdateByAdmin",
        [](World& w) {
            // Without a new type the type checks do not apply, and the admin need not be the
            // author. The same holds for the moderator in the next row.
            return make<UpdateTextMessagePermissionWatcher>(w.aliceMessage, w.admin, w.engine());
        },
        grants() },
    { "UpdateByModerator",
        [](World& w) {
            return make<UpdateTextMessagePermissionWatcher>(
                w.aliceMessage, w.moderator, w.engine());
        },
        grants() },
    { "UpdateByOtherMember",
        [](World& w) {
            return make<UpdateTextMessagePermissionWatcher>(w.aliceMessage, w.bob, w.engine());
        },
        denies(kNotOwner) },
    { "UpdateCommentWithoutDiscussionEditRight",
        [](World& w) {
            // Comments have an edit right of their own, so the main-thread right, which stays
            // granted, does not help the author.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { EditOwnDiscussion }));
            return make<UpdateTextMessagePermissionWatcher>(w.aliceComment, w.alice, w.engine());
        },
        deniesSilently() },
    { "UpdateByAuthorWhoLeft",
        [](World& w) {
            // She is still the author, so the reason is not kNotOwner. The denial has no text
            // because it comes from the edit right, which she lost with her membership.
            w.leave(w.alice, w.publicRoom);
            return make<UpdateTextMessagePermissionWatcher>(w.aliceMessage, w.alice, w.engine());
        },
        deniesSilently() },
    { "DeleteMissingMessage",
        [](World& w) {
            return make<DeleteTextMessagePermissionWatcher>(World::kMissing, w.alice, w.engine());
        },
        denies([](const World&) {
            return EngineError::msgTextMessageNotFoundByTextMessageId(World::kMissing);
        }) },
    { "DeleteByModerator",
        [](World& w) {
            return make<DeleteTextMessagePermissionWatcher>(w.bobMessage, w.moderator, w.engine());
        },
        grants() },
    { "DeleteByAuthor",
        [](World& w) {
            return make<DeleteTextMessagePermissionWatcher>(w.bobMessage, w.bob, w.engine());
        },
        grants() },
    { "DeleteByAuthorWhoLeft",
        [](World& w) {
            // Has to happen before the rule is built. DeleteByAuthor shows that bob is granted
            // while he is a member, so authorship alone is not enough.
            w.leave(w.bob, w.publicRoom);
            return make<DeleteTextMessagePermissionWatcher>(w.bobMessage, w.bob, w.engine());
        },
        deniesSilently() },
    { "DeleteByOtherMember",
        [](World& w) {
            // Plain membership gives no right to delete the message of another user, and the
            // reason names the missing ownership.
            return make<DeleteTextMessagePermissionWatcher>(w.bobMessage, w.alice, w.engine());
        },
        denies(kNotOwner) },
    { "IssuePropertyMissingMessage",
        [](World& w) {
            return make<SetIssuePropertyPermissionWatcher>(World::kMissing, w.alice, w.engine());
        },
        denies([](const World&) {
            return EngineError::msgTextMessageNotFoundByTextMessageId(World::kMissing);
        }) },
    { "IssuePropertyMissingRequester",
        [](World& w) {
            // The issue exists, so the reason must name the requester and not the message.
            return make<SetIssuePropertyPermissionWatcher>(w.bobIssue, World::kMissing, w.engine());
        },
        denies(
            [](const World&) { return EngineError::msgUserNotFoundByUserId(World::kMissing); }) },
    { "IssuePropertyOutsider",
        [](World& w) {
            return make<SetIssuePropertyPermissionWatcher>(w.bobIssue, w.outsider, w.engine());
        },
        denies([](const World& w) {
            return EngineError::msgUserToRoomRelationNotFound(w.outsider, w.publicRoom);
        }) },
    { "IssuePropertyOnPlainMessageByEditor",
        [](World& w) {
            // The requester may edit this message as its author, and that is enough: the rule does
            // not go on to check whether it is an issue.
            return make<SetIssuePropertyPermissionWatcher>(w.bobMessage, w.bob, w.engine());
        },
        grants() },
    { "IssuePropertyOnPlainMessageByOther",
        [](World& w) {
            // Same message, but alice may not edit it, so the rule goes on to the type and finds
            // no issue.
            return make<SetIssuePropertyPermissionWatcher>(w.bobMessage, w.alice, w.engine());
        },
        denies("Issue expected") },
    { "IssuePropertyByAuthorWithoutEditRight",
        [](World& w) {
            // Closes both other ways for bob: without EditOwnMain he cannot edit the message, and
            // without UnrelatedIssues he has no general right to issues. The grant then rests on
            // his being the author.
            w.setBasicPublic(
                roomPermissions(PermissionState::Granted, { EditOwnMain, UnrelatedIssues }));
            return make<SetIssuePropertyPermissionWatcher>(w.bobIssue, w.bob, w.engine());
        },
        grants() },
    { "IssuePropertyByAssignee",
        [](World& w) {
            // The issue is not carol's own, and the right for unrelated issues is denied, so her
            // being the assignee has to carry the grant.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { UnrelatedIssues }));
            return make<SetIssuePropertyPermissionWatcher>(w.bobIssue, w.carol, w.engine());
        },
        grants() },
    { "IssuePropertyUnrelatedWithoutRight",
        [](World& w) {
            // As alice is neither author nor assignee, UnrelatedIssues decides. The next row
            // leaves that right in place and is granted.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { UnrelatedIssues }));
            return make<SetIssuePropertyPermissionWatcher>(w.bobIssue, w.alice, w.engine());
        },
        deniesSilently() },
    { "IssuePropertyUnrelatedWithRight",
        [](World& w) {
            return make<SetIssuePropertyPermissionWatcher>(w.bobIssue, w.alice, w.engine());
        },
        grants() },
};

} // namespace

// TEST_P generates a class named after suite and test, here outside a namespace as in
// RoomPermissionRulesTest.cpp. Using RuleTable directly would define RuleTable_Decides_Test a
// second time if both files are linked into one program, so this subclass supplies another suite
// name and inherits check().
class TextMessageRuleTable : public RuleTable
{
};

TEST_P(TextMessageRuleTable, Decides) { check(); }

// Bound to the subclass, so these rows run in this suite and not in the one for the room rules.
INSTANTIATE_TEST_SUITE_P(
    TextMessageRules, TextMessageRuleTable, ::testing::ValuesIn(kTextMessageCases), ruleCaseName);
