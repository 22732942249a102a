/*
 * Runs one set of checks over a table of sample messages for rooms, pictures, memberships,
 * invitations, attachments and text messages. row() wraps a sample of a concrete class into a
 * MessageCase, whose functions give out the sample, the decoder's result and the null form as
 * NetworkMessage pointers, so the tests work without knowing the class. allCases() holds the rows,
 * and MessageRoundTripTest takes each of them through encoding, decoding, the null form and an
 * empty body. A last test reads the same table and passes on the types found there, so that the
 * table itself is checked for gaps.
 */
#include "client_server_protocol/tests/core/FamilyMessageTypes.h"
#include "client_server_protocol/tests/room_messages/MessageFixtures.h"

#include "client_server_protocol/src/TypingStateBroadcast.h"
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
#include "client_server_protocol/src/invitations/AcceptInviteRequest.h"
#include "client_server_protocol/src/invitations/DeclineInviteRequest.h"
#include "client_server_protocol/src/invitations/InviteAcceptedEvent.h"
#include "client_server_protocol/src/invitations/InviteDeclinedEvent.h"
#include "client_server_protocol/src/invitations/InviteReceivedEvent.h"
#include "client_server_protocol/src/invitations/SendInviteRequest.h"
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
#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/IssueStatus.h"
#include "model/text_messages/src/IssueType.h"
#include "model/text_messages/src/TextMessagePriority.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace client_server_protocol;
using namespace rooms_test;

// One row per message class: a sample that is not null, the class's decoder and its null form.
struct MessageCase
{
    // Becomes the last part of the gtest name, so it has to be unique in the table and may hold
    // letters, digits and underscores. It is a label and need not equal the class name:
    // ClearChatHistoryRequest has two rows, whose names end in ByAge and ByRange.
    std::string name;
    // The type that the sample, its decoded copy, the null form and the result of an empty body
    // all have to report. The expected start of the null form's text and the coverage check also
    // come from this value and not from name, so a suffix such as ByAge does not disturb them.
    NetworkMessageType::Value type;
    // Makes a new copy of the row's sample on each call, so no test can be affected by what
    // another did with its message. The result is a base pointer, which limits the tests to what
    // NetworkMessage offers.
    std::function<std::shared_ptr<NetworkMessage>()> sample;
    // Wraps the static fromArgs of the class. A failed read comes back as a message whose isNull()
    // is true and not as an empty pointer, so the tests may dereference the result without
    // checking the pointer.
    std::function<std::shared_ptr<NetworkMessage>(const ArgList&)> decode;
    // Default-constructs the class. Having this beside decode lets the null form be tested without
    // a decoder or its log being involved.
    std::function<std::shared_ptr<NetworkMessage>()> null;
    // The fragment of the one critical line that an empty body logs.
    QString emptyBodyLog;
};

// Takes the class from the sample argument, so the sample, the decoder and the null form of a row
// cannot belong to different classes. The name and the type are not tied to the class in this way:
// a wrong type compiles and is found when MessageRoundTripTest compares it with what the message
// reports. T has to be copyable and default-constructible, derive from NetworkMessage and offer a
// static fromArgs. The default log text fits classes that reject the empty list as a whole; a
// class that logs something else passes its own text.
template <typename T>
MessageCase row(const char* name, NetworkMessageType::Value type, const T& sample,
    const QString& emptyBodyLog = QStringLiteral("Wrong args: \"ArgList[]\""))
{
    // The sample is captured by value because the argument is a temporary in the table's rows and
    // is gone long before a test calls the lambda. Each make_shared<T> result converts to the
    // shared_ptr<NetworkMessage> that the std::function returns. The decode and null lambdas
    // capture nothing, as T tells them all they need.
    return MessageCase { name, type, [sample] { return std::make_shared<T>(sample); },
        [](const ArgList& args) { return std::make_shared<T>(T::fromArgs(args)); },
        [] { return std::make_shared<T>(); }, emptyBodyLog };
}

// The ids are given out of order, so the samples that use them do not start from a list that is
// already sorted. What matters to the tests is that the set writes the same sequence before and
// after decoding.
FlatSet<qint64> someIds() { return FlatSet<qint64>({ 9, 3, 5 }); }

