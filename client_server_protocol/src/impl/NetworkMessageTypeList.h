#pragma once

// The message registry: every message type number with its class, in ascending order. It is
// the one list that decoding, cloning and the type-name checks expand, so a type added here
// is handled by all of them at once. Include only from .cpp files: it pulls in every class.

#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/TypingStateBroadcast.h"
#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedRequest.h"
#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedResponse.h"
#include "client_server_protocol/src/attachment/AttachmentPagesRequest.h"
#include "client_server_protocol/src/attachment/AttachmentPagesResponse.h"
#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsRequest.h"
#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsResponse.h"
#include "client_server_protocol/src/attachment/AttachmentsRequest.h"
#include "client_server_protocol/src/attachment/AttachmentsResponse.h"
#include "client_server_protocol/src/attachment/create/AttachmentCreatedEvent.h"
#include "client_server_protocol/src/attachment/create/CreateAttachmentRequest.h"
#include "client_server_protocol/src/attachment/create/CreateAttachmentResponse.h"
#include "client_server_protocol/src/attachment/delete/AttachmentDeletedEvent.h"
#include "client_server_protocol/src/attachment/delete/DeleteAttachmentRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"
#include "client_server_protocol/src/attachment/move_to_another_text_message/MoveAttachmentToAnotherTextMessageRequest.h"
#include "client_server_protocol/src/attachment/thumbnail/AttachmentThumbnailRequest.h"
#include "client_server_protocol/src/attachment/thumbnail/AttachmentThumbnailResponse.h"
#include "client_server_protocol/src/attachment/thumbnail/SetAttachmentThumbnailRequest.h"
#include "client_server_protocol/src/attachment/update/AttachmentChangedEvent.h"
#include "client_server_protocol/src/attachment/update/RenameAttachmentRequest.h"
#include "client_server_protocol/src/attachment/update/SetAttachmentFileChecksumRequest.h"
#include "client_server_protocol/src/attachment/update/UpdateAttachmentStateRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkResponse.h"
#include "client_server_protocol/src/attachment/upload/AttachmentChecksumCalculationProgressBroadcast.h"
#include "client_server_protocol/src/attachment/upload/AttachmentFileInfoRequest.h"
#include "client_server_protocol/src/attachment/upload/AttachmentFileInfoResponse.h"
#include "client_server_protocol/src/attachment/upload/AttachmentUploadProgressEvent.h"
#include "client_server_protocol/src/call/AcceptCallRequest.h"
#include "client_server_protocol/src/call/CallAcceptedEvent.h"
#include "client_server_protocol/src/call/CallEndedEvent.h"
#include "client_server_protocol/src/call/EndCallRequest.h"
#include "client_server_protocol/src/call/IncomingCallEvent.h"
#include "client_server_protocol/src/call/StartCallRequest.h"
#include "client_server_protocol/src/diagnostics/ClearStorageCacheRequest.h"
#include "client_server_protocol/src/diagnostics/ClearStorageCacheResponse.h"
#include "client_server_protocol/src/diagnostics/SetUserSessionDiagnosticSettingsRequest.h"
#include "client_server_protocol/src/diagnostics/SimulateServerCrashRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingScoresRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingScoresResponse.h"
#include "client_server_protocol/src/diagnostics/ping/PingTimesRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingTimesResponse.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/diagnostics/ping/UdpPingRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/DeleteServerCrashReportsRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsResponse.h"
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthRequest.h"
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthResponse.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionRequest.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LogoutRequest.h"
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenRequest.h"
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenResponse.h"
#include "client_server_protocol/src/invitations/AcceptInviteRequest.h"
#include "client_server_protocol/src/invitations/DeclineInviteRequest.h"
#include "client_server_protocol/src/invitations/InviteAcceptedEvent.h"
#include "client_server_protocol/src/invitations/InviteDeclinedEvent.h"
#include "client_server_protocol/src/invitations/InviteReceivedEvent.h"
#include "client_server_protocol/src/invitations/SendInviteRequest.h"
#include "client_server_protocol/src/nudge/NudgeEvent.h"
#include "client_server_protocol/src/nudge/SendNudgeRequest.h"
#include "client_server_protocol/src/permissions/SetPersonalGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/SetPersonalRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/SetSpecificRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsResponse.h"
#include "client_server_protocol/src/permissions/basic_global/SetBasicGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsResponse.h"
#include "client_server_protocol/src/permissions/private_room/SetBasicPrivateRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsResponse.h"
#include "client_server_protocol/src/permissions/public_room/SetBasicPublicRoomPermissionsRequest.h"
#include "client_server_protocol/src/presence_status/PresenceStatusChangedEvent.h"
#include "client_server_protocol/src/presence_status/PresenceStatusesRequest.h"
#include "client_server_protocol/src/presence_status/PresenceStatusesResponse.h"
#include "client_server_protocol/src/presence_status/SetIdleStateRequest.h"
#include "client_server_protocol/src/presence_status/SetPresenceStatusRequest.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsChangedEvent.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsRequest.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsResponse.h"
#include "client_server_protocol/src/push_notifications/SetClientDeviceTokenRequest.h"
#include "client_server_protocol/src/push_notifications/SetPushNotificationEncryptionKeyRequest.h"
#include "client_server_protocol/src/push_notifications/SetUserPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/room/ClearChatHistoryRequest.h"
#include "client_server_protocol/src/room/ClonePublicRoomRequest.h"
#include "client_server_protocol/src/room/ClonePublicRoomResponse.h"
#include "client_server_protocol/src/room/CreatePrivateRoomRequest.h"
#include "client_server_protocol/src/room/CreatePrivateRoomResponse.h"
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "client_server_protocol/src/room/RenamePublicRoomRequest.h"
#include "client_server_protocol/src/room/RoomsByRoomIdsRequest.h"
#include "client_server_protocol/src/room/RoomsByRoomIdsResponse.h"
#include "client_server_protocol/src/room/SetAutoAddNewUsersToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfAddToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfRemoveFromRoomRequest.h"
#include "client_server_protocol/src/room_picture/RoomPictureChangedEvent.h"
#include "client_server_protocol/src/room_picture/RoomPictureRequest.h"
#include "client_server_protocol/src/room_picture/RoomPictureResponse.h"
#include "client_server_protocol/src/room_picture/RoomPicturesChecksumRequest.h"
#include "client_server_protocol/src/room_picture/RoomPicturesChecksumResponse.h"
#include "client_server_protocol/src/room_picture/SetRoomPictureRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/NotifyScreenSharingFinishedCommand.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteControlEnabledEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteUserInputEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenSharingFinishedEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenVideoFrameEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/SendScreenVideoFrameRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/SetRemoteControlEnabledRequest.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsResponse.h"
#include "client_server_protocol/src/server_property/directory_server_options/SetDirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_id/ResetServerIdRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsResponse.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/SetServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/TestPushNotificationRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailResponse.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SetSmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsResponse.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/SetUserSelfRegistrationOptionsRequest.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsRequest.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsResponse.h"
#include "client_server_protocol/src/server_property/web_client_options/SetWebClientOptionsRequest.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsRequest.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsResponse.h"
#include "client_server_protocol/src/telemetry/SetTelemetryEventsEnabledRequest.h"
#include "client_server_protocol/src/telemetry/TelemetrySnapshotEvent.h"
#include "client_server_protocol/src/telemetry/TelemetrySnapshotsRequest.h"
#include "client_server_protocol/src/telemetry/TelemetrySnapshotsResponse.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "client_server_protocol/src/text_message/delete/DeleteTextMessageRequest.h"
#include "client_server_protocol/src/text_message/delete/TextMessageDeletedEvent.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/read_timestamps/SetTextMessagesReadTimestampsRequest.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageBundleRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageBundleResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesResponse.h"
#include "client_server_protocol/src/text_message/update/SetIssueAssigneesRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueStatusRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetMeetingDateTimeDurationRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessagePriorityRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageUserReactionRequest.h"
#include "client_server_protocol/src/text_message/update/TextMessageChangedEvent.h"
#include "client_server_protocol/src/text_message/update/UpdateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/update/UpdateTextMessageResponse.h"
#include "client_server_protocol/src/user/UsersByUserIdsRequest.h"
#include "client_server_protocol/src/user/UsersByUserIdsResponse.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "client_server_protocol/src/user/import_users/ImportUsersRequest.h"
#include "client_server_protocol/src/user/import_users/ImportUsersResponse.h"
#include "client_server_protocol/src/user/search/SearchUserRequest.h"
#include "client_server_protocol/src/user/search/SearchUserResponse.h"
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordRequest.h"
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordResponse.h"
#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"
#include "client_server_protocol/src/user/update/SetUserNameRequest.h"
#include "client_server_protocol/src/user/update/SetUserNameResponse.h"
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "client_server_protocol/src/user/update/SetUserPasswordResponse.h"
#include "client_server_protocol/src/user/update/SetUserProfileFieldsRequest.h"
#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"
#include "client_server_protocol/src/user_intercom/SetUserIntercomSummaryRequest.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesRequest.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesResponse.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummaryChangedEvent.h"
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "client_server_protocol/src/user_picture/UserPictureChangedEvent.h"
#include "client_server_protocol/src/user_picture/UserPictureRequest.h"
#include "client_server_protocol/src/user_picture/UserPictureResponse.h"
#include "client_server_protocol/src/user_picture/UserPicturesChecksumRequest.h"
#include "client_server_protocol/src/user_picture/UserPicturesChecksumResponse.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "client_server_protocol/src/user_registration/IsUserNameAvailableRequest.h"
#include "client_server_protocol/src/user_registration/IsUserNameAvailableResponse.h"
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsRequest.h"
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsResponse.h"
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeResponse.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeResponse.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationResponse.h"
#include "client_server_protocol/src/user_session/DeleteUserSessionRequest.h"
#include "client_server_protocol/src/user_session/UserSessionCreatedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionDeletedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionInfoChangedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionInfosRequest.h"
#include "client_server_protocol/src/user_session/UserSessionInfosResponse.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsResponse.h"
#include "client_server_protocol/src/user_to_room_relation/RemoveUserFromPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetPublicRoomModeratorRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomArchivedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomNotificationsMutedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomPinnedRequest.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"
#include "client_server_protocol/src/video/CameraSnapshotBroadcast.h"
#include "client_server_protocol/src/video/SvcVideoFrameEvent.h"
#include "client_server_protocol/src/video/SvcVideoFrameEventConfirmationCommand.h"
#include "client_server_protocol/src/video/TransmitSvcVideoFrameRequest.h"
#include "client_server_protocol/src/video/TransmitVideoFrameRequest.h"
#include "client_server_protocol/src/video/VideoFrameEvent.h"
#include "client_server_protocol/src/voip/AudioFrameEvent.h"
#include "client_server_protocol/src/voip/OpusFrameEvent.h"
#include "client_server_protocol/src/voip/SetVoIPDeviceTokenRequest.h"
#include "client_server_protocol/src/voip/TransmitAudioFrameCommand.h"
#include "client_server_protocol/src/voip/TransmitOpusFrameCommand.h"

