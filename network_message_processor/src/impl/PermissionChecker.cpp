/*
 * Decides whether one user may have one network message carried out, and answers with a
 * Permission. The message's type picks the rule: an outright grant, a test shared by the
 * administrative requests, or a permission watcher fed with the ids and values read from the
 * message. Where the rule depends on a stored message, on the request's text or on whose data is
 * asked for, checkPermission hands over to one of the helper methods below it. Each decision is
 * made afresh from the engine's state at the time of the call and is not updated later. A message
 * that matches no rule is refused, so a new message type stays unusable until it gets a case here.
 */
#include "network_message_processor/src/impl/PermissionChecker.h"

#include "client_server_protocol/src/TypingStateBroadcast.h"
#include "client_server_protocol/src/attachment/AttachmentPagesRequest.h"
#include "client_server_protocol/src/attachment/AttachmentsRequest.h"
#include "client_server_protocol/src/attachment/create/CreateAttachmentRequest.h"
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
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "client_server_protocol/src/room/RenamePublicRoomRequest.h"
#include "client_server_protocol/src/room/SetAutoAddNewUsersToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfAddToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfRemoveFromRoomRequest.h"
#include "client_server_protocol/src/room_picture/SetRoomPictureRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/SendScreenVideoFrameRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/delete/DeleteTextMessageRequest.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueAssigneesRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueStatusRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetMeetingDateTimeDurationRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessagePriorityRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageTypeRequest.h"
#include "client_server_protocol/src/text_message/update/UpdateTextMessageRequest.h"
#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "client_server_protocol/src/user/update/SetUserProfileFieldsRequest.h"
#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "client_server_protocol/src/user_session/UserSessionInfosRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsRequest.h"
#include "client_server_protocol/src/user_to_room_relation/RemoveUserFromPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetPublicRoomModeratorRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomArchivedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomNotificationsMutedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomPinnedRequest.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserStatus.h"
#include "permissions/src/AddUserToPublicRoomPermissionWatcher.h"
#include "permissions/src/AddUserToPublicRoomsPermissionWatcher.h"
#include "permissions/src/AdminActionPermissionWatcher.h"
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
#include "serialization/src/FlatSet.h"

#include <QDateTime>

#include <utility>

