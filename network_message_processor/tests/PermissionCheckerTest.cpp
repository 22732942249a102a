// The permission checker over a real engine: one table over every message type of the protocol,
// then the rules the checker computes itself, on real users, rooms and messages.
#include "network_message_processor/src/impl/PermissionChecker.h"

#include "client_server_protocol/src/TypingStateBroadcast.h"
#include "client_server_protocol/src/attachment/AttachmentPagesRequest.h"
#include "client_server_protocol/src/attachment/AttachmentsRequest.h"
#include "client_server_protocol/src/attachment/delete/DeleteAttachmentRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/move_to_another_text_message/MoveAttachmentToAnotherTextMessageRequest.h"
#include "client_server_protocol/src/attachment/thumbnail/AttachmentThumbnailRequest.h"
#include "client_server_protocol/src/attachment/update/RenameAttachmentRequest.h"
#include "client_server_protocol/src/attachment/update/SetAttachmentFileChecksumRequest.h"
#include "client_server_protocol/src/attachment/update/UpdateAttachmentStateRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "client_server_protocol/src/call/AcceptCallRequest.h"
#include "client_server_protocol/src/call/StartCallRequest.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenRequest.h"
#include "client_server_protocol/src/nudge/SendNudgeRequest.h"
#include "client_server_protocol/src/permissions/SetPersonalRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/SetSpecificRoomPermissionsRequest.h"
#include "client_server_protocol/src/room/ClearChatHistoryRequest.h"
#include "client_server_protocol/src/room/ClonePublicRoomRequest.h"
#include "client_server_protocol/src/room/CreatePrivateRoomRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "client_server_protocol/src/room/RenamePublicRoomRequest.h"
#include "client_server_protocol/src/room/SetAutoAddNewUsersToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfAddToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfRemoveFromRoomRequest.h"
#include "client_server_protocol/src/room_picture/SetRoomPictureRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/SendScreenVideoFrameRequest.h"
#include "client_server_protocol/src/text_message/delete/DeleteTextMessageRequest.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueAssigneesRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueStatusRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetMeetingDateTimeDurationRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessagePriorityRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageTypeRequest.h"
#include "client_server_protocol/src/user/search/SearchUserRequest.h"
#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "client_server_protocol/src/user/update/SetUserProfileFieldsRequest.h"
#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsRequest.h"
#include "client_server_protocol/src/user_to_room_relation/RemoveUserFromPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetPublicRoomModeratorRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomArchivedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomNotificationsMutedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomPinnedRequest.h"
#include "client_server_protocol/tests/core/WireTypeTable.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "network_message_processor/tests/MessageOfEveryType.h"
#include "permissions/src/AddUserToPublicRoomPermissionWatcher.h"
#include "permissions/src/AddUserToPublicRoomsPermissionWatcher.h"
#include "permissions/src/CanCallPermissionWatcher.h"
#include "permissions/src/CanRenewWebApiAccessTokenPermissionWatcher.h"
#include "permissions/src/CanSendNudgePermissionWatcher.h"
#include "permissions/src/ClonePublicRoomPermissionWatcher.h"
#include "permissions/src/CreateAttachmentForExistingTextMessagePermissionWatcher.h"
#include "permissions/src/CreateAttachmentWithNewTextMessagePermissionWatcher.h"
#include "permissions/src/CreatePrivateRoomPermissionWatcher.h"
#include "permissions/src/CreatePublicRoomPermissionWatcher.h"
#include "permissions/src/CreateTextMessagePermissionWatcher.h"
#include "permissions/src/DeleteRoomPermissionWatcher.h"
#include "permissions/src/DeleteTextMessagePermissionWatcher.h"
#include "permissions/src/DownloadAttachmentPermissionWatcher.h"
#include "permissions/src/ModeratePublicRoomPermissionWatcher.h"
#include "permissions/src/MoveAttachmentToAnotherTextMessagePermissionWatcher.h"
#include "permissions/src/ReadRoomContentPermissionWatcher.h"
#include "permissions/src/RemoveUserFromPublicRoomPermissionWatcher.h"
#include "permissions/src/RenameOrDeleteAttachmentPermissionWatcher.h"
#include "permissions/src/SearchUserPermissionWatcher.h"
#include "permissions/src/SetIssuePropertyPermissionWatcher.h"
#include "permissions/src/SetPublicRoomModeratorPermissionWatcher.h"
#include "permissions/src/SetRoomPinnedOrArchivedOrMutedPermissionWatcher.h"
#include "permissions/src/SetUserAdminRolePermissionWatcher.h"
#include "permissions/src/SetUserPasswordPermissionWatcher.h"
#include "permissions/src/SetUserStatusPermissionWatcher.h"
#include "permissions/src/ShareScreenPermissionWatcher.h"
#include "permissions/src/UpdateTextMessagePermissionWatcher.h"
#include "permissions/src/UpdateUserProfilePermissionWatcher.h"
#include "permissions/src/UploadAttachmentPermissionWatcher.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include "model/media_attachments/src/AttachmentState.h"
#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/IssueStatus.h"
#include "model/text_messages/src/IssueType.h"
#include "model/text_messages/src/TextMessagePriority.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/RoomPictureProperties.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserStatus.h"
#include "serialization/src/FlatSet.h"

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace client_server_protocol;
using network_message_processor_impl::PermissionChecker;
using network_message_processor_test::MessageOfType;
using network_message_processor_test::messagesOfEveryType;