// Two checksums of different length, 2 and 20 bytes, so a reader that took every checksum to have
// one fixed size would not get this map back.
QMap<qint64, QByteArray> someChecksums()
{
    QMap<qint64, QByteArray> map;
    // QMap keeps its keys in ascending order, so iteration gives 4 before 9 although 9 is inserted
    // first. The order of these inserts therefore has no effect on the body.
    map.insert(9, QByteArray::fromHex("0aff"));
    map.insert(4, QByteArray(20, 'c'));
    return map;
}

using T = NetworkMessageType;

// The single table behind the parameterised suite and the coverage test. A new message class needs
// a row here, with a sample that is not null and that reads back from its own body without a
// critical line. The values should differ from the defaults and from each other where the class
// allows it, because a field that is lost or swapped goes unnoticed when both values are equal. In
// the rows T is the alias for NetworkMessageType declared above, not a template parameter.
const std::vector<MessageCase>& allCases()
{
    // A local static is built once, on the first call, so the table does not depend on the order
    // in which globals are initialised. Some samples are chosen for one detail:
    // CreatePublicRoomRequest has quotation marks inside the name, AddUserToPublicRoomsResponse is
    // given an id twice, and a few responses carry an error text while others carry an empty
    // ResponseError, so both forms of the error element pass through the decoder.
    // ClearChatHistoryRequest has a row for each of its two sources, the age and the range, since
    // one sample cannot show both.
    static const std::vector<MessageCase> cases = {
        // rooms
        row("RoomsByRoomIdsRequest", T::RoomsByRoomIdsRequest, RoomsByRoomIdsRequest(1, someIds())),
        row("RoomsByRoomIdsResponse", T::RoomsByRoomIdsResponse,
            RoomsByRoomIdsResponse(1, RoomSet({ sampleRoom(3), sampleRoom(8) }),
                UserToRoomRelationSet({ sampleRelation(4, 3), sampleRelation(4, 8) }))),
        row("CreatePublicRoomRequest", T::CreatePublicRoomRequest,
            CreatePublicRoomRequest(2, QStringLiteral("Team \"A\""))),
        row("CreatePublicRoomResponse", T::CreatePublicRoomResponse,
            CreatePublicRoomResponse(2, 77)),
        row("DeleteRoomRequest", T::DeleteRoomRequest, DeleteRoomRequest(3, 42)),
        row("DeleteRoomResponse", T::DeleteRoomResponse,
            DeleteRoomResponse(3, ResponseError(QStringLiteral("Access denied")))),
        row("RenamePublicRoomRequest", T::RenamePublicRoomRequest,
            RenamePublicRoomRequest(4, 42, QStringLiteral("Renamed"))),
        row("RenamePublicRoomResponse", T::RenamePublicRoomResponse,
            RenamePublicRoomResponse(4, ResponseError())),
        row("CreatePrivateRoomRequest", T::CreatePrivateRoomRequest,
            CreatePrivateRoomRequest(5, 9)),
        row("CreatePrivateRoomResponse", T::CreatePrivateRoomResponse,
            CreatePrivateRoomResponse(5, 78)),
        row("ClearChatHistoryRequestByAge", T::ClearChatHistoryRequest,
            ClearChatHistoryRequest(7, 42, 3600000)),
        row("ClearChatHistoryRequestByRange", T::ClearChatHistoryRequest,
            ClearChatHistoryRequest(7, 42, TimeRange(1000, 2000))),
        row("ClearChatHistoryResponse", T::ClearChatHistoryResponse,
            ClearChatHistoryResponse(7, ResponseError())),
        row("ClonePublicRoomRequest", T::ClonePublicRoomRequest,
            ClonePublicRoomRequest(8, 42, QStringLiteral("Copy"))),
        row("ClonePublicRoomResponse", T::ClonePublicRoomResponse,
            ClonePublicRoomResponse(8, ResponseError(QStringLiteral("No such room")))),
        row("SetAutoAddNewUsersToRoomRequest", T::SetAutoAddNewUsersToRoomRequest,
            SetAutoAddNewUsersToRoomRequest(3, 42, true)),
        row("SetAutoAddNewUsersToRoomResponse", T::SetAutoAddNewUsersToRoomResponse,
            SetAutoAddNewUsersToRoomResponse(3, ResponseError())),
        row("SetCanUsersSelfAddToRoomRequest", T::SetCanUsersSelfAddToRoomRequest,
            SetCanUsersSelfAddToRoomRequest(3, 42, true)),
        row("SetCanUsersSelfAddToRoomResponse", T::SetCanUsersSelfAddToRoomResponse,
            SetCanUsersSelfAddToRoomResponse(3, ResponseError(QStringLiteral("denied")))),
        row("SetCanUsersSelfRemoveFromRoomRequest", T::SetCanUsersSelfRemoveFromRoomRequest,
            SetCanUsersSelfRemoveFromRoomRequest(3, 42, false)),
        row("SetCanUsersSelfRemoveFromRoomResponse", T::SetCanUsersSelfRemoveFromRoomResponse,
            SetCanUsersSelfRemoveFromRoomResponse(3, ResponseError())),
        // room pictures
        row("RoomPicturesChecksumRequest", T::RoomPicturesChecksumRequest,
            RoomPicturesChecksumRequest(11)),
        row("RoomPicturesChecksumResponse", T::RoomPicturesChecksumResponse,
            RoomPicturesChecksumResponse(11, QByteArray(20, 'x'))),
        row("RoomPictureRequest", T::RoomPictureRequest, RoomPictureRequest(12, 3, 200)),
        row("RoomPictureResponse", T::RoomPictureResponse,
            RoomPictureResponse(12, RoomPictureResponse::CreatedOrUpdated, 3, samplePicture())),
        row("RoomPictureChangedEvent", T::RoomPictureChangedEvent,
            RoomPictureChangedEvent(samplePicture())),
        row("SetRoomPictureRequest", T::SetRoomPictureRequest,
            SetRoomPictureRequest(13, 3, QByteArray(1000, 'p'), RoomPictureProperties())),
        row("SetRoomPictureResponse", T::SetRoomPictureResponse,
            SetRoomPictureResponse(13, ResponseError())),
        // memberships
        row("AddUserToPublicRoomRequest", T::AddUserToPublicRoomRequest,
            AddUserToPublicRoomRequest(14, 4, 3)),
        row("AddUserToPublicRoomResponse", T::AddUserToPublicRoomResponse,
            AddUserToPublicRoomResponse(14, ResponseError())),
        row("AddUserToPublicRoomsRequest", T::AddUserToPublicRoomsRequest,
            AddUserToPublicRoomsRequest(15, 4, someIds())),
        row("AddUserToPublicRoomsResponse", T::AddUserToPublicRoomsResponse,
            AddUserToPublicRoomsResponse(15, ResponseError(), { 9, 4, 9 })),
        row("RemoveUserFromPublicRoomRequest", T::RemoveUserFromPublicRoomRequest,
            RemoveUserFromPublicRoomRequest(16, 4, 3)),
        row("RemoveUserFromPublicRoomResponse", T::RemoveUserFromPublicRoomResponse,
            RemoveUserFromPublicRoomResponse(16, ResponseError())),
        row("SetPublicRoomModeratorRequest", T::SetPublicRoomModeratorRequest,
            SetPublicRoomModeratorRequest(17, 3, 4, true)),
        row("SetPublicRoomModeratorResponse", T::SetPublicRoomModeratorResponse,
            SetPublicRoomModeratorResponse(17, ResponseError())),
        row("SetRoomArchivedRequest", T::SetRoomArchivedRequest,
            SetRoomArchivedRequest(18, 3, true)),
        row("SetRoomArchivedResponse", T::SetRoomArchivedResponse,
            SetRoomArchivedResponse(18, ResponseError())),
        row("SetRoomNotificationsMutedRequest", T::SetRoomNotificationsMutedRequest,
            SetRoomNotificationsMutedRequest(19, 3, true)),
        row("SetRoomNotificationsMutedResponse", T::SetRoomNotificationsMutedResponse,
            SetRoomNotificationsMutedResponse(19, ResponseError())),
        row("SetRoomPinnedRequest", T::SetRoomPinnedRequest, SetRoomPinnedRequest(20, 3, true)),
        row("SetRoomPinnedResponse", T::SetRoomPinnedResponse,
            SetRoomPinnedResponse(20, ResponseError())),
        row("UsersToRoomsChartRequest", T::UsersToRoomsChartRequest,
            UsersToRoomsChartRequest(21, sampleChart().checksum())),
        row("UsersToRoomsChartResponse", T::UsersToRoomsChartResponse,
            UsersToRoomsChartResponse(21, sampleChart())),
        // invitations
        row("SendInviteRequest", T::SendInviteRequest, SendInviteRequest(22, 3, 9)),
        row("SendInviteResponse", T::SendInviteResponse, SendInviteResponse(22, ResponseError())),
        row("InviteReceivedEvent", T::InviteReceivedEvent, InviteReceivedEvent(3, 4)),
        row("AcceptInviteRequest", T::AcceptInviteRequest, AcceptInviteRequest(23, 3, 4)),
        row("AcceptInviteResponse", T::AcceptInviteResponse,
            AcceptInviteResponse(23, ResponseError())),
        row("InviteAcceptedEvent", T::InviteAcceptedEvent, InviteAcceptedEvent(7, 9)),
        row("DeclineInviteRequest", T::DeclineInviteRequest, DeclineInviteRequest(24, 3, 4)),
        row("DeclineInviteResponse", T::DeclineInviteResponse,
            DeclineInviteResponse(24, ResponseError())),
        row("InviteDeclinedEvent", T::InviteDeclinedEvent, InviteDeclinedEvent(3, 9)),
        // attachment sync
        row("AttachmentSummaryChecksumsRequest", T::AttachmentSummaryChecksumsRequest,
            AttachmentSummaryChecksumsRequest(25, 20)),
        row("AttachmentSummaryChecksumsResponse", T::AttachmentSummaryChecksumsResponse,
            AttachmentSummaryChecksumsResponse(25, someChecksums())),
        row("AttachmentPagesRequest", T::AttachmentPagesRequest, AttachmentPagesRequest(26, 3, 25)),
        row("AttachmentPagesResponse", T::AttachmentPagesResponse,
            AttachmentPagesResponse(26, 3, samplePages())),
        row("AttachmentIdToLastModifiedRequest", T::AttachmentIdToLastModifiedRequest,
            AttachmentIdToLastModifiedRequest(27, 3, EntityIdRange(1, 10))),
        row("AttachmentIdToLastModifiedResponse", T::AttachmentIdToLastModifiedResponse,
            AttachmentIdToLastModifiedResponse(
                27, 3, EntityIdRange(1, 10), sampleLastModifiedMap())),
        row("AttachmentsRequest", T::AttachmentsRequest, AttachmentsRequest(28, someIds())),
        row("AttachmentsResponse", T::AttachmentsResponse,
            AttachmentsResponse(28, AttachmentSet({ sampleAttachment(15), sampleAttachment(16) }))),
        // attachment creation, deletion and move
        row("CreateAttachmentRequest", T::CreateAttachmentRequest,
            CreateAttachmentRequest(29, 3, -1, QStringLiteral("report.pdf"), 2048)),
        row("CreateAttachmentResponse", T::CreateAttachmentResponse,
            CreateAttachmentResponse(29, sampleAttachment())),
        row("AttachmentCreatedEvent", T::AttachmentCreatedEvent,
            AttachmentCreatedEvent(sampleAttachment())),
        row("DeleteAttachmentRequest", T::DeleteAttachmentRequest, DeleteAttachmentRequest(30, 15)),
        row("DeleteAttachmentResponse", T::DeleteAttachmentResponse,
            DeleteAttachmentResponse(30, ResponseError(QStringLiteral("denied")))),
        row("AttachmentDeletedEvent", T::AttachmentDeletedEvent, AttachmentDeletedEvent(15)),
        row("MoveAttachmentToAnotherTextMessageRequest",
            T::MoveAttachmentToAnotherTextMessageRequest,
            MoveAttachmentToAnotherTextMessageRequest(31, 15, 43)),
        row("MoveAttachmentToAnotherTextMessageResponse",
            T::MoveAttachmentToAnotherTextMessageResponse,
            MoveAttachmentToAnotherTextMessageResponse(31, ResponseError())),
        // attachment content
        row("AttachmentChunkRequest", T::AttachmentChunkRequest,
            AttachmentChunkRequest(32, 15, 4096, 512)),
        row("AttachmentChunkResponse", T::AttachmentChunkResponse,
            AttachmentChunkResponse(32, ResponseError(), 15, 4096, QByteArray(512, 'd'))),
        row("AttachmentThumbnailRequest", T::AttachmentThumbnailRequest,
            AttachmentThumbnailRequest(33, 15)),
        row("AttachmentThumbnailResponse", T::AttachmentThumbnailResponse,
            AttachmentThumbnailResponse(33, ResponseError(), 15, QByteArray(64, 't'))),
        row("SetAttachmentThumbnailRequest", T::SetAttachmentThumbnailRequest,
            SetAttachmentThumbnailRequest(34, 15, QByteArray(64, 't'))),
        row("SetAttachmentThumbnailResponse", T::SetAttachmentThumbnailResponse,
            SetAttachmentThumbnailResponse(34, ResponseError())),
        // attachment updates
        row("AttachmentChangedEvent", T::AttachmentChangedEvent,
            AttachmentChangedEvent(sampleAttachment())),
        row("RenameAttachmentRequest", T::RenameAttachmentRequest,
            RenameAttachmentRequest(35, 15, QStringLiteral("new.pdf"))),
        row("RenameAttachmentResponse", T::RenameAttachmentResponse,
            RenameAttachmentResponse(35, ResponseError())),
        row("SetAttachmentFileChecksumRequest", T::SetAttachmentFileChecksumRequest,
            SetAttachmentFileChecksumRequest(36, 15, QByteArray(32, 's'))),
        row("SetAttachmentFileChecksumResponse", T::SetAttachmentFileChecksumResponse,
            SetAttachmentFileChecksumResponse(36, ResponseError())),
        row("UpdateAttachmentStateRequest", T::UpdateAttachmentStateRequest,
            UpdateAttachmentStateRequest(37, 15,
                AttachmentState(AttachmentState::ChecksumVerificationOnServerSideMismatch))),
        row("UpdateAttachmentStateResponse", T::UpdateAttachmentStateResponse,
            UpdateAttachmentStateResponse(37, ResponseError())),
        // attachment upload
        row("AppendAttachmentChunkRequest", T::AppendAttachmentChunkRequest,
            AppendAttachmentChunkRequest(38, 15, 1024, QByteArray(100, 'u'))),
        row("AppendAttachmentChunkResponse", T::AppendAttachmentChunkResponse,
            AppendAttachmentChunkResponse(
                38, 15, AppendAttachmentChunkError::WrongChunkOffsetError)),
        row("AttachmentUploadProgressEvent", T::AttachmentUploadProgressEvent,
            AttachmentUploadProgressEvent(15, 1124)),
        row("AttachmentChecksumCalculationProgressBroadcast",
            T::AttachmentChecksumCalculationProgressBroadcast,
            AttachmentChecksumCalculationProgressBroadcast(15, 512)),
        row("AttachmentFileInfoRequest", T::AttachmentFileInfoRequest,
            AttachmentFileInfoRequest(39, 15)),
        row("AttachmentFileInfoResponse", T::AttachmentFileInfoResponse,
            AttachmentFileInfoResponse(39, 15, true, 2048000)),
        // text message creation and deletion
        row("CreateTextMessageRequest", T::CreateTextMessageRequest,
            CreateTextMessageRequest(40, 3, 42, TextMessageType::Issue,
                TextMarkupType::TextMarkdown, QStringLiteral("**hi**"),
                QByteArray::fromHex("010203"))),
        row("CreateTextMessageResponse", T::CreateTextMessageResponse,
            CreateTextMessageResponse(40, 43)),
        row("TextMessageCreatedEvent", T::TextMessageCreatedEvent,
            TextMessageCreatedEvent(sampleTextMessage())),
        row("DeleteTextMessageRequest", T::DeleteTextMessageRequest,
            DeleteTextMessageRequest(41, 42)),
        row("DeleteTextMessageResponse", T::DeleteTextMessageResponse,
            DeleteTextMessageResponse(41, ResponseError())),
        row("TextMessageDeletedEvent", T::TextMessageDeletedEvent, TextMessageDeletedEvent(42)),
        // history, read times and typing
        row("TextMessagesInRoomRequest", T::TextMessagesInRoomRequest,
            TextMessagesInRoomRequest(42, 3, 42, 100, 50, MessageFetchDirection::Next)),
        row("TextMessagesInRoomResponse", T::TextMessagesInRoomResponse,
            TextMessagesInRoomResponse(42, 3, 0,
                TextMessageSet({ sampleTextMessage(42), sampleTextMessage(43) }),
                AttachmentSet({ sampleAttachment() }), { { 42, 2 }, { 43, 0 } })),
        row("SetTextMessagesReadTimestampsRequest", T::SetTextMessagesReadTimestampsRequest,
            SetTextMessagesReadTimestampsRequest(43, { 1, 2 }, { 10, 20 })),
        row("SetTextMessagesReadTimestampsResponse", T::SetTextMessagesReadTimestampsResponse,
            SetTextMessagesReadTimestampsResponse(43, ResponseError())),
        row("TypingStateBroadcast", T::TypingStateBroadcast,
            TypingStateBroadcast(4, 10, true, 42, 7)),
        // synchronisation
        row("LatestTextMessagesInRoomRequest", T::LatestTextMessagesInRoomRequest,
            LatestTextMessagesInRoomRequest(44, 3, 500, 50)),
        row("LatestTextMessagesInRoomResponse", T::LatestTextMessagesInRoomResponse,
            LatestTextMessagesInRoomResponse(44, 3, TextMessageSet({ sampleTextMessage() }),
                AttachmentSet({ sampleAttachment() }))),
        row("TextMessageBundleRequest", T::TextMessageBundleRequest,
            TextMessageBundleRequest(45, { { 8, 1 }, { 3, 100 } })),
        row("TextMessageBundleResponse", T::TextMessageBundleResponse,
            TextMessageBundleResponse(45, TextMessageSet({ sampleTextMessage() }),
                AttachmentSet({ sampleAttachment() }))),
        row("TextMessageIdToLastModifiedRequest", T::TextMessageIdToLastModifiedRequest,
            TextMessageIdToLastModifiedRequest(46, 3, EntityIdRange(1, 10))),
        row("TextMessageIdToLastModifiedResponse", T::TextMessageIdToLastModifiedResponse,
            TextMessageIdToLastModifiedResponse(
                46, 3, EntityIdRange(1, 10), sampleLastModifiedMap())),
        row("TextMessageSummaryChecksumsRequest", T::TextMessageSummaryChecksumsRequest,
            TextMessageSummaryChecksumsRequest(47, 4)),
        row("TextMessageSummaryChecksumsResponse", T::TextMessageSummaryChecksumsResponse,
            TextMessageSummaryChecksumsResponse(47, someChecksums())),
        row("TextMessagePagesRequest", T::TextMessagePagesRequest,
            TextMessagePagesRequest(48, 3, 25)),
        row("TextMessagePagesResponse", T::TextMessagePagesResponse,
            TextMessagePagesResponse(48, 3, samplePages())),
        row("TextMessagesRequest", T::TextMessagesRequest, TextMessagesRequest(49, someIds())),
        row("TextMessagesResponse", T::TextMessagesResponse,
            TextMessagesResponse(
                49, TextMessageSet({ sampleTextMessage(42), sampleTextMessage(44) }))),
        // updates
        row("TextMessageChangedEvent", T::TextMessageChangedEvent,
            TextMessageChangedEvent(sampleTextMessage())),
        row("UpdateTextMessageRequest", T::UpdateTextMessageRequest,
            UpdateTextMessageRequest(50, 42, TextMessageType::Meeting, TextMarkupType::TextHtml,
                QStringLiteral("<b>x</b>"), QByteArray::fromHex("ff00"))),
        row("UpdateTextMessageResponse", T::UpdateTextMessageResponse,
            UpdateTextMessageResponse(50, 42)),
        row("SetTextMessageTypeRequest", T::SetTextMessageTypeRequest,
            SetTextMessageTypeRequest(51, 42, TextMessageType::Issue)),
        row("SetTextMessageTypeResponse", T::SetTextMessageTypeResponse,
            SetTextMessageTypeResponse(51, ResponseError())),
        row("SetTextMessagePriorityRequest", T::SetTextMessagePriorityRequest,
            SetTextMessagePriorityRequest(52, 42, TextMessagePriority::High)),
        row("SetTextMessagePriorityResponse", T::SetTextMessagePriorityResponse,
            SetTextMessagePriorityResponse(52, ResponseError())),
        row("SetTextMessageUserReactionRequest", T::SetTextMessageUserReactionRequest,
            SetTextMessageUserReactionRequest(53, 42, QString::fromUtf8("\xF0\x9F\x91\x8D")),
            QStringLiteral("\"Cannot read qint32 by index 0\"")),
        row("SetTextMessageUserReactionResponse", T::SetTextMessageUserReactionResponse,
            SetTextMessageUserReactionResponse(53, ResponseError())),
        row("SetIssueAssigneesRequest", T::SetIssueAssigneesRequest,
            SetIssueAssigneesRequest(54, 42, someIds())),
        row("SetIssueAssigneesResponse", T::SetIssueAssigneesResponse,
            SetIssueAssigneesResponse(54, ResponseError())),
        row("SetIssueStatusRequest", T::SetIssueStatusRequest,
            SetIssueStatusRequest(55, 42, IssueStatus::InProgress)),
        row("SetIssueStatusResponse", T::SetIssueStatusResponse,
            SetIssueStatusResponse(55, ResponseError())),
        row("SetIssueTypeRequest", T::SetIssueTypeRequest,
            SetIssueTypeRequest(56, 42, IssueType::Bug)),
        row("SetIssueTypeResponse", T::SetIssueTypeResponse,
            SetIssueTypeResponse(56, ResponseError())),
        row("SetMeetingDateTimeDurationRequest", T::SetMeetingDateTimeDurationRequest,
            SetMeetingDateTimeDurationRequest(57, 42, DateTimeDuration(1700000000000, 3600000))),
        row("SetMeetingDateTimeDurationResponse", T::SetMeetingDateTimeDurationResponse,
            SetMeetingDateTimeDurationResponse(57, ResponseError())),
    };
    // The reference stays valid for the rest of the run because the table is static, and it is
    // const, so one user of the table cannot change the rows for another.
    return cases;
}

