/*
 * Holds the expected numbers and names of the message types as constant data, together with the
 * values and lookups that tests derive from it. The rows are checked at compile time to be
 * positive and strictly ascending. The count, the highest number and the first free number above
 * it follow from the array, so they move along when a row is added. Two helpers serve tests that
 * work with names: one searches the rows by text, the other turns enum values into plain numbers.
 * The first takes its numbers from this table, the second from the production enum.
 */
#pragma once

// The message types as the wire knows them, kept apart from the production table so that a
// renumbered or renamed type shows up in the tests. Every count, highest number and number past
// the table that a test of the protocol or of a later component needs is derived from here, and
// rule sets are written with the names of NetworkMessageType: a new type is one row here.

#include "client_server_protocol/src/core/NetworkMessageType.h"

#include <QList>
#include <QSet>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>

namespace protocol_test {

// One expected pair of number and name. It is a plain aggregate of an int and a pointer, so the
// whole array can be a compile-time constant and the static check below can read it. The number is
// an int and not a short, so it can be passed to fromInt and compared with its results without a
// cast; all() holds shorts, and a lookup there has to narrow it.
struct WireType
{
    int number;
    // Points to a string literal, which lives as long as the program, so rows can be copied freely
    // and nothing has to be released.
    const char* name;
};

// A new row goes where its number belongs, since an entry out of order stops the build. Gaps such
// as 5 or 11 to 13 are numbers that no type has, and the tests feed them to fromInt and expect
// Unknown with a logged error. Filling 5 needs extra care: NetworkMessageTypeTest uses it as an
// unlisted value and also spells out the first entries of all() as 0, 1, 2, 3, 4, 6. The values 0
// (Unknown) and 32512 (the compression mark) are left out on purpose, because the tests account
// for them by adding 2 to the row count.
inline constexpr WireType kWireTable[] = { { 1, "HandshakeRequest" }, { 2, "HandshakeResponse" },
    { 3, "TcpPingRequest" }, { 4, "TcpPingResponse" }, { 6, "InitConnectionResponse" },
    { 7, "LoginRequest" }, { 8, "LoginResponse" }, { 9, "SetUserSessionDiagnosticSettingsRequest" },
    { 10, "SetUserSessionDiagnosticSettingsResponse" }, { 14, "PresenceStatusesRequest" },
    { 15, "PresenceStatusesResponse" }, { 16, "PresenceStatusChangedEvent" },
    { 17, "UserPicturesChecksumRequest" }, { 18, "UserPicturesChecksumResponse" },
    { 19, "UserPictureRequest" }, { 20, "UserPictureResponse" }, { 29, "TextMessageDeletedEvent" },
    { 36, "AttachmentDeletedEvent" }, { 39, "AppendAttachmentChunkRequest" },
    { 40, "AppendAttachmentChunkResponse" }, { 41, "AttachmentUploadProgressEvent" },
    { 42, "AttachmentChunkRequest" }, { 43, "AttachmentChunkResponse" },
    { 46, "AttachmentChecksumCalculationProgressBroadcast" }, { 51, "CameraSnapshotBroadcast" },
    { 52, "TypingStateBroadcast" }, { 55, "TextMessageSummaryChecksumsRequest" },
    { 56, "TextMessageSummaryChecksumsResponse" }, { 57, "TextMessagePagesRequest" },
    { 58, "TextMessagePagesResponse" }, { 59, "TextMessageIdToLastModifiedRequest" },
    { 60, "TextMessageIdToLastModifiedResponse" }, { 61, "AttachmentSummaryChecksumsRequest" },
    { 62, "AttachmentSummaryChecksumsResponse" }, { 63, "AttachmentPagesRequest" },
    { 64, "AttachmentPagesResponse" }, { 65, "AttachmentIdToLastModifiedRequest" },
    { 66, "AttachmentIdToLastModifiedResponse" }, { 69, "DataSyncRequiredEvent" },
    { 70, "ServerErrorEvent" }, { 74, "UpdateAttachmentStateRequest" },
    { 75, "UpdateAttachmentStateResponse" }, { 76, "AttachmentFileInfoRequest" },
    { 77, "AttachmentFileInfoResponse" }, { 78, "InitConnectionRequest" },
    { 90, "CreateUserRequest" }, { 91, "CreateUserResponse" }, { 92, "UsersToRoomsChartRequest" },
    { 93, "UsersToRoomsChartResponse" }, { 96, "RoomsByRoomIdsRequest" },
    { 97, "RoomsByRoomIdsResponse" }, { 99, "UsersByUserIdsRequest" },
    { 100, "UsersByUserIdsResponse" }, { 105, "SetUserNameRequest" },
    { 106, "SetUserNameResponse" }, { 107, "SetUserPasswordRequest" },
    { 108, "SetUserPasswordResponse" }, { 110, "AttachmentThumbnailRequest" },
    { 111, "AttachmentThumbnailResponse" }, { 112, "CreateAttachmentRequest" },
    { 113, "CreateAttachmentResponse" }, { 114, "AttachmentsRequest" },
    { 115, "AttachmentsResponse" }, { 116, "AttachmentCreatedEvent" },
    { 117, "AttachmentChangedEvent" }, { 119, "TextMessageCreatedEvent" },
    { 120, "TextMessagesRequest" }, { 121, "TextMessagesResponse" },
    { 122, "TextMessageChangedEvent" }, { 132, "UserPictureChangedEvent" },
    { 135, "NotifyScreenSharingFinishedCommand" }, { 136, "ScreenSharingFinishedEvent" },
    { 137, "SetAttachmentThumbnailRequest" }, { 138, "SetAttachmentThumbnailResponse" },
    { 143, "ServerHealthRequest" }, { 144, "ServerHealthResponse" },
    { 146, "UserIntercomSummaryChangedEvent" }, { 147, "UserIntercomSummariesRequest" },
    { 148, "UserIntercomSummariesResponse" }, { 149, "PingScoresRequest" },
    { 150, "PingScoresResponse" }, { 151, "PingTimesRequest" }, { 152, "PingTimesResponse" },
    { 153, "UdpCryptKeyChangedEvent" }, { 157, "SimulateServerCrashRequest" },
    { 158, "SimulateServerCrashResponse" }, { 159, "LogoutRequest" }, { 160, "LogoutResponse" },
    { 161, "TransmitAudioFrameCommand" }, { 162, "AudioFrameEvent" },
    { 163, "TransmitSvcVideoFrameRequest" }, { 164, "TransmitSvcVideoFrameResponse" },
    { 165, "SvcVideoFrameEvent" }, { 166, "SvcVideoFrameEventConfirmationCommand" },
    { 167, "LatestTextMessagesInRoomRequest" }, { 168, "LatestTextMessagesInRoomResponse" },
    { 171, "RemoteUserInputEvent" }, { 172, "SetUserProfileFieldsRequest" },
    { 173, "SetUserProfileFieldsResponse" }, { 174, "SetUserAdminRoleRequest" },
    { 175, "SetUserAdminRoleResponse" }, { 176, "SetUserPictureRequest" },
    { 177, "SetUserPictureResponse" }, { 178, "SetUserStatusRequest" },
    { 179, "SetUserStatusResponse" }, { 180, "CreatePublicRoomRequest" },
    { 181, "CreatePublicRoomResponse" }, { 182, "DeleteRoomRequest" },
    { 183, "DeleteRoomResponse" }, { 184, "RenamePublicRoomRequest" },
    { 185, "RenamePublicRoomResponse" }, { 186, "CreatePrivateRoomRequest" },
    { 187, "CreatePrivateRoomResponse" }, { 188, "SetRoomArchivedRequest" },
    { 189, "SetRoomArchivedResponse" }, { 190, "RenameAttachmentRequest" },
    { 191, "RenameAttachmentResponse" }, { 192, "DeleteAttachmentRequest" },
    { 193, "DeleteAttachmentResponse" }, { 194, "SetPublicRoomModeratorRequest" },
    { 195, "SetPublicRoomModeratorResponse" }, { 198, "CreateTextMessageRequest" },
    { 199, "CreateTextMessageResponse" }, { 200, "UpdateTextMessageRequest" },
    { 201, "UpdateTextMessageResponse" }, { 202, "DeleteTextMessageRequest" },
    { 203, "DeleteTextMessageResponse" }, { 206, "SearchUserRequest" },
    { 207, "SearchUserResponse" }, { 208, "UserThumbnailsRequest" },
    { 209, "UserThumbnailsResponse" }, { 210, "SetRoomPinnedRequest" },
    { 211, "SetRoomPinnedResponse" }, { 212, "IsUserNameAvailableRequest" },
    { 213, "IsUserNameAvailableResponse" }, { 223, "SetVoIPDeviceTokenRequest" },
    { 224, "SetVoIPDeviceTokenResponse" }, { 225, "AddUserToPublicRoomRequest" },
    { 226, "AddUserToPublicRoomResponse" }, { 227, "RemoveUserFromPublicRoomRequest" },
    { 228, "RemoveUserFromPublicRoomResponse" }, { 229, "SendNudgeRequest" },
    { 230, "SendNudgeResponse" }, { 231, "NudgeEvent" },
    { 232, "SetTextMessagesReadTimestampsRequest" },
    { 233, "SetTextMessagesReadTimestampsResponse" },
    { 234, "SetPushNotificationEncryptionKeyRequest" },
    { 235, "SetPushNotificationEncryptionKeyResponse" }, { 236, "BasicGlobalPermissionsRequest" },
    { 237, "BasicGlobalPermissionsResponse" }, { 238, "SetBasicGlobalPermissionsRequest" },
    { 239, "SetBasicGlobalPermissionsResponse" }, { 240, "BasicGlobalPermissionsChangedEvent" },
    { 241, "SetRoomNotificationsMutedRequest" }, { 242, "SetRoomNotificationsMutedResponse" },
    { 243, "RenewWebApiAccessTokenRequest" }, { 244, "RenewWebApiAccessTokenResponse" },
    { 245, "SendScreenVideoFrameRequest" }, { 246, "SendScreenVideoFrameResponse" },
    { 247, "ScreenVideoFrameEvent" }, { 248, "SendInviteRequest" }, { 249, "SendInviteResponse" },
    { 250, "InviteReceivedEvent" }, { 251, "AcceptInviteRequest" }, { 252, "AcceptInviteResponse" },
    { 253, "InviteAcceptedEvent" }, { 254, "DeclineInviteRequest" },
    { 255, "DeclineInviteResponse" }, { 256, "InviteDeclinedEvent" },
    { 257, "ServerCrashReportsRequest" }, { 258, "ServerCrashReportsResponse" },
    { 259, "DeleteServerCrashReportsRequest" }, { 260, "DeleteServerCrashReportsResponse" },
    { 261, "SetRemoteControlEnabledRequest" }, { 262, "SetRemoteControlEnabledResponse" },
    { 263, "RemoteControlEnabledEvent" }, { 264, "SetIssueAssigneesRequest" },
    { 265, "SetIssueAssigneesResponse" }, { 266, "SetAttachmentFileChecksumRequest" },
    { 267, "SetAttachmentFileChecksumResponse" }, { 268, "SetIdleStateRequest" },
    { 269, "SetIdleStateResponse" }, { 270, "SetPresenceStatusRequest" },
    { 271, "SetPresenceStatusResponse" }, { 272, "SetUserIntercomSummaryRequest" },
    { 273, "SetUserIntercomSummaryResponse" }, { 274, "SetTextMessageUserReactionRequest" },
    { 275, "SetTextMessageUserReactionResponse" }, { 276, "SetTextMessageTypeRequest" },
    { 277, "SetTextMessageTypeResponse" }, { 278, "SetTextMessagePriorityRequest" },
    { 279, "SetTextMessagePriorityResponse" }, { 280, "SetIssueTypeRequest" },
    { 281, "SetIssueTypeResponse" }, { 282, "SetIssueStatusRequest" },
    { 283, "SetIssueStatusResponse" }, { 284, "SetMeetingDateTimeDurationRequest" },
    { 285, "SetMeetingDateTimeDurationResponse" }, { 286, "UserSessionInfosRequest" },
    { 287, "UserSessionInfosResponse" }, { 288, "DeleteUserSessionRequest" },
    { 289, "DeleteUserSessionResponse" }, { 290, "UserSessionCreatedEvent" },
    { 291, "UserSessionDeletedEvent" }, { 292, "UserSessionInfoChangedEvent" },
    { 293, "BasicPublicRoomPermissionsRequest" }, { 294, "BasicPublicRoomPermissionsResponse" },
    { 295, "SetBasicPublicRoomPermissionsRequest" },
    { 296, "SetBasicPublicRoomPermissionsResponse" },
    { 297, "BasicPublicRoomPermissionsChangedEvent" }, { 298, "SetSpecificRoomPermissionsRequest" },
    { 299, "SetSpecificRoomPermissionsResponse" }, { 300, "SetPersonalGlobalPermissionsRequest" },
    { 301, "SetPersonalGlobalPermissionsResponse" }, { 302, "SetPersonalRoomPermissionsRequest" },
    { 303, "SetPersonalRoomPermissionsResponse" }, { 304, "ForceUserToChangeItsPasswordRequest" },
    { 305, "ForceUserToChangeItsPasswordResponse" }, { 306, "BasicPrivateRoomPermissionsRequest" },
    { 307, "BasicPrivateRoomPermissionsResponse" },
    { 308, "SetBasicPrivateRoomPermissionsRequest" },
    { 309, "SetBasicPrivateRoomPermissionsResponse" },
    { 310, "BasicPrivateRoomPermissionsChangedEvent" },
    { 311, "KeyFrameForScreenSharingRequiredRequest" },
    { 312, "KeyFrameForScreenSharingRequiredResponse" },
    { 313, "KeyFrameForScreenSharingRequiredEvent" }, { 319, "DirectoryServerOptionsRequest" },
    { 320, "DirectoryServerOptionsResponse" }, { 321, "SetDirectoryServerOptionsRequest" },
    { 322, "SetDirectoryServerOptionsResponse" }, { 323, "DirectoryServerOptionsChangedEvent" },
    { 329, "ServerPushNotificationOptionsRequest" },
    { 330, "ServerPushNotificationOptionsResponse" },
    { 331, "SetServerPushNotificationOptionsRequest" },
    { 332, "SetServerPushNotificationOptionsResponse" },
    { 333, "ServerPushNotificationOptionsChangedEvent" }, { 334, "TestPushNotificationRequest" },
    { 335, "TestPushNotificationResponse" }, { 336, "SmtpServerOptionsRequest" },
    { 337, "SmtpServerOptionsResponse" }, { 338, "SetSmtpServerOptionsRequest" },
    { 339, "SetSmtpServerOptionsResponse" }, { 340, "SmtpServerOptionsChangedEvent" },
    { 341, "SendTestEmailRequest" }, { 342, "SendTestEmailResponse" },
    { 343, "UserSelfRegistrationOptionsRequest" }, { 344, "UserSelfRegistrationOptionsResponse" },
    { 345, "SetUserSelfRegistrationOptionsRequest" },
    { 346, "SetUserSelfRegistrationOptionsResponse" },
    { 347, "UserSelfRegistrationOptionsChangedEvent" },
    { 348, "UserSelfRegistrationRequirementsRequest" },
    { 349, "UserSelfRegistrationRequirementsResponse" }, { 350, "UserSelfRegistrationRequest" },
    { 351, "UserSelfRegistrationResponse" }, { 352, "SendEmailAddressVerificationCodeRequest" },
    { 353, "SendEmailAddressVerificationCodeResponse" },
    { 354, "CheckEmailAddressVerificationCodeRequest" },
    { 355, "CheckEmailAddressVerificationCodeResponse" }, { 360, "ClearChatHistoryRequest" },
    { 361, "ClearChatHistoryResponse" }, { 362, "ImportUsersRequest" },
    { 363, "ImportUsersResponse" }, { 364, "SetAutoAddNewUsersToRoomRequest" },
    { 365, "SetAutoAddNewUsersToRoomResponse" }, { 366, "SetCanUsersSelfAddToRoomRequest" },
    { 367, "SetCanUsersSelfAddToRoomResponse" }, { 368, "SetCanUsersSelfRemoveFromRoomRequest" },
    { 369, "SetCanUsersSelfRemoveFromRoomResponse" }, { 370, "ClonePublicRoomRequest" },
    { 371, "ClonePublicRoomResponse" }, { 372, "AddUserToPublicRoomsRequest" },
    { 373, "AddUserToPublicRoomsResponse" }, { 374, "MoveAttachmentToAnotherTextMessageRequest" },
    { 375, "MoveAttachmentToAnotherTextMessageResponse" }, { 376, "TextMessagesInRoomRequest" },
    { 377, "TextMessagesInRoomResponse" }, { 378, "TransmitVideoFrameRequest" },
    { 379, "TransmitVideoFrameResponse" }, { 380, "VideoFrameEvent" }, { 381, "UdpPingRequest" },
    { 382, "UdpPingResponse" }, { 383, "ClearStorageCacheRequest" },
    { 384, "ClearStorageCacheResponse" }, { 385, "TextMessageBundleRequest" },
    { 386, "TextMessageBundleResponse" }, { 387, "SetUserPushNotificationOptionsRequest" },
    { 388, "SetUserPushNotificationOptionsResponse" }, { 389, "TelemetrySnapshotsRequest" },
    { 390, "TelemetrySnapshotsResponse" }, { 391, "TelemetrySnapshotEvent" },
    { 392, "SetTelemetryEventsEnabledRequest" }, { 393, "SetTelemetryEventsEnabledResponse" },
    { 394, "TransmitOpusFrameCommand" }, { 395, "OpusFrameEvent" },
    { 396, "SetClientDeviceTokenRequest" }, { 397, "SetClientDeviceTokenResponse" },
    { 398, "FirebaseOptionsRequest" }, { 399, "FirebaseOptionsResponse" },
    { 400, "FirebaseOptionsChangedEvent" }, { 405, "RoomPicturesChecksumRequest" },
    { 406, "RoomPicturesChecksumResponse" }, { 407, "RoomPictureRequest" },
    { 408, "RoomPictureResponse" }, { 409, "RoomPictureChangedEvent" },
    { 410, "SetRoomPictureRequest" }, { 411, "SetRoomPictureResponse" },
    { 412, "WebClientOptionsRequest" }, { 413, "WebClientOptionsResponse" },
    { 414, "SetWebClientOptionsRequest" }, { 415, "SetWebClientOptionsResponse" },
    { 416, "WebClientOptionsChangedEvent" }, { 417, "StartCallRequest" },
    { 418, "StartCallResponse" }, { 419, "EndCallRequest" }, { 420, "EndCallResponse" },
    { 421, "AcceptCallRequest" }, { 422, "AcceptCallResponse" }, { 423, "IncomingCallEvent" },
    { 424, "CallAcceptedEvent" }, { 425, "CallEndedEvent" }, { 426, "ResetServerIdRequest" },
    { 427, "ResetServerIdResponse" } };

// Ascending, so that no number is listed twice and the last row is the highest.
constexpr bool isWireTableAscending()
{
    // Starts at the second row, because each step compares a row with the one before it. Checking
    // neighbours is enough: if each number is above its predecessor, it is also above all the
    // earlier ones, so no pair further apart needs a look.
    for (std::size_t i = 1; i < std::size(kWireTable); ++i) {
        // Equality counts as a failure too. With > alone, two rows with the same number would
        // pass, kWireTypeCount would then be larger than the number of different types, and the
        // size check on all() would no longer match. For example, 4 followed by 6 passes, while 6
        // followed by 6 or by 4 makes the function return false.
        if (kWireTable[i - 1].number >= kWireTable[i].number) {
            return false;
        }
    }
    // Once the order is known, the first row is the smallest, so testing it alone proves that all
    // the numbers are positive. It also keeps 0 out of the table: that number belongs to Unknown,
    // which the tests count separately, and a row for it would be counted twice.
    return kWireTable[0].number > 0;
}
// Evaluated by the compiler in each source that includes this header, so a misplaced row is a
// build error and not a confusing test failure. The constants below depend on it: without the
// order, the last row would not have to be the highest, and the number after it could already
// belong to a type. The check covers the numbers only; a name that occurs twice would pass.
static_assert(isWireTableAscending(), "the wire table is ascending, without repeats");

/// The number of message types; NetworkMessageType::all() adds Unknown and the compression mark.
inline constexpr int kWireTypeCount = int(std::size(kWireTable));
// Reads the last row without any search, which is correct only because of the ascending order
// asserted above. At present that row is 427, so the first number past the table is 428. Adding a
// type 428 at the end moves the two to 428 and 429, and the test for unlisted numbers, which loops
// up to this value, follows without an edit.
inline constexpr int kHighestWireType = kWireTable[std::size(kWireTable) - 1].number;
/// The first number past the table, which no type has.
inline constexpr int kAboveWireTable = kHighestWireType + 1;

/// The number of the type of that name, or -1.
inline int wireNumberOf(std::string_view name)
{
    // A plain search from the front, which is fast enough for a table of this size and needs no
    // second index that could get out of step. It goes by the text and not by the enum, so a
    // caller gets the number that the table expects, even if the production enum were to give that
    // type another one.
    for (const WireType& row : kWireTable) {
        // The row's C string is converted to a string_view, so this compares the characters and
        // not the pointers. The match is exact, including upper and lower case: "LoginRequest"
        // gives 7, while "loginrequest" or "Login" runs through to the end.
        if (name == row.name) {
            return row.number;
        }
    }
    // Cannot be mistaken for a type, because the numbers in the table are all positive. Unknown
    // and the compression mark have no row either, so their names end here as well.
    return -1;
}

/// The numbers of types written by name, as the rule tables of the tests list them.
inline QSet<int> typeNumbers(const QList<client_server_protocol::NetworkMessageType::Value>& types)
{
    // A set suits the rule tables, where only membership counts. The order in which the types are
    // listed does not matter, and a type listed twice appears once, so a caller that needs the
    // count should take the size of the result and not the length of its list.
    QSet<int> numbers;
    for (const client_server_protocol::NetworkMessageType::Value type : types) {
        // The number comes from the enum itself and is not looked up in the table, so Unknown or
        // the mark could be listed too. As an int it can be compared with WireType::number
        // directly, and a short taken from all() is widened to int when it is looked up in this
        // set.
        numbers.insert(int(type));
    }
    return numbers;
}

} // namespace protocol_test