namespace {

// The rule of every type that does not take the default case.
const QList<NetworkMessageType::Value> kGrantedTypes {
    NetworkMessageType::SetUserSessionDiagnosticSettingsRequest,
    NetworkMessageType::PresenceStatusesRequest, NetworkMessageType::UserPicturesChecksumRequest,
    NetworkMessageType::UserPictureRequest,
    NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast,
    NetworkMessageType::CameraSnapshotBroadcast,
    NetworkMessageType::TextMessageSummaryChecksumsRequest,
    NetworkMessageType::TextMessagePagesRequest,
    NetworkMessageType::TextMessageIdToLastModifiedRequest,
    NetworkMessageType::AttachmentSummaryChecksumsRequest,
    NetworkMessageType::AttachmentIdToLastModifiedRequest,
    NetworkMessageType::AttachmentFileInfoRequest, NetworkMessageType::UsersToRoomsChartRequest,
    NetworkMessageType::RoomsByRoomIdsRequest, NetworkMessageType::UsersByUserIdsRequest,
    NetworkMessageType::TextMessagesRequest, NetworkMessageType::NotifyScreenSharingFinishedCommand,
    NetworkMessageType::SetAttachmentThumbnailRequest,
    NetworkMessageType::UserIntercomSummariesRequest, NetworkMessageType::PingScoresRequest,
    NetworkMessageType::PingTimesRequest, NetworkMessageType::LogoutRequest,
    NetworkMessageType::TransmitSvcVideoFrameRequest,
    NetworkMessageType::SvcVideoFrameEventConfirmationCommand,
    NetworkMessageType::RemoteUserInputEvent, NetworkMessageType::UserThumbnailsRequest,
    NetworkMessageType::IsUserNameAvailableRequest, NetworkMessageType::SetVoIPDeviceTokenRequest,
    NetworkMessageType::SetTextMessagesReadTimestampsRequest,
    NetworkMessageType::SetPushNotificationEncryptionKeyRequest,
    NetworkMessageType::BasicGlobalPermissionsRequest, NetworkMessageType::SendInviteRequest,
    NetworkMessageType::AcceptInviteRequest, NetworkMessageType::DeclineInviteRequest,
    NetworkMessageType::SetRemoteControlEnabledRequest, NetworkMessageType::SetIdleStateRequest,
    NetworkMessageType::SetPresenceStatusRequest, NetworkMessageType::SetUserIntercomSummaryRequest,
    NetworkMessageType::SetTextMessageUserReactionRequest,
    NetworkMessageType::DeleteUserSessionRequest,
    NetworkMessageType::BasicPublicRoomPermissionsRequest,
    NetworkMessageType::BasicPrivateRoomPermissionsRequest,
    NetworkMessageType::KeyFrameForScreenSharingRequiredRequest,
    NetworkMessageType::TransmitVideoFrameRequest, NetworkMessageType::TextMessageBundleRequest,
    NetworkMessageType::SetUserPushNotificationOptionsRequest,
    NetworkMessageType::SetClientDeviceTokenRequest, NetworkMessageType::FirebaseOptionsRequest,
    NetworkMessageType::RoomPicturesChecksumRequest, NetworkMessageType::RoomPictureRequest,
    NetworkMessageType::EndCallRequest
};
// Types expected to be refused to bob with "Admin rights required." and granted to alice. The rule
// depends on the requester alone, so the table test needs no room or message ids that exist in the
// engine to check it.
const QList<NetworkMessageType::Value> kAdminOnlyTypes { NetworkMessageType::CreateUserRequest,
    NetworkMessageType::SetUserNameRequest, NetworkMessageType::ServerHealthRequest,
    NetworkMessageType::SimulateServerCrashRequest,
    NetworkMessageType::SetBasicGlobalPermissionsRequest,
    NetworkMessageType::ServerCrashReportsRequest,
    NetworkMessageType::DeleteServerCrashReportsRequest,
    NetworkMessageType::SetBasicPublicRoomPermissionsRequest,
    NetworkMessageType::SetPersonalGlobalPermissionsRequest,
    NetworkMessageType::ForceUserToChangeItsPasswordRequest,
    NetworkMessageType::SetBasicPrivateRoomPermissionsRequest,
    NetworkMessageType::DirectoryServerOptionsRequest,
    NetworkMessageType::SetDirectoryServerOptionsRequest,
    NetworkMessageType::ServerPushNotificationOptionsRequest,
    NetworkMessageType::SetServerPushNotificationOptionsRequest,
    NetworkMessageType::TestPushNotificationRequest, NetworkMessageType::SmtpServerOptionsRequest,
    NetworkMessageType::SetSmtpServerOptionsRequest, NetworkMessageType::SendTestEmailRequest,
    NetworkMessageType::UserSelfRegistrationOptionsRequest,
    NetworkMessageType::SetUserSelfRegistrationOptionsRequest,
    NetworkMessageType::ImportUsersRequest, NetworkMessageType::ClearStorageCacheRequest,
    NetworkMessageType::WebClientOptionsRequest, NetworkMessageType::SetWebClientOptionsRequest,
    NetworkMessageType::ResetServerIdRequest };
// Types whose answer depends on the ids or the content of the message. The table test only proves
// that they stay out of the default denial; the decisions themselves are compared in the later
// tests. A type added here also needs a row in `watcherRows()`, or an entry in the list of
// computed types in `EachWatcherRuleIsFedFromItsOwnFields` together with a check of its own,
// because that test compares the two sets for equality.
const QList<NetworkMessageType::Value> kWatcherOrComputedTypes {
    NetworkMessageType::AppendAttachmentChunkRequest, NetworkMessageType::AttachmentChunkRequest,
    NetworkMessageType::TypingStateBroadcast, NetworkMessageType::AttachmentPagesRequest,
    NetworkMessageType::UpdateAttachmentStateRequest, NetworkMessageType::SetUserPasswordRequest,
    NetworkMessageType::AttachmentThumbnailRequest, NetworkMessageType::CreateAttachmentRequest,
    NetworkMessageType::AttachmentsRequest, NetworkMessageType::LatestTextMessagesInRoomRequest,
    NetworkMessageType::SetUserProfileFieldsRequest, NetworkMessageType::SetUserAdminRoleRequest,
    NetworkMessageType::SetUserPictureRequest, NetworkMessageType::SetUserStatusRequest,
    NetworkMessageType::CreatePublicRoomRequest, NetworkMessageType::DeleteRoomRequest,
    NetworkMessageType::RenamePublicRoomRequest, NetworkMessageType::CreatePrivateRoomRequest,
    NetworkMessageType::SetRoomArchivedRequest, NetworkMessageType::RenameAttachmentRequest,
    NetworkMessageType::DeleteAttachmentRequest, NetworkMessageType::SetPublicRoomModeratorRequest,
    NetworkMessageType::CreateTextMessageRequest, NetworkMessageType::UpdateTextMessageRequest,
    NetworkMessageType::DeleteTextMessageRequest, NetworkMessageType::SearchUserRequest,
    NetworkMessageType::SetRoomPinnedRequest, NetworkMessageType::AddUserToPublicRoomRequest,
    NetworkMessageType::RemoveUserFromPublicRoomRequest, NetworkMessageType::SendNudgeRequest,
    NetworkMessageType::SetRoomNotificationsMutedRequest,
    NetworkMessageType::RenewWebApiAccessTokenRequest,
    NetworkMessageType::SendScreenVideoFrameRequest, NetworkMessageType::SetIssueAssigneesRequest,
    NetworkMessageType::SetAttachmentFileChecksumRequest,
    NetworkMessageType::SetTextMessageTypeRequest,
    NetworkMessageType::SetTextMessagePriorityRequest, NetworkMessageType::SetIssueTypeRequest,
    NetworkMessageType::SetIssueStatusRequest,
    NetworkMessageType::SetMeetingDateTimeDurationRequest,
    NetworkMessageType::UserSessionInfosRequest,
    NetworkMessageType::SetSpecificRoomPermissionsRequest,
    NetworkMessageType::SetPersonalRoomPermissionsRequest,
    NetworkMessageType::ClearChatHistoryRequest,
    NetworkMessageType::SetAutoAddNewUsersToRoomRequest,
    NetworkMessageType::SetCanUsersSelfAddToRoomRequest,
    NetworkMessageType::SetCanUsersSelfRemoveFromRoomRequest,
    NetworkMessageType::ClonePublicRoomRequest, NetworkMessageType::AddUserToPublicRoomsRequest,
    NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest,
    NetworkMessageType::TextMessagesInRoomRequest, NetworkMessageType::SetRoomPictureRequest,
    NetworkMessageType::StartCallRequest, NetworkMessageType::AcceptCallRequest
};
// The sets must stay below the lists: objects of one source file are initialised in the order of
// their definitions, so a set placed above its list would be built from a list that does not exist
// yet. A set also drops repeated numbers, which the table test uses to find a type that was
// entered twice.
const QSet<int> kGranted = protocol_test::typeNumbers(kGrantedTypes);
const QSet<int> kAdminOnly = protocol_test::typeNumbers(kAdminOnlyTypes);
const QSet<int> kWatcherOrComputed = protocol_test::typeNumbers(kWatcherOrComputedTypes);
// Stands apart from the three lists because its answer is a refusal of its own for everybody,
// administrators included. Without this case the table test would expect the default denial text
// for it.
constexpr int kUdpPing = NetworkMessageType::UdpPingRequest;

// Provides the people and rooms that the tests share: alice is an administrator, bob a plain user
// and carol a second plain user. The two public rooms differ only in bob's membership, so when bob
// gets different answers for them the cause is the room id that was read. `check()` puts one
// question to the checker on behalf of a given requester.
class PermissionCheckerTest : public engine_test::UsersRoomsTestFixture
{
protected:
    // The users come first because the rooms are built from their ids. GoogleTest creates a new
    // fixture object for each test, so rooms and messages that one test adds are not members of
    // the next test's fixture.
    void SetUp() override
    {
        // The `true` makes alice an administrator; bob and carol are added without it. The tests
        // rely on this difference whenever the answers for `m_user` and `m_admin` are expected to
        // diverge.
        m_admin = addUser(QStringLiteral("alice"), true);
        m_user = addUser(QStringLiteral("bob"));
        m_other = addUser(QStringLiteral("carol"));
        m_memberRoom = addPublicRoom({ m_admin, m_user, m_other });
        m_foreignRoom = addPublicRoom({ m_admin, m_other });
    }