// The fixture is empty because a row carries all that a test needs. Each TEST_P below runs once
// for each row, so adding a row adds three tests.
class MessageRoundTripTest : public testing::TestWithParam<MessageCase>
{
};

// Follows a message through sample, body, decoded copy and body again, and compares the two ends
// through the base class. No field is named here, so a field lost in decoding is noticed when it
// changes the rewritten body or the printed text. A writer and a reader that agree on a wrong
// order would still pass; the literal argument lists in RoomMessagesTest.cpp pin the order for
// some of the messages.
TEST_P(MessageRoundTripTest, DecodesItsOwnBodyToTheSameMessage)
{
    const MessageCase& c = GetParam();
    // Declared before the sample is made, so it also catches lines logged by the constructor and
    // by toArgs. The check at the end therefore covers the whole path and not just the decoder.
    test_support::LogCapture log;
    const auto sample = c.sample();
    // ASSERT ends the test here, because comparing one null message with another would say nothing
    // about the fields. A failure at this point concerns the sample and its arguments, before any
    // decoding has taken place.
    ASSERT_FALSE(sample->isNull());
    // Compares the class with the type written by hand in the row. This is where a row copied from
    // its neighbour with the old type left in place is caught.
    EXPECT_EQ(sample->type(), NetworkMessageType(c.type));

    // Kept in a variable because it serves twice: as the decoder's input and as the expected value
    // for the body that the decoded copy writes.
    const ArgList body = sample->toArgs();
    const auto decoded = c.decode(body);
    // The captured lines are added to the failure text, since a null result alone does not say why
    // the read failed. The test stops here, as a null copy would only make the comparisons below
    // fail as well.
    ASSERT_FALSE(decoded->isNull()) << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(decoded->type(), NetworkMessageType(c.type));
    // Stands in for a comparison of the fields. If the decoder swapped the last two numbers of
    // AttachmentChunkRequest(32, 15, 4096, 512), the copy would write 512 before 4096 and the two
    // bodies would differ. The sample's numbers have to be different for this to work.
    EXPECT_EQ(decoded->toArgs().data(), body.data());
    // The text is a second view of the message and does not replace the body check.
    // ClearChatHistoryRequest, for example, prints its range but not its age, so a lost age would
    // show up in the body and not here.
    EXPECT_EQ(decoded->toString(), sample->toString());
    // The decoded copy is compared with the sample and not with a value from the row, so the table
    // does not have to say which messages are requests or responses. The check shows that the two
    // agree, not which answer is right for the class.
    EXPECT_EQ(decoded->isRequest(), sample->isRequest());
    EXPECT_EQ(decoded->isResponse(), sample->isResponse());
    // A decoder can succeed and still complain: RoomPictureResponse reads an unknown status byte
    // as StatusNotModified, logs a critical line and is not null. A body the class wrote itself
    // must not cause that. Lines below the critical level do not fail the test, though they are
    // printed if it fails.
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty())
        << log.texts().join(QLatin1Char('\n')).toStdString();
}

