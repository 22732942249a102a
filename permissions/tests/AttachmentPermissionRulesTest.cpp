/*
 * Checks the attachment rules through one table, in which a row is a case name, a function that
 * prepares a World and makes the watcher, and the expected outcome. The outcome is a grant, a
 * denial with an exact reason, or a denial without one. Rows that need other rights change the
 * basic permissions of public rooms first and make the watcher afterwards, so that its first
 * decision already sees them. The rows cover creating, uploading, downloading, renaming and
 * moving, for outsiders, members, owners, moderators and administrators.
 */
#include "engine/src/EngineError.h"
#include "permissions/src/CreateAttachmentForExistingTextMessagePermissionWatcher.h"
#include "permissions/src/CreateAttachmentWithNewTextMessagePermissionWatcher.h"
#include "permissions/src/DownloadAttachmentPermissionWatcher.h"
#include "permissions/src/MoveAttachmentToAnotherTextMessagePermissionWatcher.h"
#include "permissions/src/RenameOrDeleteAttachmentPermissionWatcher.h"
#include "permissions/src/UploadAttachmentPermissionWatcher.h"
#include "permissions/tests/PermissionRulesFixture.h"

using namespace permissions_test;

namespace {

// Has to match the text in UploadAttachmentPermissionWatcher letter for letter; the rename rows
// expect the same words.
const char kNotAttachmentOwner[] = "The requester user is not the owner of this attachment";

// Takes the expected reason from the engine's own message function, so a change of wording there
// does not break the table.
QString notMember(qint64 userId, qint64 roomId)
{
    return EngineError::msgUserToRoomRelationNotFound(userId, roomId);
}

// The World is unused, since kMissing is a static member; the parameter is there so that the
// function can be handed to denies() like the lambdas below.
QString missingAttachment(const World&)
{
    return EngineError::msgAttachmentNotFoundByAttachmentId(World::kMissing);
}

// Built before any World exists, so rows cannot hold ids. Both the watcher and a reason that names
// ids come from functions that receive the World when the case runs.
const RuleCase kAttachmentCases[] = {
    { "NewMessageAttachmentOutsider",
        [](World& w) {
            return make<CreateAttachmentWithNewTextMessagePermissionWatcher>(
                w.publicRoom, false, w.outsider, w.engine());
        },
        denies([](const World& w) { return notMember(w.outsider, w.publicRoom); }) },
    { "NewMessageAttachmentMember",
        [](World& w) {
            // With true the right for discussions is asked for, as the next row shows by
            // withholding it.
            return make<CreateAttachmentWithNewTextMessagePermissionWatcher>(
                w.publicRoom, true, w.alice, w.engine());
        },
        grants() },
    { "NewCommentAttachmentWithoutRight",
        [](World& w) {
            // The listed rights are the ones withheld; everything else stays granted. A member
            // without the right to send files gets a denial without a reason, while an outsider is
            // told that he is not a member.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { SendFilesDiscussion }));
            return make<CreateAttachmentWithNewTextMessagePermissionWatcher>(
                w.publicRoom, true, w.alice, w.engine());
        },
        deniesSilently() },
    { "ExistingMessageMissing",
        [](World& w) {
            return make<CreateAttachmentForExistingTextMessagePermissionWatcher>(
                World::kMissing, w.alice, w.engine());
        },
        denies([](const World&) {
            return EngineError::msgTextMessageNotFoundByTextMessageId(World::kMissing);
        }) },
    { "ExistingMessageOutsider",
        [](World& w) {
            return make<CreateAttachmentForExistingTextMessagePermissionWatcher>(
                w.aliceMessage, w.outsider, w.engine());
        },
        denies([](const World& w) { return notMember(w.outsider, w.publicRoom); }) },
    { "ExistingMessageModerator",
        [](World& w) {
            // The moderator did not write this message; his role stands in for authorship.
            return make<CreateAttachmentForExistingTextMessagePermissionWatcher>(
                w.aliceMessage, w.moderator, w.engine());
        },
        grants() },
    { "ExistingMessageAuthor",
        [](World& w) {
            return make<CreateAttachmentForExistingTextMessagePermissionWatcher>(
                w.aliceMessage, w.alice, w.engine());
        },
        grants() },
    { "ExistingMessageAuthorWithoutEditRight",
        [](World& w) {
            // Attaching to an existing message counts as editing it, so losing the edit right
            // alone blocks the author, and the reason says so.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { EditOwnMain }));
            return make<CreateAttachmentForExistingTextMessagePermissionWatcher>(
                w.aliceMessage, w.alice, w.engine());
        },
        denies("Since there is no permission to update a text message, there is no permission "
               "to add an attachment to it.") },
    { "ExistingCommentAuthorWithoutAttachRight",
        [](World& w) {
            // Here the edit right is left in place and the attach right for discussions is
            // withheld. The denial therefore comes from a later check than in the row above and
            // carries no reason.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { AttachOwnDiscussion }));
            return make<CreateAttachmentForExistingTextMessagePermissionWatcher>(
                w.aliceComment, w.alice, w.engine());
        },
        deniesSilently() },
    { "ExistingMessageOtherMember",
        [](World& w) {
            // Bob is a member of the room, so the refusal is about authorship and not about
            // membership.
            return make<CreateAttachmentForExistingTextMessagePermissionWatcher>(
                w.aliceMessage, w.bob, w.engine());
        },
        denies("Requester is not the owner of this text message") },
    { "UploadMissing",
        [](World& w) {
            return make<UploadAttachmentPermissionWatcher>(World::kMissing, w.alice, w.engine());
        },
        denies(missingAttachment) },
    { "UploadOwnAttachment",
        [](World& w) {
            return make<UploadAttachmentPermissionWatcher>(w.aliceAttachment, w.alice, w.engine());
        },
        grants() },
    { "UploadOwnWithSendFilesOnly",
        [](World& w) {
            // Withholds one of the two rights that determinePermission() joins with "or"; the
            // right to send files still carries the decision.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { AttachOwnMain }));
            return make<UploadAttachmentPermissionWatcher>(w.aliceAttachment, w.alice, w.engine());
        },
        grants() },
    { "UploadOwnWithoutFileRights",
        [](World& w) {
            // With both rights gone, neither side of the "or" holds, and even the owner is denied.
            w.setBasicPublic(
                roomPermissions(PermissionState::Granted, { AttachOwnMain, SendFilesMain }));
            return make<UploadAttachmentPermissionWatcher>(w.aliceAttachment, w.alice, w.engine());
        },
        deniesSilently() },
    { "UploadOthersAttachmentDespiteSendFilesRight",
        [](World& w) {
            // Bob keeps all his default rights. Ownership is compared before rights are read, so
            // they do not help him with a file of someone else.
            return make<UploadAttachmentPermissionWatcher>(w.aliceAttachment, w.bob, w.engine());
        },
        denies(kNotAttachmentOwner) },
    { "UploadByModerator",
        [](World& w) {
            return make<UploadAttachmentPermissionWatcher>(
                w.aliceAttachment, w.moderator, w.engine());
        },
        grants() },
    { "UploadByAdmin",
        [](World& w) {
            // Administrators pass before ownership is compared, just as moderators do.
            return make<UploadAttachmentPermissionWatcher>(w.aliceAttachment, w.admin, w.engine());
        },
        grants() },
    { "DownloadEmptySet",
        [](World& w) {
            // With no attachment to check there is nothing to refuse, so even an outsider is
            // granted.
            return make<DownloadAttachmentPermissionWatcher>(
                FlatSet<qint64>(), w.outsider, w.engine());
        },
        grants() },
    { "DownloadAsMember",
        [](World& w) {
            return make<DownloadAttachmentPermissionWatcher>(w.bobAttachment, w.alice, w.engine());
        },
        grants() },
    { "DownloadMissing",
        [](World& w) {
            return make<DownloadAttachmentPermissionWatcher>(World::kMissing, w.alice, w.engine());
        },
        denies(missingAttachment) },
    { "DownloadFromTwoRoomsMemberOfOne",
        [](World& w) {
            // Carol may read the room of the first attachment but not the private one. One failing
            // attachment denies the whole set, and the reason names the room that failed.
            return make<DownloadAttachmentPermissionWatcher>(
                FlatSet<qint64>({ w.aliceAttachment, w.privateAttachment }), w.carol, w.engine());
        },
        denies([](const World& w) { return notMember(w.carol, w.privateRoom); }) },
    { "DownloadAdminNotMember",
        [](World& w) {
            // Being an administrator does not open a download: membership in the room is required
            // of him too, unlike for uploading or renaming.
            return make<DownloadAttachmentPermissionWatcher>(
                w.privateAttachment, w.admin, w.engine());
        },
        denies([](const World& w) { return notMember(w.admin, w.privateRoom); }) },
    { "RenameMissing",
        [](World& w) {
            return make<RenameOrDeleteAttachmentPermissionWatcher>(
                World::kMissing, w.alice, w.engine());
        },
        denies(missingAttachment) },
    { "RenameByAdmin",
        [](World& w) {
            // The same user and attachment that are refused for download above are granted here,
            // because renaming accepts the administrator role without membership.
            return make<RenameOrDeleteAttachmentPermissionWatcher>(
                w.privateAttachment, w.admin, w.engine());
        },
        grants() },
    { "RenameByModerator",
        [](World& w) {
            return make<RenameOrDeleteAttachmentPermissionWatcher>(
                w.bobAttachment, w.moderator, w.engine());
        },
        grants() },
    { "RenameByOwner",
        [](World& w) {
            return make<RenameOrDeleteAttachmentPermissionWatcher>(
                w.bobAttachment, w.bob, w.engine());
        },
        grants() },
    { "RenameByOwnerWithoutAttachRight",
        [](World& w) {
            // Stricter than uploading: the right to send files is still granted here, yet it does
            // not make up for the missing attach right.
            w.setBasicPublic(roomPermissions(PermissionState::Granted, { AttachOwnMain }));
            return make<RenameOrDeleteAttachmentPermissionWatcher>(
                w.bobAttachment, w.bob, w.engine());
        },
        deniesSilently() },
    { "RenameByOtherMember",
        [](World& w) {
            return make<RenameOrDeleteAttachmentPermissionWatcher>(
                w.bobAttachment, w.alice, w.engine());
        },
        denies(kNotAttachmentOwner) },
    { "MoveOwnToOwnMessage",
        [](World& w) {
            // The target may be a comment while the attachment hangs on a main message, as long as
            // both belong to the requester.
            return make<MoveAttachmentToAnotherTextMessagePermissionWatcher>(
                w.aliceAttachment, w.aliceComment, w.alice, w.engine());
        },
        grants() },
    { "MoveOwnToOthersMessageLosesReason",
        [](World& w) {
            // Moving depends on the source and on the target. Here the target is the part that
            // fails, and the reason of that inner refusal is not passed on.
            return make<MoveAttachmentToAnotherTextMessagePermissionWatcher>(
                w.aliceAttachment, w.bobMessage, w.alice, w.engine());
        },
        deniesSilently() },
    { "MoveOthersAttachmentLosesReason",
        [](World& w) {
            // The counterpart: the target is alice's own message and the source belongs to bob.
            // The denial is again without a reason.
            return make<MoveAttachmentToAnotherTextMessagePermissionWatcher>(
                w.bobAttachment, w.aliceMessage, w.alice, w.engine());
        },
        deniesSilently() },
};

} // namespace

// Adds nothing to RuleTable; a type of its own gives these cases their own suite name in the test
// output.
class AttachmentRuleTable : public RuleTable
{
};

TEST_P(AttachmentRuleTable, Decides) { check(); }

// A row added to the table becomes a test of its own without further code. Case names have to be
// unique within the suite and made of letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    AttachmentRules, AttachmentRuleTable, ::testing::ValuesIn(kAttachmentCases), ruleCaseName);