    // Builds a new checker for each question, so no answer can depend on a requester or a result
    // kept from an earlier call. The permission is returned by value and therefore outlives the
    // temporary checker.
    Permission check(qint64 requester, const NetworkMessage& message) const
    {
        return PermissionChecker(requester, engine()).checkPermission(message);
    }

    // The ids hold -1 until `SetUp()` has run, so they must not be read in a constructor or in a
    // static initialiser.
    qint64 m_admin = -1;
    qint64 m_user = -1;
    qint64 m_other = -1;
    qint64 m_memberRoom = -1;
    qint64 m_foreignRoom = -1;
};

// Sends one message of each type to the checker, once as bob and once as alice, and picks the
// expected answer from the list that holds the type. A type that stands in no list is expected to
// get the default denial, so a new protocol type that the checker grants makes this test fail
// until it is listed.
TEST_F(PermissionCheckerTest, DecidesEveryMessageTypeByItsRule)
{
    // Each row pairs a type number with a factory for a message of that type. The numbers are
    // collected first, so that the lists can be checked against the protocol before any decision
    // is compared.
    const QList<MessageOfType> rows = messagesOfEveryType();
    QSet<int> known;
    for (const MessageOfType& row : rows) {
        known.insert(row.number);
    }
    // The rule lists name only types of the protocol.
    for (const QSet<int>& list : { kGranted, kAdminOnly, kWatcherOrComputed }) {
        // A number in a list without a row here would otherwise go unnoticed, because the main
        // loop below walks the rows and not the lists.
        for (const int number : list) {
            EXPECT_TRUE(known.contains(number)) << number;
        }
    }
    // No type listed twice.
    EXPECT_EQ(kGranted.size(), kGrantedTypes.size());
    // A duplicate shrinks the set but not the list: 26 entries with one type repeated would give a
    // set of 25, and the sizes would differ.
    EXPECT_EQ(kAdminOnly.size(), kAdminOnlyTypes.size());

    // The branches below are tried in order and the first match wins. A type that stood in two
    // lists would be judged by the earlier one, here first granted, then admin only, then UDP
    // ping, then watcher or computed.
    for (const MessageOfType& row : rows) {
        // This assertion is fatal, unlike the expectations around it: a number above the highest
        // wire type means that the table of types and its bound disagree, and the test stops there
        // instead of judging the remaining rows.
        ASSERT_LE(row.number, protocol_test::kHighestWireType);
        // `make()` hands over a raw pointer, and the unique pointer frees the message at the end
        // of each round.
        const std::unique_ptr<NetworkMessage> message(row.make());
        // Adds the name of the type to every failure reported in this round, since the
        // expectations themselves do not mention the type.
        SCOPED_TRACE(message->type().name().toStdString());
        // A new capture for each row, created before the two checks, so that the counts below
        // cover exactly the warnings caused by this one message.
        test_support::LogCapture log;
        // Both checks run for each row whichever branch follows. The default branch depends on
        // that: it expects the warning twice, once for each requester.
        const Permission asUser = check(m_user, *message);
        const Permission asAdmin = check(m_admin, *message);
        // The same text is expected in two places, in the log warning and inside the denial. It
        // contains the printed form of the message, so it has to be built anew for each row.
        const QString defaultText
            = QStringLiteral("Unexpected NetworkMessage: ") + message->toString();

        // The permissions are compared as a whole and not only through `isGranted()`.
        if (kGranted.contains(row.number)) {
            EXPECT_EQ(asUser, Permission::granted());
            EXPECT_EQ(asAdmin, Permission::granted());
        } else if (kAdminOnly.contains(row.number)) {
            // The displayed text is the prefix "Permission denied: ", the reason and a closing
            // full stop. Comparing the text shows that bob was refused for lack of admin rights
            // and not by some other rule that also says no.
            EXPECT_EQ(
                asUser.displayText(), QStringLiteral("Permission denied: Admin rights required."));
            EXPECT_EQ(asAdmin, Permission::granted());
        } else if (row.number == kUdpPing) {
            // Both requesters get the same refusal. Admin rights do not help, because the
            // objection is to the protocol and not to the person.
            EXPECT_EQ(
                asUser.displayText(), QStringLiteral("Permission denied: Unsupported Protocol."));
            EXPECT_EQ(
                asAdmin.displayText(), QStringLiteral("Permission denied: Unsupported Protocol."));
        } else if (kWatcherOrComputed.contains(row.number)) {
            // Decided by a rule of its own: never the default denial.
            EXPECT_FALSE(asUser.denialReason().startsWith(QStringLiteral("PermissionManager: ")));
            // Only the absence of the default prefix is required, so a grant and a refusal by the
            // type's own rule both pass. The answer itself cannot be predicted here, as it depends
            // on the ids that the factory put into the message.
            EXPECT_FALSE(asAdmin.denialReason().startsWith(QStringLiteral("PermissionManager: ")));
            // The second sign of the default case is its log warning. Checking it as well catches
            // a type that logs the warning but is then given a different reason.
            EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Unexpected NetworkMessage")), 0);
        } else {
            // The reason itself begins with "PermissionManager: ", which is the prefix that the
            // branch above looks for. The whole display text thus reads "Permission denied:
            // PermissionManager: Unexpected NetworkMessage: ", then the printed message, then a
            // full stop.
            const QString expected = QStringLiteral("Permission denied: PermissionManager: ")
                + defaultText + QLatin1Char('.');
            EXPECT_EQ(asUser.displayText(), expected);
            EXPECT_EQ(asAdmin.displayText(), expected);
            // Two warnings, one from bob's check and one from alice's. A count of 1 would mean
            // that one of the two requesters was answered on a path that does not log.
            EXPECT_EQ(log.count(QtWarningMsg, defaultText), 2);
        }
    }
}

// What a watcher would decide for these arguments; it decides in its constructor.
template <typename Watcher, typename... Args> Permission decisionOf(Args&&... args)
{
    // The watcher lives only for this call, and the permission is returned by value, so the caller
    // keeps nothing that refers to the watcher. Forwarding the arguments lets the same helper
    // serve constructors of different shapes, such as (id, requester, engine) or (user, room,
    // requester, engine, flag).
    const Watcher watcher(std::forward<Args>(args)...);
    return watcher.permission();
}

/// One id of each kind that a message can carry.
struct Ids
{
    // The order of the fields matters, because the test fills this struct by position as room,
    // message, attachment, user. All four have the same integer type, so a swapped pair would
    // compile without complaint.
    qint64 room;
    qint64 message;
    qint64 attachment;
    qint64 user;
};

/// A type guarded by a watcher: the message built with the ids of `named` in the fields that
/// the watcher is fed from and the ids of `other` in every other id field, and the decision
/// of that watcher for `named`.
struct WatcherRow
{
    // Serves two purposes: it labels a failure, and it is collected to prove that the table covers
    // each type that a watcher guards.
    int type;
    // Only a label for failure output. The watcher that is really compared is the one named in
    // `expected`, so the two have to be kept in step by hand.
    const char* watcher;
    // Returns a new message that the caller has to own. Fields that must not influence the
    // decision are taken from `other`, so that reading one of them by mistake pulls the answer to
    // the wrong side.
    std::function<NetworkMessage*(const Ids& named, const Ids& other)> make;
    // Receives only the ids of `named`, so the expected decision cannot depend on the decoy ids by
    // accident.
    std::function<Permission(const Ids& named, qint64 requester, Engine* engine)> expected;
};

/// The decision of the watcher fed from one field of the message.
template <typename Watcher> auto fedFrom(qint64 Ids::*field)
{
    // The pointer to member is captured by value and applied to whichever side the test passes in.
    // For example, `fedFrom<DeleteRoomPermissionWatcher>(&Ids::room)` called with Bob's side
    // yields the watcher's decision for Bob's room. It fits only watchers built from (id,
    // requester, engine); rows whose watcher takes more arguments or another order spell out their
    // own lambda.
    return [field](const Ids& named, qint64 requester, Engine* engine) {
        return decisionOf<Watcher>(named.*field, requester, engine);
    };
}

// Builds the table that `EachWatcherRuleIsFedFromItsOwnFields` walks through. In each row the
// message and the expected watcher must be given the same ids and the same constants, because a
// constant changed in only one of the two lambdas would compare two different questions.
QList<WatcherRow> watcherRows()
{
    using I = const Ids&;
    // Parameter `n` is the named side and `o` the other side. Where the second parameter has no
    // name, nothing in that message is filled from the other side.
    return {
        { NetworkMessageType::AppendAttachmentChunkRequest, "Upload",
            [](I n, I) { return new AppendAttachmentChunkRequest(1, n.attachment, 0, "x"); },
            fedFrom<UploadAttachmentPermissionWatcher>(&Ids::attachment) },
        { NetworkMessageType::AttachmentChunkRequest, "Download",
            [](I n, I) { return new AttachmentChunkRequest(1, n.attachment, 0, 1); },
            fedFrom<DownloadAttachmentPermissionWatcher>(&Ids::attachment) },
        { NetworkMessageType::TypingStateBroadcast, "CreateTextMessage",
            [](I n, I o) {
                // This message carries two room ids, and only the one in second place counts. The
                // last argument gets the other side's room, so a checker that read it would answer
                // for the wrong room and fail.
                return new TypingStateBroadcast(o.user, n.room, true, o.message, o.room);
            },
            [](I n, qint64 r, Engine* e) {
                // The `false` asks for the rule of an ordinary message. The comment case in
                // `TextMessageRulesFollowTextAndType` passes `true` at the same place. It stays
                // `false` here although the broadcast carries a message id.
                return decisionOf<CreateTextMessagePermissionWatcher>(n.room, false, r, e);
            } },
        { NetworkMessageType::AttachmentPagesRequest, "ReadRoomContent",
            [](I n, I) { return new AttachmentPagesRequest(1, n.room, 10); },
            fedFrom<ReadRoomContentPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::UpdateAttachmentStateRequest, "Upload",
            [](I n, I) {
                // The state is a fixed value, because the expected rule is fed from the attachment
                // id alone.
                return new UpdateAttachmentStateRequest(1, n.attachment, AttachmentState::Initial);
            },
            fedFrom<UploadAttachmentPermissionWatcher>(&Ids::attachment) },
        { NetworkMessageType::SetUserPasswordRequest, "SetUserPassword",
            [](I n, I) {
                // The two strings are arbitrary. The expected watcher sees only the id of the user
                // whose password is to change, so the decision must not vary with them.
                return new SetUserPasswordRequest(
                    1, n.user, QStringLiteral("a"), QStringLiteral("b"));
            },
            fedFrom<SetUserPasswordPermissionWatcher>(&Ids::user) },
        { NetworkMessageType::AttachmentThumbnailRequest, "Download",
            [](I n, I) { return new AttachmentThumbnailRequest(1, n.attachment); },
            fedFrom<DownloadAttachmentPermissionWatcher>(&Ids::attachment) },
        { NetworkMessageType::AttachmentsRequest, "Download (set)",
            [](I n, I) { return new AttachmentsRequest(1, FlatSet<qint64>({ n.attachment })); },
            [](I n, qint64 r, Engine* e) {
                // The message carries a set of ids, so the comparison uses the watcher's
                // constructor for sets and not the one for a single id used by the other download
                // rows. With one attachment in the set, the answer still turns on that attachment.
                return decisionOf<DownloadAttachmentPermissionWatcher>(
                    FlatSet<qint64>({ n.attachment }), r, e);
            } },
        { NetworkMessageType::LatestTextMessagesInRoomRequest, "ReadRoomContent",
            [](I n, I o) { return new LatestTextMessagesInRoomRequest(1, n.room, o.message, 10); },
            fedFrom<ReadRoomContentPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::SetUserProfileFieldsRequest, "UpdateUserProfile",
            [](I n, I) { return new SetUserProfileFieldsRequest(1, n.user, UserProperties()); },
            fedFrom<UpdateUserProfilePermissionWatcher>(&Ids::user) },
        { NetworkMessageType::SetUserAdminRoleRequest, "SetUserAdminRole",
            [](I n, I) { return new SetUserAdminRoleRequest(1, n.user, true); },
            [](I n, qint64 r, Engine* e) {
                // The requester comes second here and the wanted role third, which is why
                // `fedFrom` does not fit. The `true` repeats the role set in the message and has
                // to change together with it.
                return decisionOf<SetUserAdminRolePermissionWatcher>(n.user, r, true, e);
            } },
        { NetworkMessageType::SetUserPictureRequest, "UpdateUserProfile",
            [](I n, I) {
                return new SetUserPictureRequest(1, n.user, QByteArray(), UserPictureProperties());
            },
            fedFrom<UpdateUserProfilePermissionWatcher>(&Ids::user) },
        { NetworkMessageType::SetUserStatusRequest, "SetUserStatus",
            [](I n, I) { return new SetUserStatusRequest(1, n.user, UserStatus::Suspended); },
            [](I n, qint64 r, Engine* e) {
                // This watcher is given the set of all statuses besides the requested one, while
                // the message names only the requested status. `Suspended` must be the same in
                // both lambdas.
                return decisionOf<SetUserStatusPermissionWatcher>(
                    n.user, UserStatus::all(), UserStatus::Suspended, r, e);
            } },
        { NetworkMessageType::DeleteRoomRequest, "DeleteRoom",
            [](I n, I) { return new DeleteRoomRequest(1, n.room); },
            fedFrom<DeleteRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::RenamePublicRoomRequest, "ModeratePublicRoom",
            [](I n, I) { return new RenamePublicRoomRequest(1, n.room, QStringLiteral("x")); },
            fedFrom<ModeratePublicRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::CreatePrivateRoomRequest, "CreatePrivateRoom",
            [](I n, I) { return new CreatePrivateRoomRequest(1, n.user); },
            fedFrom<CreatePrivateRoomPermissionWatcher>(&Ids::user) },
        { NetworkMessageType::SetRoomArchivedRequest, "SetRoomPinnedOrArchivedOrMuted",
            [](I n, I) { return new SetRoomArchivedRequest(1, n.room, true); },
            fedFrom<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::RenameAttachmentRequest, "RenameOrDeleteAttachment",
            [](I n, I) {
                return new RenameAttachmentRequest(1, n.attachment, QStringLiteral("x"));
            },
            fedFrom<RenameOrDeleteAttachmentPermissionWatcher>(&Ids::attachment) },
        { NetworkMessageType::DeleteAttachmentRequest, "RenameOrDeleteAttachment",
            [](I n, I) { return new DeleteAttachmentRequest(1, n.attachment); },
            fedFrom<RenameOrDeleteAttachmentPermissionWatcher>(&Ids::attachment) },
        { NetworkMessageType::SetPublicRoomModeratorRequest, "SetPublicRoomModerator",
            [](I n, I) { return new SetPublicRoomModeratorRequest(1, n.room, n.user, true); },
            [](I n, qint64 r, Engine* e) {
                // Room first, then user. The neighbouring rows for adding and removing a user pass
                // the user first. Both are plain integers, so the compiler does not notice an
                // exchange; the disjoint id ranges in the test make it show up as a different
                // decision.
                return decisionOf<SetPublicRoomModeratorPermissionWatcher>(
                    n.room, n.user, true, r, e);
            } },
        { NetworkMessageType::DeleteTextMessageRequest, "DeleteTextMessage",
            [](I n, I) { return new DeleteTextMessageRequest(1, n.message); },
            fedFrom<DeleteTextMessagePermissionWatcher>(&Ids::message) },
        { NetworkMessageType::SetRoomPinnedRequest, "SetRoomPinnedOrArchivedOrMuted",
            [](I n, I) { return new SetRoomPinnedRequest(1, n.room, true); },
            fedFrom<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::AddUserToPublicRoomRequest, "AddUserToPublicRoom",
            [](I n, I) { return new AddUserToPublicRoomRequest(1, n.user, n.room); },
            [](I n, qint64 r, Engine* e) {
                // User before room, and a trailing `false` that the message has no field for. The
                // checker has to supply the same value itself for the two decisions to agree.
                return decisionOf<AddUserToPublicRoomPermissionWatcher>(
                    n.user, n.room, r, e, false);
            } },
        { NetworkMessageType::RemoveUserFromPublicRoomRequest, "RemoveUserFromPublicRoom",
            [](I n, I) { return new RemoveUserFromPublicRoomRequest(1, n.user, n.room); },
            [](I n, qint64 r, Engine* e) {
                return decisionOf<RemoveUserFromPublicRoomPermissionWatcher>(n.user, n.room, r, e);
            } },
        { NetworkMessageType::SendNudgeRequest, "CanSendNudge",
            [](I n, I o) {
                // The recipient comes from the other side, while the expected rule looks at the
                // room alone. A decision that changed with the recipients would break this row.
                return new SendNudgeRequest(1, n.room, FlatSet<long long>({ o.user }));
            },
            fedFrom<CanSendNudgePermissionWatcher>(&Ids::room) },
        { NetworkMessageType::SetRoomNotificationsMutedRequest, "SetRoomPinnedOrArchivedOrMuted",
            [](I n, I) { return new SetRoomNotificationsMutedRequest(1, n.room, true); },
            fedFrom<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::RenewWebApiAccessTokenRequest, "CanRenewWebApiAccessToken",
            [](I n, I) { return new RenewWebApiAccessTokenRequest(1, n.user, 0); },
            fedFrom<CanRenewWebApiAccessTokenPermissionWatcher>(&Ids::user) },
        { NetworkMessageType::SendScreenVideoFrameRequest, "ShareScreen",
            [](I n, I) { return new SendScreenVideoFrameRequest(1, n.room, "x"); },
            fedFrom<ShareScreenPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::SetIssueAssigneesRequest, "SetIssueProperty",
            [](I n, I o) {
                // The assignee comes from the other side: the right to assign is judged by the
                // message that carries the issue and not by the person who is assigned.
                return new SetIssueAssigneesRequest(1, n.message, FlatSet<qint64>({ o.user }));
            },
            fedFrom<SetIssuePropertyPermissionWatcher>(&Ids::message) },
        { NetworkMessageType::SetAttachmentFileChecksumRequest, "Upload",
            [](I n, I) { return new SetAttachmentFileChecksumRequest(1, n.attachment, "x"); },
            fedFrom<UploadAttachmentPermissionWatcher>(&Ids::attachment) },
        { NetworkMessageType::SetTextMessageTypeRequest, "UpdateTextMessage (type)",
            [](I n, I) {
                return new SetTextMessageTypeRequest(1, n.message, TextMessageType::Issue);
            },
            [](I n, qint64 r, Engine* e) {
                // Changing the type is judged with the new type as an extra argument, unlike the
                // meeting row further down, which uses the constructor without a type. Both
                // lambdas must name the same type.
                return decisionOf<UpdateTextMessagePermissionWatcher>(
                    n.message, TextMessageType::Issue, r, e);
            } },
        { NetworkMessageType::SetTextMessagePriorityRequest, "SetIssueProperty",
            [](I n, I) {
                return new SetTextMessagePriorityRequest(1, n.message, TextMessagePriority::High);
            },
            fedFrom<SetIssuePropertyPermissionWatcher>(&Ids::message) },
        { NetworkMessageType::SetIssueTypeRequest, "SetIssueProperty",
            [](I n, I) { return new SetIssueTypeRequest(1, n.message, IssueType::Bug); },
            fedFrom<SetIssuePropertyPermissionWatcher>(&Ids::message) },
        { NetworkMessageType::SetIssueStatusRequest, "SetIssueProperty",
            [](I n, I) { return new SetIssueStatusRequest(1, n.message, IssueStatus::Done); },
            fedFrom<SetIssuePropertyPermissionWatcher>(&Ids::message) },
        { NetworkMessageType::SetMeetingDateTimeDurationRequest, "UpdateTextMessage",
            [](I n, I) {
                // The duration is left at its default value. The expected rule is the plain edit
                // rule for the message, so the content of the meeting field plays no part.
                return new SetMeetingDateTimeDurationRequest(1, n.message, DateTimeDuration());
            },
            fedFrom<UpdateTextMessagePermissionWatcher>(&Ids::message) },
        { NetworkMessageType::SetSpecificRoomPermissionsRequest, "ModeratePublicRoom",
            [](I n, I) {
                return new SetSpecificRoomPermissionsRequest(1, n.room, RoomPermissions());
            },
            fedFrom<ModeratePublicRoomPermissionWatcher>(&Ids::room) },
        // The user id of this message is not what the watcher is fed from.
        { NetworkMessageType::SetPersonalRoomPermissionsRequest, "ModeratePublicRoom",
            [](I n, I o) {
                // The user id precedes the room id in this constructor. With the other side's user
                // in front, a checker that took the first id for the room would ask about a user
                // number, which names no room in this test.
                return new SetPersonalRoomPermissionsRequest(1, o.user, n.room, RoomPermissions());
            },
            fedFrom<ModeratePublicRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::ClearChatHistoryRequest, "DeleteRoom",
            [](I n, I) { return new ClearChatHistoryRequest(1, n.room, 0); },
            fedFrom<DeleteRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::SetAutoAddNewUsersToRoomRequest, "ModeratePublicRoom",
            [](I n, I) { return new SetAutoAddNewUsersToRoomRequest(1, n.room, true); },
            fedFrom<ModeratePublicRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::SetCanUsersSelfAddToRoomRequest, "ModeratePublicRoom",
            [](I n, I) { return new SetCanUsersSelfAddToRoomRequest(1, n.room, true); },
            fedFrom<ModeratePublicRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::SetCanUsersSelfRemoveFromRoomRequest, "ModeratePublicRoom",
            [](I n, I) { return new SetCanUsersSelfRemoveFromRoomRequest(1, n.room, true); },
            fedFrom<ModeratePublicRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::ClonePublicRoomRequest, "ClonePublicRoom",
            [](I n, I) { return new ClonePublicRoomRequest(1, n.room, QStringLiteral("x")); },
            fedFrom<ClonePublicRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::AddUserToPublicRoomsRequest, "AddUserToPublicRooms",
            [](I n, I) {
                return new AddUserToPublicRoomsRequest(1, n.user, FlatSet<qint64>({ n.room }));
            },
            [](I n, qint64 r, Engine* e) {
                // The set holds the same single room as the message. As in the row for one room,
                // the trailing `false` does not come from the message.
                return decisionOf<AddUserToPublicRoomsPermissionWatcher>(
                    n.user, FlatSet<qint64>({ n.room }), r, e, false);
            } },
        { NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest,
            "MoveAttachmentToAnotherTextMessage",
            [](I n, I) {
                // Both ids belong to the named side, so the target is the very message that the
                // attachment was created for. The rule needs both of them, and thus no decoy is
                // left to place.
                return new MoveAttachmentToAnotherTextMessageRequest(1, n.attachment, n.message);
            },
            [](I n, qint64 r, Engine* e) {
                return decisionOf<MoveAttachmentToAnotherTextMessagePermissionWatcher>(
                    n.attachment, n.message, r, e);
            } },
        { NetworkMessageType::TextMessagesInRoomRequest, "ReadRoomContent",
            [](I n, I o) {
                // Both message ids are decoys from the other side. Reading a page of messages is
                // decided by the room alone, whatever position in the history the request names.
                return new TextMessagesInRoomRequest(
                    1, n.room, o.message, o.message, 10, MessageFetchDirection::Previous);
            },
            fedFrom<ReadRoomContentPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::SetRoomPictureRequest, "ModeratePublicRoom",
            [](I n, I) {
                return new SetRoomPictureRequest(1, n.room, QByteArray(), RoomPictureProperties());
            },
            fedFrom<ModeratePublicRoomPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::StartCallRequest, "CanCall",
            [](I n, I o) {
                // The called user is a decoy, as in the nudge row. `FlatSet<long long>` and
                // `FlatSet<qint64>` are the same type in Qt, where `qint64` is defined as `long
                // long`.
                return new StartCallRequest(1, n.room, FlatSet<long long>({ o.user }));
            },
            fedFrom<CanCallPermissionWatcher>(&Ids::room) },
        { NetworkMessageType::AcceptCallRequest, "CanCall",
            [](I n, I o) { return new AcceptCallRequest(1, n.room, o.user); },
            fedFrom<CanCallPermissionWatcher>(&Ids::room) },
    };
}

// For every type guarded by a watcher: the message carries, in the fields that the watcher is
// fed from, ids that decide one way and, in every other id field, ids that decide the other
// way; then the same with the two sides swapped. Only the named watcher fed from the named
// fields gives the decision both times, for each of three requesters of different standing.
TEST_F(PermissionCheckerTest, EachWatcherRuleIsFedFromItsOwnFields)
{
    // Ids of different kinds never share a number, so a field of one kind read as another
    // names nothing.
    const qint64 spareRoom = addPublicRoom({ m_admin });
    // Pushes the room counter to at least 20. The spare messages then reach at least 40 and the
    // spare attachments at least 60, while the handful of users keeps low numbers. If the ids
    // simply count up, the two rooms of this test become 20 and 21, far from the ids of the other
    // kinds. The assertions further down check the outcome, so the test does not depend on how the
    // engine hands out numbers.
    while (engine()->roomEngine()->nextRoomId() < 20) {
        addPublicRoom({ m_admin });
    }
    // Starts at 0 so that the loop runs at least once; the loop for attachments needs an existing
    // message to attach to.
    qint64 spareMessage = 0;
    while (spareMessage < 40) {
        spareMessage = addTextMessage(m_admin, spareRoom);
    }
    // The header has no increment, because the body assigns the id that was just created. The loop
    // ends only if these ids grow.
    for (qint64 spareAttachment = 0; spareAttachment < 60;) {
        spareAttachment = addAttachment(spareMessage);
    }
    // Bob's side: a room he moderates, his message and attachment in it, and himself. The other
    // side: Carol's room without him, her message and attachment there, and the administrator.
    const qint64 bobsRoom = addPublicRoom({ m_admin, m_user, m_other }, { m_user });
    // One timestamp for both messages, so their age cannot be the reason why a rule treats the two
    // sides differently.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 bobsMessage = addTextMessage(m_user, bobsRoom, 0, now);
    const qint64 carolsRoom = addPublicRoom({ m_admin, m_other });
    const qint64 carolsMessage = addTextMessage(m_other, carolsRoom, 0, now);
    // Filled by position: room, message, attachment, user. The attachment is created inside the
    // braces and belongs to the message named just before it.
    const Ids bobs { bobsRoom, bobsMessage, addAttachment(bobsMessage), m_user };
    // The user on this side is the administrator and not carol, who wrote the message. Rules about
    // a target user therefore compare bob with an administrator.
    const Ids others { carolsRoom, carolsMessage, addAttachment(carolsMessage), m_admin };
    for (const qint64 room : { bobs.room, others.room }) {
        for (const qint64 id : { bobs.message, others.message, bobs.attachment, others.attachment,
                 m_admin, m_user, m_other }) {
            // Fatal on purpose: if a room shared its number with a message, an attachment or a
            // user, a field of the wrong kind could still name something real, and the comparisons
            // below would prove nothing.
            ASSERT_NE(room, id);
        }
    }
    for (const qint64 message : { bobs.message, others.message }) {
        for (const qint64 id : { bobs.attachment, others.attachment, m_admin, m_user, m_other }) {
            // Rooms were already compared with messages above, so only attachments and users are
            // left to compare with the messages.
            ASSERT_NE(message, id);
        }
    }
    // Three standings: bob moderates one room and is absent from the other, carol is a plain
    // member of the first and the author in the second, and alice is an administrator. A rule that
    // answers both sides alike for one of them can still differ for another.
    const QList<qint64> requesters { m_user, m_other, m_admin };

    const QList<WatcherRow> rows = watcherRows();
    QSet<int> covered;
    for (const WatcherRow& row : rows) {
        // Collected here and compared with the list at the end, so that a type without a row is
        // noticed.
        covered.insert(row.type);
        SCOPED_TRACE(std::to_string(row.type) + " " + row.watcher);
        // The fields matter: for some requester the rule answers the two sides differently.
        EXPECT_TRUE(std::any_of(requesters.cbegin(), requesters.cend(), [&](qint64 requester) {
            // Without this condition a row could pass for the wrong reason: if the rule gave the
            // same answer for both sides to all three requesters, a checker that read the decoy
            // ids would look correct too.
            return row.expected(bobs, requester, engine())
                != row.expected(others, requester, engine());
        }));
        for (const qint64 requester : requesters) {
            // Runs both directions, first Bob's ids named and the others as decoys, then the
            // reverse. With three requesters that makes 6 checks per row. A checker that ignored
            // the ids and answered the same each time could match one direction but not both.
            for (const auto& [named, other] :
                { std::pair { bobs, others }, std::pair { others, bobs } }) {
                const std::unique_ptr<NetworkMessage> message(row.make(named, other));
                // The left side sees the whole message with its decoys, the right side only the
                // named ids. They agree only if the checker picked the right watcher and fed it
                // from the right fields.
                EXPECT_EQ(check(requester, *message), row.expected(named, requester, engine()))
                    << "requester " << requester << ", named ids of "
                    << (named.user == m_user ? "Bob's side" : "the other side");
            }
        }
    }
    // Every type of the watcher table, the rules the checker computes itself apart.
    QSet<int> table = kWatcherOrComputed;
    // These six types have no row above. Creating a public room and searching for users are
    // compared right below, because their watchers take no id; the other four are covered by the
    // tests on attachments, text messages and session lists.
    for (const int computed :
        { NetworkMessageType::CreateAttachmentRequest, NetworkMessageType::CreatePublicRoomRequest,
            NetworkMessageType::CreateTextMessageRequest,
            NetworkMessageType::UpdateTextMessageRequest, NetworkMessageType::SearchUserRequest,
            NetworkMessageType::UserSessionInfosRequest }) {
        table.remove(computed);
    }
    // Equality works in both directions: it fails for a listed type without a row, and also for a
    // row whose type is not in the list.
    EXPECT_EQ(covered, table);

    // The two watchers fed from no field of the message.
    for (const qint64 requester : requesters) {
        // The decision depends only on the requester, so there are no two sides to swap. The three
        // requesters stand in for the variation that the ids provide above.
        EXPECT_EQ(check(requester, CreatePublicRoomRequest(1, QStringLiteral("x"))),
            decisionOf<CreatePublicRoomPermissionWatcher>(requester, engine()));
        EXPECT_EQ(check(requester, SearchUserRequest(1, QStringLiteral("x"))),
            decisionOf<SearchUserPermissionWatcher>(requester, engine()));
    }
}

// Complements the table of watchers: there the expected answer comes from a watcher, here it is
// written out as a plain yes or no. A watcher that answered wrongly itself would pass the table
// but fail here.
TEST_F(PermissionCheckerTest, WatcherRulesReadTheIdsOfTheMessage)
{
    struct Case
    {
        const char* name;
        // Receives both rooms, and each case leaves the one it does not use unnamed, so a pair of
        // cases differs only in the room id that goes into the message.
        std::function<NetworkMessage*(qint64 memberRoom, qint64 foreignRoom)> make;
        // The expected answer for bob, who belongs to `m_memberRoom` but not to `m_foreignRoom`.
        bool isGrantedToMember;
    };
    // Reading a room's content is the member's right; the same request for a room he is not in
    // is refused, so the rule saw the room id of the message.
    const QList<Case> cases {
        { "attachment pages, member room",
            [](qint64 room, qint64) { return new AttachmentPagesRequest(1, room, 10); }, true },
        { "attachment pages, foreign room",
            [](qint64, qint64 room) { return new AttachmentPagesRequest(1, room, 10); }, false },
        { "latest messages, member room",
            [](qint64 room, qint64) { return new LatestTextMessagesInRoomRequest(1, room, 0, 10); },
            true },
        { "latest messages, foreign room",
            [](qint64, qint64 room) { return new LatestTextMessagesInRoomRequest(1, room, 0, 10); },
            false },
        { "typing, member room",
            [](qint64 room, qint64) { return new TypingStateBroadcast(0, room, true, -1, 0); },
            true },
        { "typing, foreign room",
            [](qint64, qint64 room) { return new TypingStateBroadcast(0, room, true, -1, 0); },
            false },
    };
    // The order of the cases does not matter: the checks put questions to the engine, and this
    // test adds no rooms or messages between them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<NetworkMessage> message(c.make(m_memberRoom, m_foreignRoom));
        // Only granted or not is compared, so the wording of a refusal may change without touching
        // this test.
        EXPECT_EQ(check(m_user, *message).isGranted(), c.isGrantedToMember);
    }
}