// A failed read hands its caller the null form, so the type and the printed name are what is left
// to tell which message it was. Both therefore have to work on a default-constructed object.
TEST_P(MessageRoundTripTest, NullMessageKeepsItsTypeAndPrintsAsNull)
{
    const MessageCase& c = GetParam();
    // The pointer is set and may be dereferenced; null refers to the state of the message that
    // isNull() reports.
    const auto null = c.null();
    EXPECT_TRUE(null->isNull());
    EXPECT_EQ(null->type(), NetworkMessageType(c.type));
    // Only the name and the opening bracket are compared, because the rest differs between
    // classes: ClearChatHistoryRequest ends with [Null], while CreatePublicRoomResponse goes on
    // with m_createdRoomId=-1. The bracket marks the end of the name, so a longer name with the
    // same beginning does not match. The expected name is taken from the type, which ties the
    // class's text to the type's own name.
    EXPECT_TRUE(null->toString().startsWith(NetworkMessageType(c.type).name() + QLatin1Char('[')))
        << null->toString().toStdString();
}

// Covers the failure path that the table's classes have in common. It does not cover bodies that
// are cut off later or hold a wrong type in the middle; RoomMessagesTest.cpp has such cases for
// single classes.
TEST_P(MessageRoundTripTest, EmptyBodyGivesTheNullMessageAndOneCriticalLine)
{
    const MessageCase& c = GetParam();
    test_support::LogCapture log;
    // The list has no elements at all. Even a message built from nothing but a request id, such as
    // RoomPicturesChecksumRequest(11), must refuse it, so a class that accepted an empty body
    // would fail here.
    const auto decoded = c.decode(ArgList());
    EXPECT_TRUE(decoded->isNull());
    EXPECT_EQ(decoded->type(), NetworkMessageType(c.type));
    // Taken once, so the count and the text below are checked on the same list. Lines of lower
    // levels are left out and may appear in any number.
    const QStringList criticals = log.texts(QtCriticalMsg);
    // Exactly one line is allowed: a decoder that logged a missing element and then the rejected
    // list as well would give two. ASSERT is needed here and not EXPECT, because first() below
    // requires a list that is not empty.
    ASSERT_EQ(criticals.size(), 1) << criticals.join(QLatin1Char('\n')).toStdString();
    // The whole line is compared, including its quotation marks. Nearly all rows expect the
    // default text about the rejected list; SetTextMessageUserReactionRequest expects "Cannot read
    // qint32 by index 0" instead, a failure reported for the first element. A class that changes
    // how it reports a bad body needs its expected text changed in its row.
    EXPECT_EQ(criticals.first(), c.emptyBodyLog);
}