namespace network_message_processor_impl {

namespace {

using namespace client_server_protocol;

// A message is young enough to count as just posted up to this age.
constexpr qint64 kNewTextMessageMaxAgeMillis = 14999;

/// The decision of a watcher built from these arguments; the watcher decides in its
/// constructor and goes with this call, so no engine event re-evaluates it.
template <typename Watcher, typename... Args> Permission decisionOf(Args&&... args)
{
    // The arguments reach the watcher's constructor with the types they have at the call, so the
    // number and types of the arguments select the overload. A case that passes one argument more,
    // such as a message type, can therefore get a different rule from the same watcher class.
    const Watcher watcher(std::forward<Args>(args)...);
    // The permission is returned by value, so it outlives the watcher, which is destroyed on
    // return.
    return watcher.permission();
}

// Gives null, not an exception, when the object is of another class than asked for; the callers
// rely on that to reach the refusal at the end of checkPermission. The pointer refers to the
// caller's message and is valid only as long as that message is.
template <typename Message> const Message* as(const NetworkMessage& message)
{
    return dynamic_cast<const Message*>(&message);
}

} // namespace

// Stores the id and the pointer and does nothing else. The engine is used later without a null
// test, so it has to be there, and stay alive, for as long as checks are made.
PermissionChecker::PermissionChecker(qint64 requesterUserId, Engine* engine)
    : m_requesterUserId(requesterUserId)
    , m_engine(engine)
{ }

// Works in two steps: the type value selects a case, then the case casts the message to the class
// that carries its fields. Every case either returns a decision or breaks out of the switch, and
// whatever breaks out ends in the one refusal at the bottom. There is no path that grants by
// default.
Permission PermissionChecker::checkPermission(const NetworkMessage& message) const
{
    // Short names, as nearly every case passes both. In the watcher calls the ids taken from the
    // message come before the requester's id, and the engine comes after it. User and room ids are
    // plain numbers, so a swapped pair may well compile and ask about the wrong user.
    const qint64 r = m_requesterUserId;
    Engine* const e = m_engine;

    // The type is only what the message says of itself. The cases that read fields therefore still
    // check the object's class before touching it.
    switch (message.type().value()) {
    // Granted on the type alone: the requester is not looked up and no field of the message is
    // read. Putting a type into this group means that this class sets no limit on it, whichever
    // room, user or attachment it names; any such limit has to be applied where the message is
    // handled.
    case NetworkMessageType::SetUserSessionDiagnosticSettingsRequest:
    case NetworkMessageType::PresenceStatusesRequest:
    case NetworkMessageType::UserPicturesChecksumRequest:
    case NetworkMessageType::UserPictureRequest:
    case NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast:
    case NetworkMessageType::CameraSnapshotBroadcast:
    case NetworkMessageType::TextMessageSummaryChecksumsRequest:
    case NetworkMessageType::TextMessagePagesRequest:
    case NetworkMessageType::TextMessageIdToLastModifiedRequest:
    case NetworkMessageType::AttachmentSummaryChecksumsRequest:
    case NetworkMessageType::AttachmentIdToLastModifiedRequest:
    case NetworkMessageType::AttachmentFileInfoRequest:
    case NetworkMessageType::UsersToRoomsChartRequest:
    case NetworkMessageType::RoomsByRoomIdsRequest:
    case NetworkMessageType::UsersByUserIdsRequest:
    case NetworkMessageType::TextMessagesRequest:
    case NetworkMessageType::NotifyScreenSharingFinishedCommand:
    case NetworkMessageType::SetAttachmentThumbnailRequest:
    case NetworkMessageType::UserIntercomSummariesRequest:
    case NetworkMessageType::PingScoresRequest:
    case NetworkMessageType::PingTimesRequest:
    case NetworkMessageType::LogoutRequest:
    case NetworkMessageType::TransmitSvcVideoFrameRequest:
    case NetworkMessageType::SvcVideoFrameEventConfirmationCommand:
    case NetworkMessageType::RemoteUserInputEvent:
    case NetworkMessageType::UserThumbnailsRequest:
    case NetworkMessageType::IsUserNameAvailableRequest:
    case NetworkMessageType::SetVoIPDeviceTokenRequest:
    case NetworkMessageType::SetTextMessagesReadTimestampsRequest:
    case NetworkMessageType::SetPushNotificationEncryptionKeyRequest:
    case NetworkMessageType::BasicGlobalPermissionsRequest:
    case NetworkMessageType::SendInviteRequest:
    case NetworkMessageType::AcceptInviteRequest:
    case NetworkMessageType::DeclineInviteRequest:
    case NetworkMessageType::SetRemoteControlEnabledRequest:
    case NetworkMessageType::SetIdleStateRequest:
    case NetworkMessageType::SetPresenceStatusRequest:
    case NetworkMessageType::SetUserIntercomSummaryRequest:
    case NetworkMessageType::SetTextMessageUserReactionRequest:
    case NetworkMessageType::DeleteUserSessionRequest:
    case NetworkMessageType::BasicPublicRoomPermissionsRequest:
    case NetworkMessageType::BasicPrivateRoomPermissionsRequest:
    case NetworkMessageType::KeyFrameForScreenSharingRequiredRequest:
    case NetworkMessageType::TransmitVideoFrameRequest:
    case NetworkMessageType::TextMessageBundleRequest:
    case NetworkMessageType::SetUserPushNotificationOptionsRequest:
    case NetworkMessageType::SetClientDeviceTokenRequest:
    case NetworkMessageType::FirebaseOptionsRequest:
    case NetworkMessageType::RoomPicturesChecksumRequest:
    case NetworkMessageType::RoomPictureRequest:
    case NetworkMessageType::EndCallRequest:
        return Permission::granted();

    // One rule for the whole group, which depends on the requester only. No field is needed, so
    // there is no cast. A type that must also be open to some users who are not administrators
    // needs a case of its own.
    case NetworkMessageType::CreateUserRequest:
    case NetworkMessageType::SetUserNameRequest:
    case NetworkMessageType::ServerHealthRequest:
    case NetworkMessageType::SimulateServerCrashRequest:
    case NetworkMessageType::SetBasicGlobalPermissionsRequest:
    case NetworkMessageType::ServerCrashReportsRequest:
    case NetworkMessageType::DeleteServerCrashReportsRequest:
    case NetworkMessageType::SetBasicPublicRoomPermissionsRequest:
    case NetworkMessageType::SetPersonalGlobalPermissionsRequest:
    case NetworkMessageType::ForceUserToChangeItsPasswordRequest:
    case NetworkMessageType::SetBasicPrivateRoomPermissionsRequest:
    case NetworkMessageType::DirectoryServerOptionsRequest:
    case NetworkMessageType::SetDirectoryServerOptionsRequest:
    case NetworkMessageType::ServerPushNotificationOptionsRequest:
    case NetworkMessageType::SetServerPushNotificationOptionsRequest:
    case NetworkMessageType::TestPushNotificationRequest:
    case NetworkMessageType::SmtpServerOptionsRequest:
    case NetworkMessageType::SetSmtpServerOptionsRequest:
    case NetworkMessageType::SendTestEmailRequest:
    case NetworkMessageType::UserSelfRegistrationOptionsRequest:
    case NetworkMessageType::SetUserSelfRegistrationOptionsRequest:
    case NetworkMessageType::ImportUsersRequest:
    case NetworkMessageType::ClearStorageCacheRequest:
    case NetworkMessageType::WebClientOptionsRequest:
    case NetworkMessageType::SetWebClientOptionsRequest:
    case NetworkMessageType::ResetServerIdRequest:
        return decisionOf<AdminActionPermissionWatcher>(r, e);

    // The pattern of the cases that follow: the cast sits in the condition, so the fields can be
    // read only when it succeeded. Sending file data, updating an attachment's state and setting
    // its file checksum all ask the same upload watcher about the attachment, so a change to that
    // watcher affects all three.
    case NetworkMessageType::AppendAttachmentChunkRequest:
        if (const auto* m = as<AppendAttachmentChunkRequest>(message))
            return decisionOf<UploadAttachmentPermissionWatcher>(m->attachmentId(), r, e);
        // Reached only when the cast gave null. Without the break, control would fall into the
        // next case and the message would be tried against a rule for another type.
        break;
    case NetworkMessageType::AttachmentChunkRequest:
        if (const auto* m = as<AttachmentChunkRequest>(message))
            return decisionOf<DownloadAttachmentPermissionWatcher>(m->attachmentId(), r, e);
        break;
    // Announcing that one is typing needs the right to post in the room. The false stands where
    // checkCreateTextMessage passes whether the message belongs to a discussion, so typing is
    // judged as for a message outside one. No message type is passed, as none is known yet.
    case NetworkMessageType::TypingStateBroadcast:
        if (const auto* m = as<TypingStateBroadcast>(message))
            return decisionOf<CreateTextMessagePermissionWatcher>(m->roomId(), false, r, e);
        break;
    // Reading is decided per room: attachment pages, the latest messages and the messages of a
    // room share this watcher, so access to one of these lists means access to the others.
    case NetworkMessageType::AttachmentPagesRequest:
        if (const auto* m = as<AttachmentPagesRequest>(message))
            return decisionOf<ReadRoomContentPermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::UpdateAttachmentStateRequest:
        if (const auto* m = as<UpdateAttachmentStateRequest>(message))
            return decisionOf<UploadAttachmentPermissionWatcher>(m->attachmentId(), r, e);
        break;
    // The first id is the user whose password is to be set, the second the one who asks. They are
    // equal when users change their own password, and the watcher needs both to tell the two
    // situations apart.
    case NetworkMessageType::SetUserPasswordRequest:
        if (const auto* m = as<SetUserPasswordRequest>(message))
            return decisionOf<SetUserPasswordPermissionWatcher>(m->userId(), r, e);
        break;
    // A thumbnail shows part of the file's content, so it takes the same permission as downloading
    // the file itself.
    case NetworkMessageType::AttachmentThumbnailRequest:
        if (const auto* m = as<AttachmentThumbnailRequest>(message))
            return decisionOf<DownloadAttachmentPermissionWatcher>(m->attachmentId(), r, e);
        break;
    // The rule depends on the text message that the attachment is to hang on, which has to be
    // looked up first; see checkCreateAttachment.
    case NetworkMessageType::CreateAttachmentRequest:
        if (const auto* m = as<CreateAttachmentRequest>(message))
            return checkCreateAttachment(m->roomId(), m->textMessageId());
        break;
    // Passes the ids together, so there is one decision for the whole request: it is granted or
    // denied as a unit, not attachment by attachment.
    case NetworkMessageType::AttachmentsRequest:
        if (const auto* m = as<AttachmentsRequest>(message))
            return decisionOf<DownloadAttachmentPermissionWatcher>(m->attachmentIds(), r, e);
        break;
    case NetworkMessageType::LatestTextMessagesInRoomRequest:
        if (const auto* m = as<LatestTextMessagesInRoomRequest>(message))
            return decisionOf<ReadRoomContentPermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::SetUserProfileFieldsRequest:
        if (const auto* m = as<SetUserProfileFieldsRequest>(message))
            return decisionOf<UpdateUserProfilePermissionWatcher>(m->userId(), r, e);
        break;
    // The wanted role goes along, so the watcher can tell giving the role from taking it away.
    // Here the flag stands between the requester and the engine, unlike in
    // SetPublicRoomModeratorRequest, where it comes before the requester.
    case NetworkMessageType::SetUserAdminRoleRequest:
        if (const auto* m = as<SetUserAdminRoleRequest>(message))
            return decisionOf<SetUserAdminRolePermissionWatcher>(m->userId(), r, m->isAdmin(), e);
        break;
    // A user's picture counts as part of the profile and follows the same rule as the profile
    // fields.
    case NetworkMessageType::SetUserPictureRequest:
        if (const auto* m = as<SetUserPictureRequest>(message))
            return decisionOf<UpdateUserProfilePermissionWatcher>(m->userId(), r, e);
        break;
    // The watcher takes two status arguments: first UserStatus::all(), then the single status that
    // the request wants to set. The user's present status is not passed from here.
    case NetworkMessageType::SetUserStatusRequest:
        if (const auto* m = as<SetUserStatusRequest>(message))
            return decisionOf<SetUserStatusPermissionWatcher>(
                m->userId(), UserStatus::all(), m->userStatus(), r, e);
        break;
    // Depends on the requester only, so there is no cast, and a message object of another class
    // would not be noticed at this point. SearchUserRequest is handled in the same way.
    case NetworkMessageType::CreatePublicRoomRequest:
        return decisionOf<CreatePublicRoomPermissionWatcher>(r, e);
    case NetworkMessageType::DeleteRoomRequest:
        if (const auto* m = as<DeleteRoomRequest>(message))
            return decisionOf<DeleteRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    // Changing a public room takes the right to moderate it. Seven requests share this watcher:
    // renaming, the specific and the personal room permissions, the automatic adding of new users,
    // the two self-service settings and the room picture. A different rule for one of them needs
    // another watcher in its case, not a change to the shared one.
    case NetworkMessageType::RenamePublicRoomRequest:
        if (const auto* m = as<RenamePublicRoomRequest>(message))
            return decisionOf<ModeratePublicRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::CreatePrivateRoomRequest:
        if (const auto* m = as<CreatePrivateRoomRequest>(message))
            return decisionOf<CreatePrivateRoomPermissionWatcher>(m->userId(), r, e);
        break;
    // Archiving, pinning and muting share one watcher that gets the room but not the wanted value.
    // Setting and clearing such a flag are therefore decided alike.
    case NetworkMessageType::SetRoomArchivedRequest:
        if (const auto* m = as<SetRoomArchivedRequest>(message))
            return decisionOf<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(m->roomId(), r, e);
        break;
    // Renaming and deleting an attachment are one permission: who may do the one may do the other.
    case NetworkMessageType::RenameAttachmentRequest:
        if (const auto* m = as<RenameAttachmentRequest>(message))
            return decisionOf<RenameOrDeleteAttachmentPermissionWatcher>(m->attachmentId(), r, e);
        break;
    case NetworkMessageType::DeleteAttachmentRequest:
        if (const auto* m = as<DeleteAttachmentRequest>(message))
            return decisionOf<RenameOrDeleteAttachmentPermissionWatcher>(m->attachmentId(), r, e);
        break;
    // The room comes first and the user second here, while the requests that add or remove a user
    // pass the user before the room. Mind the order when copying a case.
    case NetworkMessageType::SetPublicRoomModeratorRequest:
        if (const auto* m = as<SetPublicRoomModeratorRequest>(message))
            return decisionOf<SetPublicRoomModeratorPermissionWatcher>(
                m->roomId(), m->targetUserId(), m->isModerator(), r, e);
        break;
    case NetworkMessageType::CreateTextMessageRequest:
        if (const auto* m = as<CreateTextMessageRequest>(message))
            return checkCreateTextMessage(*m);
        break;
    case NetworkMessageType::UpdateTextMessageRequest:
        if (const auto* m = as<UpdateTextMessageRequest>(message))
            return checkUpdateTextMessage(*m);
        break;
    case NetworkMessageType::DeleteTextMessageRequest:
        if (const auto* m = as<DeleteTextMessageRequest>(message))
            return decisionOf<DeleteTextMessagePermissionWatcher>(m->textMessageId(), r, e);
        break;
    case NetworkMessageType::SearchUserRequest:
        return decisionOf<SearchUserPermissionWatcher>(r, e);
    case NetworkMessageType::SetRoomPinnedRequest:
        if (const auto* m = as<SetRoomPinnedRequest>(message))
            return decisionOf<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(m->roomId(), r, e);
        break;
    // The user to be added may be the requester or somebody else; both ids go to the watcher,
    // which can tell joining a room from adding another person to it.
    case NetworkMessageType::AddUserToPublicRoomRequest:
        if (const auto* m = as<AddUserToPublicRoomRequest>(message))
            return decisionOf<AddUserToPublicRoomPermissionWatcher>(
                m->userId(), m->roomId(), r, e, false);
        break;
    case NetworkMessageType::RemoveUserFromPublicRoomRequest:
        if (const auto* m = as<RemoveUserFromPublicRoomRequest>(message))
            return decisionOf<RemoveUserFromPublicRoomPermissionWatcher>(
                m->userId(), m->roomId(), r, e);
        break;
    case NetworkMessageType::SendNudgeRequest:
        if (const auto* m = as<SendNudgeRequest>(message))
            return decisionOf<CanSendNudgePermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::SetRoomNotificationsMutedRequest:
        if (const auto* m = as<SetRoomNotificationsMutedRequest>(message))
            return decisionOf<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::RenewWebApiAccessTokenRequest:
        if (const auto* m = as<RenewWebApiAccessTokenRequest>(message))
            return decisionOf<CanRenewWebApiAccessTokenPermissionWatcher>(m->targetUserId(), r, e);
        break;
    case NetworkMessageType::SendScreenVideoFrameRequest:
        if (const auto* m = as<SendScreenVideoFrameRequest>(message))
            return decisionOf<ShareScreenPermissionWatcher>(m->roomId(), r, e);
        break;
    // Assignees, priority, issue type and issue status share this watcher. It gets the message id
    // but not the new value, so the decision is the same whichever value is asked for.
    case NetworkMessageType::SetIssueAssigneesRequest:
        if (const auto* m = as<SetIssueAssigneesRequest>(message))
            return decisionOf<SetIssuePropertyPermissionWatcher>(m->textMessageId(), r, e);
        break;
    case NetworkMessageType::SetAttachmentFileChecksumRequest:
        if (const auto* m = as<SetAttachmentFileChecksumRequest>(message))
            return decisionOf<UploadAttachmentPermissionWatcher>(m->attachmentId(), r, e);
        break;
    // The wanted type is passed, which selects the same overload as checkUpdateTextMessage uses
    // for an edit that changes the type. Both ways of changing a type thus get the same decision.
    case NetworkMessageType::SetTextMessageTypeRequest:
        if (const auto* m = as<SetTextMessageTypeRequest>(message))
            return decisionOf<UpdateTextMessagePermissionWatcher>(
                m->textMessageId(), m->textMessageType(), r, e);
        break;
    case NetworkMessageType::SetTextMessagePriorityRequest:
        if (const auto* m = as<SetTextMessagePriorityRequest>(message))
            return decisionOf<SetIssuePropertyPermissionWatcher>(m->textMessageId(), r, e);
        break;
    case NetworkMessageType::SetIssueTypeRequest:
        if (const auto* m = as<SetIssueTypeRequest>(message))
            return decisionOf<SetIssuePropertyPermissionWatcher>(m->textMessageId(), r, e);
        break;
    case NetworkMessageType::SetIssueStatusRequest:
        if (const auto* m = as<SetIssueStatusRequest>(message))
            return decisionOf<SetIssuePropertyPermissionWatcher>(m->textMessageId(), r, e);
        break;
    // Uses the overload without a type, so setting the date and duration is judged as an edit that
    // leaves the message's type alone.
    case NetworkMessageType::SetMeetingDateTimeDurationRequest:
        if (const auto* m = as<SetMeetingDateTimeDurationRequest>(message))
            return decisionOf<UpdateTextMessagePermissionWatcher>(m->textMessageId(), r, e);
        break;
    case NetworkMessageType::UserSessionInfosRequest:
        if (const auto* m = as<UserSessionInfosRequest>(message))
            return checkUserSessionInfos(m->userId());
        break;
    case NetworkMessageType::SetSpecificRoomPermissionsRequest:
        if (const auto* m = as<SetSpecificRoomPermissionsRequest>(message))
            return decisionOf<ModeratePublicRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::SetPersonalRoomPermissionsRequest:
        if (const auto* m = as<SetPersonalRoomPermissionsRequest>(message))
            return decisionOf<ModeratePublicRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    // Clearing the history takes the same permission as deleting the room.
    case NetworkMessageType::ClearChatHistoryRequest:
        if (const auto* m = as<ClearChatHistoryRequest>(message))
            return decisionOf<DeleteRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::SetAutoAddNewUsersToRoomRequest:
        if (const auto* m = as<SetAutoAddNewUsersToRoomRequest>(message))
            return decisionOf<ModeratePublicRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::SetCanUsersSelfAddToRoomRequest:
        if (const auto* m = as<SetCanUsersSelfAddToRoomRequest>(message))
            return decisionOf<ModeratePublicRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    case NetworkMessageType::SetCanUsersSelfRemoveFromRoomRequest:
        if (const auto* m = as<SetCanUsersSelfRemoveFromRoomRequest>(message))
            return decisionOf<ModeratePublicRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    // The id is that of the room to be copied, since the new room does not exist yet when this is
    // decided.
    case NetworkMessageType::ClonePublicRoomRequest:
        if (const auto* m = as<ClonePublicRoomRequest>(message))
            return decisionOf<ClonePublicRoomPermissionWatcher>(m->roomIdToBeCloned(), r, e);
        break;
    // All the rooms go into one decision, so the request is granted or denied as a whole. The last
    // argument is the same as for a single room, which keeps the two requests alike.
    case NetworkMessageType::AddUserToPublicRoomsRequest:
        if (const auto* m = as<AddUserToPublicRoomsRequest>(message))
            return decisionOf<AddUserToPublicRoomsPermissionWatcher>(
                m->userId(), m->roomIds(), r, e, false);
        break;
    // Both ends matter: the attachment that is to leave its message and the message that is to
    // receive it. One watcher judges them together.
    case NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest:
        if (const auto* m = as<MoveAttachmentToAnotherTextMessageRequest>(message))
            return decisionOf<MoveAttachmentToAnotherTextMessagePermissionWatcher>(
                m->attachmentIdToBeMoved(), m->textMessageIdToMoveInto(), r, e);
        break;
    case NetworkMessageType::TextMessagesInRoomRequest:
        if (const auto* m = as<TextMessagesInRoomRequest>(message))
            return decisionOf<ReadRoomContentPermissionWatcher>(m->roomId(), r, e);
        break;
    // A known type that is refused for everyone. It returns with its own reason, so unlike an
    // unknown type it leaves no warning in the log.
    case NetworkMessageType::UdpPingRequest:
        return Permission::denied(QStringLiteral("Unsupported Protocol"));
    case NetworkMessageType::SetRoomPictureRequest:
        if (const auto* m = as<SetRoomPictureRequest>(message))
            return decisionOf<ModeratePublicRoomPermissionWatcher>(m->roomId(), r, e);
        break;
    // The conversion fixes the argument's type before decisionOf forwards it; otherwise the
    // constructor would be offered whatever type roomId() has in this message. Starting and
    // accepting a call need the same permission in the room.
    case NetworkMessageType::StartCallRequest:
        if (const auto* m = as<StartCallRequest>(message))
            return decisionOf<CanCallPermissionWatcher>(qint64(m->roomId()), r, e);
        break;
    case NetworkMessageType::AcceptCallRequest:
        if (const auto* m = as<AcceptCallRequest>(message))
            return decisionOf<CanCallPermissionWatcher>(qint64(m->roomId()), r, e);
        break;
    // Types without a case join the failed casts in the refusal below.
    default:
        break;
    }

    // Unknown types, and a message whose object is not of its type's class.
    const QString text = QStringLiteral("Unexpected NetworkMessage: ") + message.toStringBounded();
    // The same text goes to the log and into the refusal, so a report from a client can be matched
    // with the server's log line. noquote() keeps Qt from putting the string in quotes and
    // escaping it.
    qWarning().noquote() << text;
    return Permission::denied(QStringLiteral("PermissionManager: ") + text);
}

// Finds the text message concerned, then chooses between two rules: one for an attachment that
// arrives together with its message, and one for adding a file to a message that has been standing
// for a while. A message and its attachments come in separate requests, so the age of the stored
// message serves to tell the two apart.
Permission PermissionChecker::checkCreateAttachment(qint64 roomId, qint64 textMessageId) const
{
    TextMessageEngine* const textMessages = m_engine->textMessageEngine();
    // The id -1 means that the request names no message; the requester's own last message in the
    // given room is taken instead. With any other id the room in the request plays no part in the
    // lookup.
    const TextMessage textMessage = textMessageId == -1
        ? textMessages->lastTextMessageByUserIdAndRoomId(m_requesterUserId, roomId)
        : textMessages->findTextMessageByTextMessageId(textMessageId);
    // Has to come before the fields are read: with no message found there is neither an age nor a
    // room to judge by, and the request is refused.
    if (textMessage.isNull()) {
        return Permission::denied(
            EngineError::msgTextMessageNotFoundByTextMessageId(textMessageId));
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 created = textMessage.createdUtcMillis();
    // Both ends of the range count as new. With now at 1000000, a message created from 985001 to
    // 1000000 is new, and one created at 985000 is not. A creation time ahead of the clock, such
    // as 1000001, is not new either, so a wrong future time cannot keep a message new for long.
    const bool isNew = created <= now && created >= now - kNewTextMessageMaxAgeMillis;
    // A message without text counts as new at any age: it exists only to carry attachments, so a
    // file that arrives late, after a slow upload of others for instance, still belongs to its
    // creation.
    if (isNew || textMessage.text().isEmpty()) {
        // The room and the discussion flag come from the stored message, not from the request, so
        // the decision is about the room in which the attachment will really appear.
        return decisionOf<CreateAttachmentWithNewTextMessagePermissionWatcher>(
            textMessage.roomId(), textMessage.isComment(), m_requesterUserId, m_engine);
    }
    return decisionOf<CreateAttachmentForExistingTextMessagePermissionWatcher>(
        textMessageId, m_requesterUserId, m_engine);
}

// A message with text needs the right to post. One without text needs two rights, that to create
// attachments and that to post, and the attachment right is asked first, so its reason is the one
// returned when both are missing.
Permission PermissionChecker::checkCreateTextMessage(
    const client_server_protocol::CreateTextMessageRequest& request) const
{
    // Posting in a discussion, that is below a parent message, may be permitted differently from
    // posting in the room itself; both watchers below get this flag.
    const bool isInDiscussion
        = TextMessage::isParentTextMessageIdDefined(request.parentTextMessageId());
    // An empty text is taken as the announcement of attachments to follow. Asking now keeps an
    // empty message from being created for a user whose files would then be refused.
    if (request.text().isEmpty()) {
        const Permission attachmentPermission
            = decisionOf<CreateAttachmentWithNewTextMessagePermissionWatcher>(
                request.roomId(), isInDiscussion, m_requesterUserId, m_engine);
        // Only a refusal ends the check here. A grant is not enough by itself and goes on to the
        // posting rule.
        if (attachmentPermission.isDenied()) {
            return attachmentPermission;
        }
    }
    return decisionOf<CreateTextMessagePermissionWatcher>(
        request.roomId(), isInDiscussion, request.textMessageType(), m_requesterUserId, m_engine);
}

// An update request always carries a message type, even when only the text was edited. The stored
// message is read to find out whether the type would really change, as that selects the rule.
Permission PermissionChecker::checkUpdateTextMessage(
    const client_server_protocol::UpdateTextMessageRequest& request) const
{
    const TextMessage stored
        = m_engine->textMessageEngine()->findTextMessageByTextMessageId(request.textMessageId());
    // Without a stored message there is no type to compare with, so a missing one is refused
    // before the comparison.
    if (stored.isNull()) {
        return Permission::denied(
            EngineError::msgTextMessageNotFoundByTextMessageId(request.textMessageId()));
    }
    // A request that repeats the stored type is a plain edit and is judged without a type. Only a
    // differing type is handed to the watcher, so users who may edit but not change types can
    // still correct their text.
    if (request.textMessageType() == stored.textMessageType()) {
        return decisionOf<UpdateTextMessagePermissionWatcher>(
            request.textMessageId(), m_requesterUserId, m_engine);
    }
    return decisionOf<UpdateTextMessagePermissionWatcher>(
        request.textMessageId(), request.textMessageType(), m_requesterUserId, m_engine);
}

// Three outcomes in order: one's own sessions are granted without a look at the user data, those
// of others are granted to an active administrator, and everything else is denied without a reason
// text.
Permission PermissionChecker::checkUserSessionInfos(qint64 userId) const
{
    if (userId == m_requesterUserId) {
        return Permission::granted();
    }
    // Another user's sessions (their devices and addresses) are an administrator's business:
    // a suspended administrator is no longer one.
    const User requester = m_engine->userEngine()->findUserByUserId(m_requesterUserId);
    // The null test covers a requester id for which no user is found. The status is compared with
    // Active rather than with the suspended state, so an administrator in any other status is
    // refused too.
    if (!requester.isNull() && requester.isAdmin() && requester.status() == UserStatus::Active) {
        return Permission::granted();
    }
    return Permission::denied();
}

} // namespace network_message_processor_impl