// A request with message id -1 refers to the latest message of the room. While that message is
// younger than 15 seconds, the attachment is judged like one that arrives with a new message; from
// 15,000 ms on, the rule for existing messages applies. The cases stand on both sides of that
// limit.
TEST_F(PermissionCheckerTest, AttachmentToTheLatestMessageFollowsItsAge)
{
    // Read once, before the cases. Real time moves on until the checker looks at the clock, so a
    // message is at least as old as its case says. That cannot hurt the 15,000 ms case, but it is
    // why the case just below the limit needs a margin.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case
    {
        const char* name;
        qint64 ageMillis;
        // Tells which of the two rules must give the answer. The decision is then compared with
        // that rule directly.
        bool isJudgedAsNewMessage;
    };
    // With the margin the second case is 14999 - 1000 = 13999 ms old, so the test may take up to
    // about a second before the message crosses the limit of 15,000 ms.
    const QList<Case> cases {
        { "just posted", 0, true },
        { "14,999 ms old", 14999 - 1000, true }, // a margin for the time the test itself takes
        { "15,000 ms old", 15000, false },
        { "an hour old", 3600 * 1000, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new room for each case, so that its only message is also its latest one. In a shared
        // room, a message from an earlier case could be the latest and decide the answer.
        const qint64 room = addPublicRoom({ m_user });
        // The last argument is the creation time. Moving it into the past makes an old message
        // without any waiting: an hour old means `now` minus 3,600,000 ms.
        addTextMessage(m_user, room, 0, now - c.ageMillis);
        // The -1 stands where a message id would be and asks for the latest message of the room.
        const CreateAttachmentRequest request(1, room, -1, QStringLiteral("a.txt"), 3);
        const Permission permission = check(m_user, request);
        if (c.isJudgedAsNewMessage) {
            // The rule is asked about the room and not about a message, with the same arguments
            // that the test on empty text uses.
            const CreateAttachmentWithNewTextMessagePermissionWatcher rule(
                room, false, m_user, engine());
            EXPECT_EQ(permission, rule.permission());
            // The equality above would also hold for two equal refusals, so the grant is required
            // separately.
            EXPECT_TRUE(permission.isGranted());
        } else {
            // The rule for existing messages, asked about the id -1 of the request.
            const CreateAttachmentForExistingTextMessagePermissionWatcher rule(
                -1, m_user, engine());
            EXPECT_EQ(permission, rule.permission());
            // Proves that the two outcomes really differ: bob is the member who wrote the message,
            // and he is refused solely because of its age.
            EXPECT_TRUE(permission.isDenied());
        }
    }
}

// Checks the two ways in which the message of an attachment cannot be found: the room has no
// latest message, or the given id names none. Bob is a member of the room in both cases, so the
// refusal does not come from his membership.
TEST_F(PermissionCheckerTest, AttachmentWithoutItsMessageIsRefusedWithTheEngineText)
{
    struct Case
    {
        const char* name;
        // Either -1 for the latest message of the room, or an explicit id. `m_memberRoom` gets no
        // message in this test, so -1 finds nothing to refer to.
        qint64 textMessageId;
        QString expected;
    };
    // The id from the request appears unchanged in the text, the -1 included. The number 987654 is
    // simply far above any message id that this fixture creates.
    const QList<Case> cases {
        { "no latest message in the room", -1,
            QStringLiteral("Permission denied: TextMessage not found by textMessageId=-1.") },
        { "unknown message id", 987654,
            QStringLiteral("Permission denied: TextMessage not found by textMessageId=987654.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CreateAttachmentRequest request(
            1, m_memberRoom, c.textMessageId, QStringLiteral("a"), 1);
        // Compares the full text that the user would see, so the reason and the id in it are both
        // fixed by this test.
        EXPECT_EQ(check(m_user, request).displayText(), c.expected);
    }
}

// Creating and editing text messages have no row in the table of watchers, because the rule
// depends on the content: on whether the text is empty, whether the message is a comment, and
// whether the type changes. Each block builds a request and the watcher that should decide it, and
// then compares the two.
TEST_F(PermissionCheckerTest, TextMessageRulesFollowTextAndType)
{
    // Serves both as the message that is commented on and as the one that is edited, so bob is its
    // author in each edit below.
    const qint64 message = addTextMessage(m_user, m_memberRoom);
    const TextMarkupType plain = TextMarkupType::TextPlain;

    // Empty text needs the attachment rule first; in a foreign room its denial is the answer.
    const CreateTextMessageRequest emptyText(
        1, m_foreignRoom, 0, TextMessageType::Regular, plain, QString(), {});
    // Asked with the foreign room, where bob is not a member, so that this rule refuses and its
    // answer can be recognised.
    const CreateAttachmentWithNewTextMessagePermissionWatcher attachmentRule(
        m_foreignRoom, false, m_user, engine());
    // A precondition and therefore fatal: the checker returns this rule's answer early only when
    // it is a refusal. If the rule granted, the comparison below would no longer show that it was
    // asked first.
    ASSERT_TRUE(attachmentRule.permission().isDenied());
    EXPECT_EQ(check(m_user, emptyText), attachmentRule.permission());

    // The third argument names the message that is commented on; the request above passes 0 there
    // because it is no comment. The text is not empty, so the attachment rule does not come into
    // play.
    const CreateTextMessageRequest comment(
        1, m_memberRoom, message, TextMessageType::Issue, plain, QStringLiteral("x"), {});
    // The `true` marks a comment, and the type is handed over as well. Both have to match what the
    // request above carries.
    const CreateTextMessagePermissionWatcher commentRule(
        m_memberRoom, true, TextMessageType::Issue, m_user, engine());
    EXPECT_EQ(check(m_user, comment), commentRule.permission());

    // Keeps the type `Regular`, so this counts as a pure edit of the text and is compared with the
    // watcher that takes no type.
    const UpdateTextMessageRequest sameType(
        1, message, TextMessageType::Regular, plain, QStringLiteral("y"), {});
    const UpdateTextMessagePermissionWatcher editRule(message, m_user, engine());
    EXPECT_EQ(check(m_user, sameType), editRule.permission());

    const UpdateTextMessageRequest newType(
        1, message, TextMessageType::Meeting, plain, QStringLiteral("y"), {});
    // The new type becomes an argument of the rule, because changing the type is a separate
    // question from changing the text. It must be the same type as in the request.
    const UpdateTextMessagePermissionWatcher typeRule(
        message, TextMessageType::Meeting, m_user, engine());
    EXPECT_EQ(check(m_user, newType), typeRule.permission());

    // To tell a change of type from a plain edit, the stored message has to be looked up. With an
    // id that names no message the answer is the refusal text, the same wording as for
    // attachments.
    const UpdateTextMessageRequest missing(
        1, 987654, TextMessageType::Regular, plain, QStringLiteral("y"), {});
    EXPECT_EQ(check(m_user, missing).displayText(),
        QStringLiteral("Permission denied: TextMessage not found by textMessageId=987654."));
}

// Fixes who may see a user's sessions: the user himself, and an administrator who is active. The
// cases change one condition at a time, so each refusal can be traced to a single cause.
TEST_F(PermissionCheckerTest, SessionListOfAnotherUserNeedsAnActiveAdministrator)
{
    // The id must be read before the user is created, because `createUser()` is given a finished
    // user that already contains it.
    const qint64 inactiveAdmin = engine()->userEngine()->nextUserId();
    // Created directly through the engine, since the status has to be `Suspended` while the
    // administrator flag is `true`. Compared with alice this isolates the status: both are
    // administrators, but only one of them is active.
    engine()->userEngine()->createUser(User(inactiveAdmin, QStringLiteral("dave"), QString(),
        UserStatus::Suspended, true, UserProperties(), 1, 2));
    struct Case
    {
        const char* name;
        qint64 requester;
        // The user whose sessions are requested. Equal to `requester` only in the first case,
        // which is the one where no administrator rights are needed.
        qint64 asked;
        QString expected;
    };
    // These refusals carry no reason, so their text is just "Permission denied." without a colon.
    // The requester 987654 does not exist in the engine, and he is expected to be refused like a
    // plain user and not to cause an error.
    const QList<Case> cases {
        { "own list", m_user, m_user, QStringLiteral("Permission granted.") },
        { "administrator", m_admin, m_user, QStringLiteral("Permission granted.") },
        { "suspended administrator", inactiveAdmin, m_user, QStringLiteral("Permission denied.") },
        { "plain user", m_user, m_other, QStringLiteral("Permission denied.") },
        { "unknown requester", 987654, m_user, QStringLiteral("Permission denied.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request is a temporary that lives until the end of the full expression, which is
        // long enough because `displayText()` is called within the same expression.
        EXPECT_EQ(
            check(c.requester, UserSessionInfosRequest(1, c.asked)).displayText(), c.expected);
    }
}

} // namespace