// ValuesIn takes the rows from the table, and the lambda uses each row's name as the instance
// name. A test is then called, for example,
// AllRoomMessages/MessageRoundTripTest.DecodesItsOwnBodyToTheSameMessage/InviteReceivedEvent, so a
// gtest filter can pick out a single message class. Two rows with the same name would clash here.
INSTANTIATE_TEST_SUITE_P(AllRoomMessages, MessageRoundTripTest, testing::ValuesIn(allCases()),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// Guards the table itself. The parameterised tests run on the rows that exist, so a message class
// that nobody added would simply not be tested and nothing would fail without this check.
TEST(MessageRoundTripCoverageTest, EveryMessageTypeHasARow)
{
    // The message classes of rooms, memberships, invitations, pictures, attachments and text
    // messages, as the family's headers declare them.
    QSet<QString> types;
    // The names go into a set because a type may have more than one row: the two rows of
    // ClearChatHistoryRequest give the same type name and count once. The type's name is used and
    // not the row's, as ClearChatHistoryRequestByAge is not the name of a type.
    for (const MessageCase& c : allCases())
        types.insert(NetworkMessageType(c.type).name());
    // The comparison is left to the helper; this test supplies the type names that the table
    // covers. A type reported as lacking a row is dealt with by adding one to allCases(), which
    // also brings the class under the three parameterised tests.
    protocol_test::expectARowOfEveryFamilyType(types);
}

} // namespace