// X(typeNumber, ClassName) for each of the 322 registered message classes.
#define CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(X) \
    X(1, HandshakeRequest) \
    X(2, HandshakeResponse) \
    X(3, TcpPingRequest) \
    X(4, TcpPingResponse) \
    X(6, InitConnectionResponse) \
    X(7, LoginRequest) \
    X(8, LoginResponse) \
    X(9, SetUserSessionDiagnosticSettingsRequest) \
    X(10, SetUserSessionDiagnosticSettingsResponse) \
    X(14, PresenceStatusesRequest) \
    X(15, PresenceStatusesResponse) \
    X(16, PresenceStatusChangedEvent) \
    X(17, UserPicturesChecksumRequest) \
    X(18, UserPicturesChecksumResponse) \
    X(19, UserPictureRequest) \
    X(20, UserPictureResponse) \
    X(29, TextMessageDeletedEvent) \
    X(36, AttachmentDeletedEvent) \
    X(39, AppendAttachmentChunkRequest) \
    X(40, AppendAttachmentChunkResponse) \
    X(41, AttachmentUploadProgressEvent) \
    X(42, AttachmentChunkRequest) \
    X(43, AttachmentChunkResponse) \
    X(46, AttachmentChecksumCalculationProgressBroadcast) \
    X(51, CameraSnapshotBroadcast) \
    X(52, TypingStateBroadcast) \
    X(55, TextMessageSummaryChecksumsRequest) \
    X(56, TextMessageSummaryChecksumsResponse) \
    X(57, TextMessagePagesRequest) \
    X(58, TextMessagePagesResponse) \
    X(59, TextMessageIdToLastModifiedRequest) \
    X(60, TextMessageIdToLastModifiedResponse) \
    X(61, AttachmentSummaryChecksumsRequest) \
    X(62, AttachmentSummaryChecksumsResponse) \
    X(63, AttachmentPagesRequest) \
    X(64, AttachmentPagesResponse) \
    X(65, AttachmentIdToLastModifiedRequest) \
    X(66, AttachmentIdToLastModifiedResponse) \
    X(69, DataSyncRequiredEvent) \
    X(70, ServerErrorEvent) \
    X(74, UpdateAttachmentStateRequest) \
    X(75, UpdateAttachmentStateResponse) \
    X(76, AttachmentFileInfoRequest) \
    X(77, AttachmentFileInfoResponse) \
    X(78, InitConnectionRequest) \
    X(90, CreateUserRequest) \
    X(91, CreateUserResponse) \
    X(92, UsersToRoomsChartRequest) \
    X(93, UsersToRoomsChartResponse) \
    X(96, RoomsByRoomIdsRequest) \
    X(97, RoomsByRoomIdsResponse) \
    X(99, UsersByUserIdsRequest) \
    X(100, UsersByUserIdsResponse) \
    X(105, SetUserNameRequest) \
    X(106, SetUserNameResponse) \
    X(107, SetUserPasswordRequest) \
    X(108, SetUserPasswordResponse) \
    X(110, AttachmentThumbnailRequest) \
    X(111, AttachmentThumbnailResponse) \
    X(112, CreateAttachmentRequest) \
    X(113, CreateAttachmentResponse) \
    X(114, AttachmentsRequest) \
    X(115, AttachmentsResponse) \
    X(116, AttachmentCreatedEvent) \
    X(117, AttachmentChangedEvent) \
    X(119, TextMessageCreatedEvent) \
    X(120, TextMessagesRequest) \
    X(121, TextMessagesResponse) \
    X(122, TextMessageChangedEvent) \
    X(132, UserPictureChangedEvent) \
    X(135, NotifyScreenSharingFinishedCommand) \
    X(136, ScreenSharingFinishedEvent) \
    X(137, SetAttachmentThumbnailRequest) \
    X(138, SetAttachmentThumbnailResponse) \
    X(143, ServerHealthRequest) \
    X(144, ServerHealthResponse) \
    X(146, UserIntercomSummaryChangedEvent) \
    X(147, UserIntercomSummariesRequest) \
    X(148, UserIntercomSummariesResponse) \
    X(149, PingScoresRequest) \
    X(150, PingScoresResponse) \
    X(151, PingTimesRequest) \
    X(152, PingTimesResponse) \
    X(153, UdpCryptKeyChangedEvent) \
    X(157, SimulateServerCrashRequest) \
    X(158, SimulateServerCrashResponse) \
    X(159, LogoutRequest) \
    X(160, LogoutResponse) \
    X(161, TransmitAudioFrameCommand) \
    X(162, AudioFrameEvent) \
    X(163, TransmitSvcVideoFrameRequest) \
    X(164, TransmitSvcVideoFrameResponse) \
    X(165, SvcVideoFrameEvent) \
    X(166, SvcVideoFrameEventConfirmationCommand) \
    X(167, LatestTextMessagesInRoomRequest) \
    X(168, LatestTextMessagesInRoomResponse) \
    X(171, RemoteUserInputEvent) \
    X(172, SetUserProfileFieldsRequest) \
    X(173, SetUserProfileFieldsResponse) \
    X(174, SetUserAdminRoleRequest) \
    X(175, SetUserAdminRoleResponse) \
    X(176, SetUserPictureRequest) \
    X(177, SetUserPictureResponse) \
    X(178, SetUserStatusRequest) \
    X(179, SetUserStatusResponse) \
    X(180, CreatePublicRoomRequest) \
    X(181, CreatePublicRoomResponse) \
    X(182, DeleteRoomRequest) \
    X(183, DeleteRoomResponse) \
    X(184, RenamePublicRoomRequest) \
    X(185, RenamePublicRoomResponse) \
    X(186, CreatePrivateRoomRequest) \
    X(187, CreatePrivateRoomResponse) \
    X(188, SetRoomArchivedRequest) \
    X(189, SetRoomArchivedResponse) \
    X(190, RenameAttachmentRequest) \
    X(191, RenameAttachmentResponse) \
    X(192, DeleteAttachmentRequest) \
    X(193, DeleteAttachmentResponse) \
    X(194, SetPublicRoomModeratorRequest) \
    X(195, SetPublicRoomModeratorResponse) \
    X(198, CreateTextMessageRequest) \
    X(199, CreateTextMessageResponse) \
    X(200, UpdateTextMessageRequest) \
    X(201, UpdateTextMessageResponse) \
    X(202, DeleteTextMessageRequest) \
    X(203, DeleteTextMessageResponse) \
    X(206, SearchUserRequest) \
    X(207, SearchUserResponse) \
    X(208, UserThumbnailsRequest) \
    X(209, UserThumbnailsResponse) \
    X(210, SetRoomPinnedRequest) \
    X(211, SetRoomPinnedResponse) \
    X(212, IsUserNameAvailableRequest) \
    X(213, IsUserNameAvailableResponse) \
    X(223, SetVoIPDeviceTokenRequest) \
    X(224, SetVoIPDeviceTokenResponse) \
    X(225, AddUserToPublicRoomRequest) \
    X(226, AddUserToPublicRoomResponse) \
    X(227, RemoveUserFromPublicRoomRequest) \
    X(228, RemoveUserFromPublicRoomResponse) \
    X(229, SendNudgeRequest) \
    X(230, SendNudgeResponse) \
    X(231, NudgeEvent) \
    X(232, SetTextMessagesReadTimestampsRequest) \
    X(233, SetTextMessagesReadTimestampsResponse) \
    X(234, SetPushNotificationEncryptionKeyRequest) \
    X(235, SetPushNotificationEncryptionKeyResponse) \
    X(236, BasicGlobalPermissionsRequest) \
    X(237, BasicGlobalPermissionsResponse) \
    X(238, SetBasicGlobalPermissionsRequest) \
    X(239, SetBasicGlobalPermissionsResponse) \
    X(240, BasicGlobalPermissionsChangedEvent) \
    X(241, SetRoomNotificationsMutedRequest) \
    X(242, SetRoomNotificationsMutedResponse) \
    X(243, RenewWebApiAccessTokenRequest) \
    X(244, RenewWebApiAccessTokenResponse) \
    X(245, SendScreenVideoFrameRequest) \
    X(246, SendScreenVideoFrameResponse) \
    X(247, ScreenVideoFrameEvent) \
    X(248, SendInviteRequest) \
    X(249, SendInviteResponse) \
    X(250, InviteReceivedEvent) \
    X(251, AcceptInviteRequest) \
    X(252, AcceptInviteResponse) \
    X(253, InviteAcceptedEvent) \
    X(254, DeclineInviteRequest) \
    X(255, DeclineInviteResponse) \
    X(256, InviteDeclinedEvent) \
    X(257, ServerCrashReportsRequest) \
    X(258, ServerCrashReportsResponse) \
    X(259, DeleteServerCrashReportsRequest) \
    X(260, DeleteServerCrashReportsResponse) \
    X(261, SetRemoteControlEnabledRequest) \
    X(262, SetRemoteControlEnabledResponse) \
    X(263, RemoteControlEnabledEvent) \
    X(264, SetIssueAssigneesRequest) \
    X(265, SetIssueAssigneesResponse) \
    X(266, SetAttachmentFileChecksumRequest) \
    X(267, SetAttachmentFileChecksumResponse) \
    X(268, SetIdleStateRequest) \
    X(269, SetIdleStateResponse) \
    X(270, SetPresenceStatusRequest) \
    X(271, SetPresenceStatusResponse) \
    X(272, SetUserIntercomSummaryRequest) \
    X(273, SetUserIntercomSummaryResponse) \
    X(274, SetTextMessageUserReactionRequest) \
    X(275, SetTextMessageUserReactionResponse) \
    X(276, SetTextMessageTypeRequest) \
    X(277, SetTextMessageTypeResponse) \
    X(278, SetTextMessagePriorityRequest) \
    X(279, SetTextMessagePriorityResponse) \
    X(280, SetIssueTypeRequest) \
    X(281, SetIssueTypeResponse) \
    X(282, SetIssueStatusRequest) \
    X(283, SetIssueStatusResponse) \
    X(284, SetMeetingDateTimeDurationRequest) \
    X(285, SetMeetingDateTimeDurationResponse) \
    X(286, UserSessionInfosRequest) \
    X(287, UserSessionInfosResponse) \
    X(288, DeleteUserSessionRequest) \
    X(289, DeleteUserSessionResponse) \
    X(290, UserSessionCreatedEvent) \
    X(291, UserSessionDeletedEvent) \
    X(292, UserSessionInfoChangedEvent) \
    X(293, BasicPublicRoomPermissionsRequest) \
    X(294, BasicPublicRoomPermissionsResponse) \
    X(295, SetBasicPublicRoomPermissionsRequest) \
    X(296, SetBasicPublicRoomPermissionsResponse) \
    X(297, BasicPublicRoomPermissionsChangedEvent) \
    X(298, SetSpecificRoomPermissionsRequest) \
    X(299, SetSpecificRoomPermissionsResponse) \
    X(300, SetPersonalGlobalPermissionsRequest) \
    X(301, SetPersonalGlobalPermissionsResponse) \
    X(302, SetPersonalRoomPermissionsRequest) \
    X(303, SetPersonalRoomPermissionsResponse) \
    X(304, ForceUserToChangeItsPasswordRequest) \
    X(305, ForceUserToChangeItsPasswordResponse) \
    X(306, BasicPrivateRoomPermissionsRequest) \
    X(307, BasicPrivateRoomPermissionsResponse) \
    X(308, SetBasicPrivateRoomPermissionsRequest) \
    X(309, SetBasicPrivateRoomPermissionsResponse) \
    X(310, BasicPrivateRoomPermissionsChangedEvent) \
    X(311, KeyFrameForScreenSharingRequiredRequest) \
    X(312, KeyFrameForScreenSharingRequiredResponse) \
    X(313, KeyFrameForScreenSharingRequiredEvent) \
    X(319, DirectoryServerOptionsRequest) \
    X(320, DirectoryServerOptionsResponse) \
    X(321, SetDirectoryServerOptionsRequest) \
    X(322, SetDirectoryServerOptionsResponse) \
    X(323, DirectoryServerOptionsChangedEvent) \
    X(329, ServerPushNotificationOptionsRequest) \
    X(330, ServerPushNotificationOptionsResponse) \
    X(331, SetServerPushNotificationOptionsRequest) \
    X(332, SetServerPushNotificationOptionsResponse) \
    X(333, ServerPushNotificationOptionsChangedEvent) \
    X(334, TestPushNotificationRequest) \
    X(335, TestPushNotificationResponse) \
    X(336, SmtpServerOptionsRequest) \
    X(337, SmtpServerOptionsResponse) \
    X(338, SetSmtpServerOptionsRequest) \
    X(339, SetSmtpServerOptionsResponse) \
    X(340, SmtpServerOptionsChangedEvent) \
    X(341, SendTestEmailRequest) \
    X(342, SendTestEmailResponse) \
    X(343, UserSelfRegistrationOptionsRequest) \
    X(344, UserSelfRegistrationOptionsResponse) \
    X(345, SetUserSelfRegistrationOptionsRequest) \
    X(346, SetUserSelfRegistrationOptionsResponse) \
    X(347, UserSelfRegistrationOptionsChangedEvent) \
    X(348, UserSelfRegistrationRequirementsRequest) \
    X(349, UserSelfRegistrationRequirementsResponse) \
    X(350, UserSelfRegistrationRequest) \
    X(351, UserSelfRegistrationResponse) \
    X(352, SendEmailAddressVerificationCodeRequest) \
    X(353, SendEmailAddressVerificationCodeResponse) \
    X(354, CheckEmailAddressVerificationCodeRequest) \
    X(355, CheckEmailAddressVerificationCodeResponse) \
    X(360, ClearChatHistoryRequest) \
    X(361, ClearChatHistoryResponse) \
    X(362, ImportUsersRequest) \
    X(363, ImportUsersResponse) \
    X(364, SetAutoAddNewUsersToRoomRequest) \
    X(365, SetAutoAddNewUsersToRoomResponse) \
    X(366, SetCanUsersSelfAddToRoomRequest) \
    X(367, SetCanUsersSelfAddToRoomResponse) \
    X(368, SetCanUsersSelfRemoveFromRoomRequest) \
    X(369, SetCanUsersSelfRemoveFromRoomResponse) \
    X(370, ClonePublicRoomRequest) \
    X(371, ClonePublicRoomResponse) \
    X(372, AddUserToPublicRoomsRequest) \
    X(373, AddUserToPublicRoomsResponse) \
    X(374, MoveAttachmentToAnotherTextMessageRequest) \
    X(375, MoveAttachmentToAnotherTextMessageResponse) \
    X(376, TextMessagesInRoomRequest) \
    X(377, TextMessagesInRoomResponse) \
    X(378, TransmitVideoFrameRequest) \
    X(379, TransmitVideoFrameResponse) \
    X(380, VideoFrameEvent) \
    X(381, UdpPingRequest) \
    X(382, UdpPingResponse) \
    X(383, ClearStorageCacheRequest) \
    X(384, ClearStorageCacheResponse) \
    X(385, TextMessageBundleRequest) \
    X(386, TextMessageBundleResponse) \
    X(387, SetUserPushNotificationOptionsRequest) \
    X(388, SetUserPushNotificationOptionsResponse) \
    X(389, TelemetrySnapshotsRequest) \
    X(390, TelemetrySnapshotsResponse) \
    X(391, TelemetrySnapshotEvent) \
    X(392, SetTelemetryEventsEnabledRequest) \
    X(393, SetTelemetryEventsEnabledResponse) \
    X(394, TransmitOpusFrameCommand) \
    X(395, OpusFrameEvent) \
    X(396, SetClientDeviceTokenRequest) \
    X(397, SetClientDeviceTokenResponse) \
    X(398, FirebaseOptionsRequest) \
    X(399, FirebaseOptionsResponse) \
    X(400, FirebaseOptionsChangedEvent) \
    X(405, RoomPicturesChecksumRequest) \
    X(406, RoomPicturesChecksumResponse) \
    X(407, RoomPictureRequest) \
    X(408, RoomPictureResponse) \
    X(409, RoomPictureChangedEvent) \
    X(410, SetRoomPictureRequest) \
    X(411, SetRoomPictureResponse) \
    X(412, WebClientOptionsRequest) \
    X(413, WebClientOptionsResponse) \
    X(414, SetWebClientOptionsRequest) \
    X(415, SetWebClientOptionsResponse) \
    X(416, WebClientOptionsChangedEvent) \
    X(417, StartCallRequest) \
    X(418, StartCallResponse) \
    X(419, EndCallRequest) \
    X(420, EndCallResponse) \
    X(421, AcceptCallRequest) \
    X(422, AcceptCallResponse) \
    X(423, IncomingCallEvent) \
    X(424, CallAcceptedEvent) \
    X(425, CallEndedEvent) \
    X(426, ResetServerIdRequest) \
    X(427, ResetServerIdResponse)
