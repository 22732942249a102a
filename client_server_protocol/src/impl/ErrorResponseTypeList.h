#pragma once

// The requests that a denial answers with their own typed response: X(RequestClass,
// ResponseClass) for each of them. Every other type, requests included, has no error
// response and is answered with a ServerErrorEvent by the caller. Expanded together with
// CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES, whose header brings in the classes.

#define CLIENT_SERVER_PROTOCOL_ERROR_RESPONSES(X)                                                  \
    X(HandshakeRequest, HandshakeResponse)                                                         \
    X(TcpPingRequest, TcpPingResponse)                                                             \
    X(LoginRequest, LoginResponse)                                                                 \
    X(SetUserSessionDiagnosticSettingsRequest, SetUserSessionDiagnosticSettingsResponse)           \
    X(UpdateAttachmentStateRequest, UpdateAttachmentStateResponse)                                 \
    X(InitConnectionRequest, InitConnectionResponse)                                               \
    X(SetAttachmentThumbnailRequest, SetAttachmentThumbnailResponse)                               \
    X(SimulateServerCrashRequest, SimulateServerCrashResponse)                                     \
    X(LogoutRequest, LogoutResponse)                                                               \
    X(SetUserProfileFieldsRequest, SetUserProfileFieldsResponse)                                   \
    X(SetUserAdminRoleRequest, SetUserAdminRoleResponse)                                           \
    X(SetUserPictureRequest, SetUserPictureResponse)                                               \
    X(SetUserStatusRequest, SetUserStatusResponse)                                                 \
    X(CreatePublicRoomRequest, CreatePublicRoomResponse)                                           \
    X(DeleteRoomRequest, DeleteRoomResponse)                                                       \
    X(RenamePublicRoomRequest, RenamePublicRoomResponse)                                           \
    X(CreatePrivateRoomRequest, CreatePrivateRoomResponse)                                         \
    X(SetRoomArchivedRequest, SetRoomArchivedResponse)                                             \
    X(RenameAttachmentRequest, RenameAttachmentResponse)                                           \
    X(DeleteAttachmentRequest, DeleteAttachmentResponse)                                           \
    X(SetPublicRoomModeratorRequest, SetPublicRoomModeratorResponse)                               \
    X(CreateTextMessageRequest, CreateTextMessageResponse)                                         \
    X(UpdateTextMessageRequest, UpdateTextMessageResponse)                                         \
    X(DeleteTextMessageRequest, DeleteTextMessageResponse)                                         \
    X(SetRoomPinnedRequest, SetRoomPinnedResponse)                                                 \
    X(SetVoIPDeviceTokenRequest, SetVoIPDeviceTokenResponse)                                       \
    X(AddUserToPublicRoomRequest, AddUserToPublicRoomResponse)                                     \
    X(RemoveUserFromPublicRoomRequest, RemoveUserFromPublicRoomResponse)                           \
    X(SendNudgeRequest, SendNudgeResponse)                                                         \
    X(SetTextMessagesReadTimestampsRequest, SetTextMessagesReadTimestampsResponse)                 \
    X(SetPushNotificationEncryptionKeyRequest, SetPushNotificationEncryptionKeyResponse)           \
    X(SetBasicGlobalPermissionsRequest, SetBasicGlobalPermissionsResponse)                         \
    X(SetRoomNotificationsMutedRequest, SetRoomNotificationsMutedResponse)                         \
    X(SendScreenVideoFrameRequest, SendScreenVideoFrameResponse)                                   \
    X(SendInviteRequest, SendInviteResponse)                                                       \
    X(AcceptInviteRequest, AcceptInviteResponse)                                                   \
    X(DeclineInviteRequest, DeclineInviteResponse)                                                 \
    X(DeleteServerCrashReportsRequest, DeleteServerCrashReportsResponse)                           \
    X(SetRemoteControlEnabledRequest, SetRemoteControlEnabledResponse)                             \
    X(SetIssueAssigneesRequest, SetIssueAssigneesResponse)                                         \
    X(SetAttachmentFileChecksumRequest, SetAttachmentFileChecksumResponse)                         \
    X(SetIdleStateRequest, SetIdleStateResponse)                                                   \
    X(SetPresenceStatusRequest, SetPresenceStatusResponse)                                         \
    X(SetUserIntercomSummaryRequest, SetUserIntercomSummaryResponse)                               \
    X(SetTextMessageUserReactionRequest, SetTextMessageUserReactionResponse)                       \
    X(SetTextMessageTypeRequest, SetTextMessageTypeResponse)                                       \
    X(SetTextMessagePriorityRequest, SetTextMessagePriorityResponse)                               \
    X(SetIssueTypeRequest, SetIssueTypeResponse)                                                   \
    X(SetIssueStatusRequest, SetIssueStatusResponse)                                               \
    X(SetMeetingDateTimeDurationRequest, SetMeetingDateTimeDurationResponse)                       \
    X(DeleteUserSessionRequest, DeleteUserSessionResponse)                                         \
    X(SetBasicPublicRoomPermissionsRequest, SetBasicPublicRoomPermissionsResponse)                 \
    X(SetSpecificRoomPermissionsRequest, SetSpecificRoomPermissionsResponse)                       \
    X(SetPersonalGlobalPermissionsRequest, SetPersonalGlobalPermissionsResponse)                   \
    X(SetPersonalRoomPermissionsRequest, SetPersonalRoomPermissionsResponse)                       \
    X(SetBasicPrivateRoomPermissionsRequest, SetBasicPrivateRoomPermissionsResponse)               \
    X(AddUserToPublicRoomsRequest, AddUserToPublicRoomsResponse)                                   \
    X(UdpPingRequest, UdpPingResponse)                                                             \
    X(EndCallRequest, EndCallResponse)
