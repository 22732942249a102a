// The attachment handlers through the whole processor, from real TLS clients: an author (alice)
// and another member (bob) of one public room, and a user outside it (carol).

#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "client_server_protocol/src/ServerErrorEvent.h"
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
#include "engine/src/EngineError.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "network_message_processor/attachments/tests/SyncTestSupport.h"
#include "network_message_processor/src/NetworkMessageProcessor.h"
#include "network_message_processor/src/RequestHandler.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "permissions/src/Permission.h"
#include "serialization/src/DataFrame.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <memory>

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

// Gives each test three users, one public room and one message of alice in it. Tests send requests
// as logged-in clients and then compare three views: the answer, the events that other clients
// receive, and the record that the engine holds. Carol is a user of the server but not a member of
// the room, so she stands for the outsider wherever access is tested.
class AttachmentRequestHandlersTest : public ProcessorServerFixture
{
protected:
    // The base set-up comes first because everything below builds on it. The rest depends on its
    // order too: the room needs the user ids, and the message needs both its author and the room.
    void SetUp() override
    {
        ProcessorServerFixture::SetUp();
        m_alice = addUser(QStringLiteral("alice"));
        m_bob = addUser(QStringLiteral("bob"));
        m_carol = addUser(QStringLiteral("carol"));
        m_roomId = addPublicRoom({ m_alice, m_bob });
        m_textMessageId = addTextMessage(m_alice, m_roomId);
    }

    // Reads the record straight from the engine, past the protocol, so a test can tell what was
    // really stored from what an answer claims. A deleted attachment comes back as the null one.
    Attachment stored(qint64 attachmentId) const
    {
        return engine()->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    }

    template <typename ResponseType>
    static QSharedPointer<ResponseType> ask(
        const Client& client, const Request& request, NetworkMessageType responseType)
    {
        return askFor<ResponseType>(client, request, responseType);
    }

    // An empty text means that the answer came without an error, while the placeholder means that
    // no answer came at all. Without the placeholder a lost answer would pass as a success, since
    // many tests expect the empty text.
    QString errorOf(const Client& client, const Request& request, NetworkMessageType responseType)
    {
        const auto response = ask<Response>(client, request, responseType);
        return response ? response->error().errorText() : QStringLiteral("<none>");
    }

    /// Runs a handler as the web API does, without the permission rules in front of it.
    std::unique_ptr<Response> runWithoutPermissionCheck(const Request& request, qint64 userId)
    {
        // The handler is created and started inside the event loop, while the test waits outside
        // for the response. The signal is connected before the start, because a handler may create
        // its response during that very call. The unique_ptr takes over the response. If no
        // handler is created, the ASSERT leaves only the lambda; the wait below then fails and the
        // caller gets null.
        std::unique_ptr<Response> response;
        inEventLoop([&] {
            RequestHandler* handler = m_processor->tryCreateRequestHandler(request, userId, {});
            ASSERT_NE(handler, nullptr);
            QObject::connect(handler, &RequestHandler::responseCreated,
                [&](Response* created) { response.reset(created); });
            handler->startAndDeleteLater();
        });
        EXPECT_TRUE(test_support::waitUntil([&] { return response != nullptr; }));
        return response;
    }

    // Makes test data whose bytes depend on their position, so that chunks put together in the
    // wrong order show up in a comparison. The i / 251 term keeps the pattern from repeating every
    // 256 bytes: byte 0 is 0, while byte 256 is (1792 + 1) & 0xFF = 1.
    static QByteArray fileBytes(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i) {
            bytes[i] = char((i * 7 + i / 251) & 0xFF);
        }
        return bytes;
    }

    // Written out here rather than taken from the permission code, so a changed wording makes the
    // tests that compare it fail.
    static QString notOwnerText()
    {
        return QStringLiteral(
            "Permission denied: The requester user is not the owner of this attachment.");
    }

    // These hold 0 until SetUp has filled them, and the fixture creates them anew for each test.
    qint64 m_alice = 0;
    qint64 m_bob = 0;
    qint64 m_carol = 0;
    qint64 m_roomId = 0;
    qint64 m_textMessageId = 0;
};

// Follows one file through its whole life: record, checksum, chunks, progress events, ready state
// and download. Alice uploads, bob watches and downloads, and carol checks at two points that an
// outsider gets nothing. The three connections are opened first, so that bob is already there when
// the events are sent.
TEST_F(AttachmentRequestHandlersTest, UploadedInChunksByTheAuthorIsDownloadedByteIdenticalByAMember)
{
    const Client alice = connectLoggedIn(m_alice);
    const Client bob = connectLoggedIn(m_bob);
    const Client carol = connectLoggedIn(m_carol);
    const QByteArray data = fileBytes(100000);
    // The checksum covers the whole file and is sent before the first chunk, as the server takes
    // chunks only once the upload is open.
    const QByteArray checksum = QCryptographicHash::hash(data, QCryptographicHash::Sha1);

    const auto created = ask<CreateAttachmentResponse>(alice,
        CreateAttachmentRequest(
            11, m_roomId, m_textMessageId, QStringLiteral("photo.raw"), data.size()),
        NetworkMessageType::CreateAttachmentResponse);
    ASSERT_TRUE(created);
    const Attachment attachment = created->attachment();
    ASSERT_FALSE(attachment.isNull());
    EXPECT_TRUE(created->error().errorText().isEmpty());
    EXPECT_EQ(attachment.textMessageId(), m_textMessageId);
    EXPECT_EQ(attachment.roomId(), m_roomId);
    EXPECT_EQ(attachment.attachmentState(), AttachmentState::Initial);
    const qint64 attachmentId = attachment.attachmentId();
    // Bob did not ask for anything: the event has to reach him as a member of the room.
    const auto announced
        = next<AttachmentCreatedEvent>(bob, NetworkMessageType::AttachmentCreatedEvent);
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->attachment().attachmentId(), attachmentId);

    // Before any chunk the server holds nothing of the file.
    const auto before
        = ask<AttachmentFileInfoResponse>(alice, AttachmentFileInfoRequest(12, attachmentId),
            NetworkMessageType::AttachmentFileInfoResponse);
    // An attachment with a record but no bytes is a valid case for this request: it is answered
    // with "does not exist" and size 0, not with an error.
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->isFileExistOnServer());
    EXPECT_EQ(before->uploadedPartSize(), 0);

    EXPECT_EQ(errorOf(alice, SetAttachmentFileChecksumRequest(13, attachmentId, checksum),
                  NetworkMessageType::SetAttachmentFileChecksumResponse),
        QString());
    EXPECT_EQ(stored(attachmentId).attachmentState(),
        AttachmentState::UploadFromClientToServerInProgress);

    // With 100000 bytes the loop sends chunks at offsets 0, 30000, 60000 and 90000 under the
    // request ids 20 to 23. The last chunk holds only the remaining 10000 bytes, as mid() stops at
    // the end of the data.
    const int chunkSize = 30000;
    for (int offset = 0, requestId = 20; offset < data.size(); offset += chunkSize, ++requestId) {
        const auto chunk = ask<AppendAttachmentChunkResponse>(alice,
            AppendAttachmentChunkRequest(
                requestId, attachmentId, offset, data.mid(offset, chunkSize)),
            NetworkMessageType::AppendAttachmentChunkResponse);
        ASSERT_TRUE(chunk);
        EXPECT_EQ(chunk->attachmentId(), attachmentId);
        EXPECT_EQ(chunk->appendAttachmentChunkError(), AppendAttachmentChunkError::NoError);
        // True in the second round only, at offset 30000. Two chunks have been acknowledged by
        // then, so the server has to report 60000 bytes.
        if (offset == chunkSize) {
            // A resuming client learns how far the upload came; an outsider learns nothing.
            const auto midway = ask<AttachmentFileInfoResponse>(alice,
                AttachmentFileInfoRequest(30, attachmentId),
                NetworkMessageType::AttachmentFileInfoResponse);
            ASSERT_TRUE(midway);
            EXPECT_TRUE(midway->isFileExistOnServer());
            EXPECT_EQ(midway->uploadedPartSize(), 2 * chunkSize);
            const auto outsider = ask<AttachmentFileInfoResponse>(carol,
                AttachmentFileInfoRequest(31, attachmentId),
                NetworkMessageType::AttachmentFileInfoResponse);
            // Carol gets a regular answer that looks just like the one for a file not yet
            // uploaded, so she cannot tell that an upload is under way.
            ASSERT_TRUE(outsider);
            EXPECT_EQ(outsider->attachmentId(), attachmentId);
            EXPECT_FALSE(outsider->isFileExistOnServer());
            EXPECT_EQ(outsider->uploadedPartSize(), 0);
        }
    }

    // Bob sees the upload progress up to the whole file, and the attachment become ready.
    qint64 bytesReported = 0;
    // The inner loop takes the events that have already arrived and the outer one repeats it until
    // the count fits. Only the last reported number has to reach 100000; how many events come, and
    // in what steps, is left open.
    ASSERT_TRUE(test_support::waitUntil([&] {
        while (const auto progress = bob.client->waitFor<AttachmentUploadProgressEvent>(
                   NetworkMessageType::AttachmentUploadProgressEvent, 0)) {
            EXPECT_EQ(progress->attachmentId(), attachmentId);
            bytesReported = progress->numberOfBytesDone();
        }
        return bytesReported == data.size();
    }));
    bool isReady = false;
    // The attachment may change several times before it is ready, so each event overwrites the
    // flag and the wait goes on until the newest one taken shows the ready state.
    ASSERT_TRUE(test_support::waitUntil([&] {
        while (const auto changed = bob.client->waitFor<AttachmentChangedEvent>(
                   NetworkMessageType::AttachmentChangedEvent, 0)) {
            isReady = changed->attachment().attachmentState()
                == AttachmentState::ReadyForDownloadFromServerToClient;
        }
        return isReady;
    }));

    QByteArray downloaded;
    // The next offset is the number of bytes received so far, so the loop also works when the
    // server sends less than the 40000 bytes asked for. Served in full, the reads start at 0,
    // 40000 and 80000.
    for (int requestId = 40; downloaded.size() < data.size(); ++requestId) {
        const auto chunk = ask<AttachmentChunkResponse>(bob,
            AttachmentChunkRequest(requestId, attachmentId, downloaded.size(), 40000),
            NetworkMessageType::AttachmentChunkResponse);
        ASSERT_TRUE(chunk);
        ASSERT_TRUE(chunk->error().errorText().isEmpty());
        ASSERT_EQ(chunk->offset(), downloaded.size());
        // An empty chunk without an error would leave the offset where it is and the loop would
        // not end, so the test stops here.
        ASSERT_FALSE(chunk->data().isEmpty());
        downloaded += chunk->data();
    }
    EXPECT_EQ(downloaded, data);
    // Downloading is for members only, as the permission rules decide before the handler.
    carol.client->send(AttachmentChunkRequest(50, attachmentId, 0, 10));
    // The refusal arrives as a server error event and not as a chunk response, which is why the
    // request was sent without waiting for a response type. The expected text is built with the
    // engine's own function and follows its wording.
    EXPECT_EQ(nextServerError(carol),
        Permission::denied(EngineError::msgUserToRoomRelationNotFound(m_carol, m_roomId))
            .displayText());
}

// Checks that a client which sends many large reads at once, and keeps reading, gets each answer
// in order and is not disconnected. The file is as long as the largest frame data, so a single
// answer can come close to that limit.
TEST_F(AttachmentRequestHandlersTest, PipelinedChunkReadsAreAllServedOnTheSameConnection)
{
    const Client alice = connectLoggedIn(m_alice);
    const Client bob = connectLoggedIn(m_bob);
    const QByteArray data = fileBytes(DataFrame::MaxDataSize);
    const auto created = ask<CreateAttachmentResponse>(alice,
        CreateAttachmentRequest(
            11, m_roomId, m_textMessageId, QStringLiteral("film.raw"), data.size()),
        NetworkMessageType::CreateAttachmentResponse);
    ASSERT_TRUE(created);
    const qint64 attachmentId = created->attachment().attachmentId();
    bool isStored = false;
    // The bytes go straight into the file storage, so this test needs neither checksum nor chunk
    // uploads. The result is carried out in a flag and asserted outside the lambda, where a
    // failure ends the test itself.
    inEventLoop([&] {
        isStored = AttachmentFileStorage::instance(server())->setAttachment(attachmentId, data);
    });
    ASSERT_TRUE(isStored);

    // A downloader asks for many chunks in one write, each as large as a frame carries: their
    // answers together are several times what the connection may hold for its peer at once.
    // Read as fast as they come, they all arrive, in order, and the connection stays.
    struct Row
    {
        int count;
        int chunkLength;
    };
    // The second row asks for 64 chunks of 1024000 bytes, 65536000 bytes in all; the first asks
    // for fewer but larger ones.
    const Row rows[] = { { 12, int(DataFrame::MaxDataSize) }, { 64, 1024000 } };
    int requestId = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chunkLength);
        test_support::LogCapture log;
        // Drops the answers of the previous row, which would otherwise be counted as served in
        // this one.
        bob.client->clearMessages();
        QList<AttachmentChunkRequest> reads;
        for (int i = 0; i < row.count; ++i) {
            // The offset stays within the first half of the file, so more than half of it always
            // lies ahead. The length check at the end of the loop relies on this. Multiplying in
            // qint64 keeps the product from overflowing an int.
            const qint64 offset = (qint64(i) * row.chunkLength) % (data.size() / 2);
            reads.append(
                AttachmentChunkRequest(requestId + i, attachmentId, offset, row.chunkLength));
        }
        // The batch holds pointers into the list of reads, so it is filled only after that list is
        // complete; a later append could move the elements. as_const keeps the loop from detaching
        // the list, and the list has to outlive the send.
        QList<const NetworkMessage*> batch;
        for (const AttachmentChunkRequest& read : std::as_const(reads))
            batch.append(&read);
        bob.client->sendInOneWrite(batch);

        // Collects the chunk answers in the order of arrival and passes over other messages, such
        // as events, that reach bob in between.
        const auto chunks = [&] {
            QList<QSharedPointer<AttachmentChunkResponse>> chunks;
            for (const auto& message : bob.client->messages()) {
                if (auto chunk = message.dynamicCast<AttachmentChunkResponse>())
                    chunks.append(chunk);
            }
            return chunks;
        };
        // The wait also ends when the connection is lost, so a dropped client fails at the count
        // below at once and not after the full time.
        ASSERT_TRUE(test_support::waitUntil(
            [&] { return chunks().size() >= row.count || !bob.client->isConnected(); }, 60000))
            << chunks().size() << " served";
        const auto served = chunks();
        ASSERT_EQ(served.size(), row.count);
        // Comparing by index is what checks the order: the answer at position i has to carry the
        // id of the request sent at position i.
        for (int i = 0; i < row.count; ++i) {
            const AttachmentChunkRequest& read = reads.at(i);
            EXPECT_EQ(served.at(i)->requestId(), read.requestId());
            ASSERT_TRUE(served.at(i)->error().errorText().isEmpty());
            // A server may answer with fewer bytes than were asked for, so the expected slice is
            // cut to the length that came. This alone would accept an empty answer, hence the next
            // check: more than half of the requested length has to be there.
            EXPECT_EQ(served.at(i)->data(),
                data.mid(read.dataChunkOffset(),
                    qMin<qint64>(read.dataChunkLength(), served.at(i)->data().size())));
            EXPECT_GT(served.at(i)->data().size(), read.dataChunkLength() / 2);
        }
        EXPECT_TRUE(bob.client->isConnected());
        EXPECT_FALSE(log.contains(QStringLiteral("does not read its answers")));
        // Keeps the ids apart between the rows: the first uses 100 to 111, the second 112 to 175.
        requestId += row.count;
    }
}

// Walks one attachment through refused, open, failed and open again, with a chunk sent in each
// state. Every chunk is 10 bytes long, so the next valid offset after the first accepted one is
// 10.
TEST_F(AttachmentRequestHandlersTest, ChunksAreTakenOnlyWhileTheUploadIsOpen)
{
    const Client alice = connectLoggedIn(m_alice);
    const qint64 attachmentId = addAttachment(m_textMessageId);
    const auto append = [&](int requestId, qint64 offset) {
        const auto chunk = ask<AppendAttachmentChunkResponse>(alice,
            AppendAttachmentChunkRequest(requestId, attachmentId, offset, QByteArray(10, 'x')),
            NetworkMessageType::AppendAttachmentChunkResponse);
        EXPECT_TRUE(chunk);
        if (chunk) {
            EXPECT_EQ(chunk->attachmentId(), attachmentId);
        }
        // A missing answer turns into UnknownError, which no caller here expects, so the
        // comparison fails and no null pointer is read.
        return chunk ? chunk->appendAttachmentChunkError().value()
                     : AppendAttachmentChunkError::UnknownError;
    };

    // No checksum yet: refused, the state untouched.
    EXPECT_EQ(append(1, 0), AppendAttachmentChunkError::WrongAttachmentStateError);
    EXPECT_EQ(stored(attachmentId).attachmentState(), AttachmentState::Initial);

    // An empty checksum opens the upload as well.
    EXPECT_EQ(errorOf(alice, SetAttachmentFileChecksumRequest(2, attachmentId, QByteArray()),
                  NetworkMessageType::SetAttachmentFileChecksumResponse),
        QString());
    EXPECT_EQ(stored(attachmentId).attachmentState(),
        AttachmentState::UploadFromClientToServerInProgress);
    // Accepted at offset 0: the file now holds 10 bytes.
    EXPECT_EQ(append(3, 0), AppendAttachmentChunkError::NoError);

    // A gap in the file fails the upload...
    EXPECT_EQ(append(4, 50), AppendAttachmentChunkError::WrongChunkOffsetError);
    // The server holds 10 bytes and the chunk claimed to start at 50, so 40 bytes would be
    // missing. The wrong offset is not just refused but also puts the attachment into the failed
    // state.
    EXPECT_EQ(
        stored(attachmentId).attachmentState(), AttachmentState::UploadFromClientToServerFailed);
    // Offset 10 would be the right one, yet the chunk is refused: the state is looked at before
    // the offset.
    EXPECT_EQ(append(5, 10), AppendAttachmentChunkError::WrongAttachmentStateError);

    // ...until the client re-opens it.
    EXPECT_EQ(errorOf(alice,
                  UpdateAttachmentStateRequest(
                      6, attachmentId, AttachmentState::UploadFromClientToServerInProgress),
                  NetworkMessageType::UpdateAttachmentStateResponse),
        QString());
    // The same offset that was refused before is now taken, so the 10 bytes from before the
    // failure still count and the client need not start over.
    EXPECT_EQ(append(7, 10), AppendAttachmentChunkError::NoError);
}

// Covers two one-way steps: a stored checksum cannot be replaced, and the ready state cannot be
// left. After each refusal the record is read again to show that it did not change.
TEST_F(AttachmentRequestHandlersTest, ChecksumIsSetOnceAndTheFinalStateStays)
{
    const Client alice = connectLoggedIn(m_alice);
    const qint64 attachmentId = addAttachment(m_textMessageId);
    const QByteArray checksum(20, '\x5A');

    EXPECT_EQ(errorOf(alice, SetAttachmentFileChecksumRequest(1, attachmentId, checksum),
                  NetworkMessageType::SetAttachmentFileChecksumResponse),
        QString());
    // Kept as the reference for the checks below: its times and checksum are compared with the
    // record after the later requests.
    const Attachment afterFirst = stored(attachmentId);
    EXPECT_EQ(afterFirst.fileChecksum(), checksum);
    EXPECT_EQ(errorOf(alice, SetAttachmentFileChecksumRequest(2, attachmentId, QByteArray(20, '1')),
                  NetworkMessageType::SetAttachmentFileChecksumResponse),
        QStringLiteral("Attachment already has checksum"));
    EXPECT_EQ(stored(attachmentId).fileChecksum(), checksum);
    // The unchanged time shows that the refused request did not write the record at all, not even
    // with the old values.
    EXPECT_EQ(stored(attachmentId).lastModifiedUtcMillis(), afterFirst.lastModifiedUtcMillis());

    const auto setState = [&](int requestId, AttachmentState state) {
        return errorOf(alice, UpdateAttachmentStateRequest(requestId, attachmentId, state),
            NetworkMessageType::UpdateAttachmentStateResponse);
    };
    // A checksum mismatch is not final, so the client may still move on from it to ready. From
    // there even the way back to the initial state is refused.
    EXPECT_EQ(setState(3, AttachmentState::ChecksumVerificationOnServerSideMismatch), QString());
    EXPECT_EQ(setState(4, AttachmentState::ReadyForDownloadFromServerToClient), QString());
    EXPECT_EQ(setState(5, AttachmentState::Initial),
        QStringLiteral("AttachmentState is in it's final state."));
    const Attachment final = stored(attachmentId);
    // The two accepted state changes touched nothing else: creation time and checksum are those
    // from the start of the test.
    EXPECT_EQ(final.attachmentState(), AttachmentState::ReadyForDownloadFromServerToClient);
    EXPECT_EQ(final.createdUtcMillis(), afterFirst.createdUtcMillis());
    EXPECT_EQ(final.fileChecksum(), checksum);
}

// Calls the handlers with an id that was never created and compares their own refusals. It needs
// no connected client, as the requests go to the handlers directly.
TEST_F(AttachmentRequestHandlersTest, NotFoundTextsOfTheHandlersThemselves)
{
    // The permission rules answer first through the processor; the web API's path reaches
    // the handlers' own texts.
    const qint64 missing = 7;
    // Keeps a response that never came apart from one with an empty error text, as errorOf does
    // for real clients.
    const auto errorText = [](const std::unique_ptr<Response>& response) {
        return response ? response->error().errorText() : QStringLiteral("<none>");
    };
    // Two wordings are in use: the checksum and state handlers answer without the id, while rename
    // and delete name it. Clients can see these texts, so each one is compared in full.
    EXPECT_EQ(errorText(runWithoutPermissionCheck(
                  SetAttachmentFileChecksumRequest(1, missing, QByteArray(20, 'c')), m_alice)),
        QStringLiteral("Attachment not found by attachmentId."));
    EXPECT_EQ(errorText(runWithoutPermissionCheck(
                  UpdateAttachmentStateRequest(2, missing, AttachmentState::Initial), m_alice)),
        QStringLiteral("Attachment not found by attachmentId."));
    EXPECT_EQ(errorText(runWithoutPermissionCheck(
                  RenameAttachmentRequest(3, missing, QStringLiteral("a")), m_alice)),
        QStringLiteral("Attachment not found by attachmentId=7."));
    EXPECT_EQ(errorText(runWithoutPermissionCheck(DeleteAttachmentRequest(4, missing), m_alice)),
        QStringLiteral("Attachment not found by attachmentId=7."));

    const auto chunk = runWithoutPermissionCheck(
        AppendAttachmentChunkRequest(5, missing, 0, QByteArray(4, 'd')), m_alice);
    // The helper returns the base type, and the chunk error is not part of it. The cast also
    // checks the type: a response of another kind gives null and ends the test.
    const auto* chunkResponse = dynamic_cast<const AppendAttachmentChunkResponse*>(chunk.get());
    ASSERT_NE(chunkResponse, nullptr);
    EXPECT_EQ(chunkResponse->attachmentId(), missing);
    EXPECT_EQ(chunkResponse->appendAttachmentChunkError(),
        AppendAttachmentChunkError::AttachmentNotFoundByAttachmentIdError);

    {
        // The capture has a scope of its own, so only this request's log entries are counted. The
        // answer itself looks like that for a file not yet uploaded; the log is the one place that
        // tells the difference. The text is matched letter for letter.
        test_support::LogCapture log;
        const auto info = runWithoutPermissionCheck(AttachmentFileInfoRequest(7, missing), m_alice);
        const auto* infoResponse = dynamic_cast<const AttachmentFileInfoResponse*>(info.get());
        ASSERT_NE(infoResponse, nullptr);
        EXPECT_EQ(infoResponse->attachmentId(), missing);
        EXPECT_FALSE(infoResponse->isFileExistOnServer());
        EXPECT_EQ(infoResponse->uploadedPartSize(), 0);
        EXPECT_EQ(log.criticalCount(QStringLiteral("Attachment not fount by attachmentId=7")), 1);
    }

    // Carol never wrote in the room: her "latest message" there does not exist.
    const auto created = runWithoutPermissionCheck(
        CreateAttachmentRequest(6, m_roomId, -1, QStringLiteral("f"), 1), m_carol);
    // The message id -1 makes the handler look for carol's latest message in the room. There is
    // none, so it stops before it creates anything: the attachment is null, the error text is
    // empty and the engine's count stays at 0.
    const auto* createdResponse = dynamic_cast<const CreateAttachmentResponse*>(created.get());
    ASSERT_NE(createdResponse, nullptr);
    EXPECT_TRUE(createdResponse->attachment().isNull());
    EXPECT_TRUE(createdResponse->error().errorText().isEmpty());
    EXPECT_EQ(engine()->attachmentEngine()->attachmentCount(), 0);
}

// Sends -1 in place of a message id, so the handler has to choose the message itself. Alice has
// two in the room, the one from SetUp and a newer one written here.
TEST_F(AttachmentRequestHandlersTest, CreatingOnTheLatestMessageMarksItChangedForOthers)
{
    const Client alice = connectLoggedIn(m_alice);
    // Just written, as a client sends the files right after their message.
    const qint64 latest
        = addTextMessage(m_alice, m_roomId, 0, QDateTime::currentMSecsSinceEpoch() - 1000);
    // Read before the request, because the comparison at the end needs the old time of change.
    const TextMessage before
        = engine()->textMessageEngine()->findTextMessageByTextMessageId(latest);
    const auto created = ask<CreateAttachmentResponse>(alice,
        CreateAttachmentRequest(1, m_roomId, -1, QStringLiteral("notes.txt"), 5),
        NetworkMessageType::CreateAttachmentResponse);
    ASSERT_TRUE(created);
    // The id has to be that of the newer message. Naming the one from SetUp would mean that the
    // handler took any message of the author and not the latest.
    EXPECT_EQ(created->attachment().textMessageId(), latest);
    EXPECT_EQ(created->attachment().fileName(), QStringLiteral("notes.txt"));
    EXPECT_EQ(created->attachment().fileSize(), 5);
    const TextMessage after = engine()->textMessageEngine()->findTextMessageByTextMessageId(latest);
    // The message was written 1000 ms in the past, so the new time is strictly greater even when
    // the whole test runs within one millisecond.
    EXPECT_GT(after.lastModifiedUtcMillis(), before.lastModifiedUtcMillis());
}

// Tries a blank name first and a padded one second on the same attachment, so the first also shows
// that a refusal leaves the old name in place.
TEST_F(AttachmentRequestHandlersTest, RenameTrimsTheNameAndRefusesABlankOne)
{
    const Client alice = connectLoggedIn(m_alice);
    const Client bob = connectLoggedIn(m_bob);
    const qint64 attachmentId = addAttachment(m_textMessageId);
    const Attachment before = stored(attachmentId);

    EXPECT_EQ(errorOf(alice, RenameAttachmentRequest(1, attachmentId, QStringLiteral(" \t  ")),
                  NetworkMessageType::RenameAttachmentResponse),
        QStringLiteral("Attachment filename cannot be empty"));
    EXPECT_EQ(stored(attachmentId).fileName(), before.fileName());

    // Spaces at the front and a space and a line break at the end are removed, while the space
    // inside the name stays: the result is "plan v2.pdf".
    EXPECT_EQ(
        errorOf(alice, RenameAttachmentRequest(2, attachmentId, QStringLiteral("  plan v2.pdf \n")),
            NetworkMessageType::RenameAttachmentResponse),
        QString());
    const Attachment after = stored(attachmentId);
    EXPECT_EQ(after.fileName(), QStringLiteral("plan v2.pdf"));
    // The update takes a whole stored record and one new field, so the fields that were not
    // renamed are checked to have survived it.
    EXPECT_EQ(after.createdUtcMillis(), before.createdUtcMillis());
    EXPECT_EQ(after.fileSize(), before.fileSize());
    const auto changed
        = next<AttachmentChangedEvent>(bob, NetworkMessageType::AttachmentChangedEvent);
    // The other members are told the trimmed name, the same as is stored, and not the text that
    // alice typed.
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->attachment().fileName(), QStringLiteral("plan v2.pdf"));
}

// Goes through three deletions, one for each outcome: an attachment remains, nothing remains, and
// only text remains. The first two work on one message without text, the third on the message from
// SetUp.
TEST_F(AttachmentRequestHandlersTest, DeletingTheLastAttachmentTakesAnEmptyMessageAlong)
{
    const Client alice = connectLoggedIn(m_alice);
    const Client bob = connectLoggedIn(m_bob);
    TextMessageEngine* const textMessages = engine()->textMessageEngine();
    // Builds the message directly, because the test needs one whose text is empty. A null QString
    // counts as empty, which is what the delete handler looks at. Creation and change time are set
    // to the same moment.
    const auto addMessageWithoutText = [&] {
        const qint64 textMessageId = textMessages->nextTextMessageId();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        textMessages->createTextMessage(
            TextMessage(textMessageId, m_alice, m_roomId, 0, TextMessageType::Regular,
                TextMarkupType::TextPlain, QString(), TextMessageProperties(), now, now));
        return textMessageId;
    };
    const qint64 emptyMessageId = addMessageWithoutText();
    const qint64 first = addAttachment(emptyMessageId);
    const qint64 second = addAttachment(emptyMessageId);
    const qint64 onTextMessage = addAttachment(m_textMessageId);

    // Another attachment remains: the message stays and is marked changed.
    EXPECT_EQ(errorOf(alice, DeleteAttachmentRequest(1, first),
                  NetworkMessageType::DeleteAttachmentResponse),
        QString());
    EXPECT_TRUE(stored(first).isNull());
    // One attachment is still there, so the message is not yet empty although it has no text.
    EXPECT_FALSE(textMessages->findTextMessageByTextMessageId(emptyMessageId).isNull());
    const auto deleted
        = next<AttachmentDeletedEvent>(bob, NetworkMessageType::AttachmentDeletedEvent);
    // Bob learns of the deletion by an event that carries only the id, as the record itself no
    // longer exists.
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->attachmentId(), first);

    // The last one of a message without text: both go.
    EXPECT_EQ(errorOf(alice, DeleteAttachmentRequest(2, second),
                  NetworkMessageType::DeleteAttachmentResponse),
        QString());
    // Alice wrote the message and so may delete it. Both conditions of the handler hold now, and
    // the message goes along with its attachment.
    EXPECT_TRUE(stored(second).isNull());
    EXPECT_TRUE(textMessages->findTextMessageByTextMessageId(emptyMessageId).isNull());

    // The last one of a message with text: the text stays, marked changed.
    const qint64 modifiedBefore
        = textMessages->findTextMessageByTextMessageId(m_textMessageId).lastModifiedUtcMillis();
    EXPECT_EQ(errorOf(alice, DeleteAttachmentRequest(3, onTextMessage),
                  NetworkMessageType::DeleteAttachmentResponse),
        QString());
    EXPECT_TRUE(stored(onTextMessage).isNull());
    const TextMessage kept = textMessages->findTextMessageByTextMessageId(m_textMessageId);
    // Checked first, since the change time of a null message would say nothing.
    ASSERT_FALSE(kept.isNull());
    EXPECT_GT(kept.lastModifiedUtcMillis(), modifiedBefore);
}

// Reads the thumbnail before there is one, lets a member without the right try to set it, then
// sets it as the author and reads it back as the other member.
TEST_F(AttachmentRequestHandlersTest, ThumbnailIsSetByTheUploaderAndReadByMembers)
{
    const Client alice = connectLoggedIn(m_alice);
    const Client bob = connectLoggedIn(m_bob);
    const qint64 attachmentId = addAttachment(m_textMessageId);
    // The image is the 8 bytes of the PNG signature and 300 generated ones, 308 in all. The
    // generated part begins with a zero byte, so a transfer that treated the data as a C string
    // would cut it short and fail the comparison.
    const QByteArray image = QByteArray("\x89PNG\r\n\x1a\n", 8) + fileBytes(300);

    const auto none
        = ask<AttachmentThumbnailResponse>(bob, AttachmentThumbnailRequest(1, attachmentId),
            NetworkMessageType::AttachmentThumbnailResponse);
    ASSERT_TRUE(none);
    // Without a stored thumbnail the answer is an error with the attachment's id and no data, so a
    // client can tell it from an empty image.
    EXPECT_EQ(none->error().errorText(), QStringLiteral("Cannot read attachment thumbnail"));
    EXPECT_EQ(none->attachmentId(), attachmentId);
    EXPECT_TRUE(none->thumbnailImageData().isEmpty());

    // Bob is a member but not the file's uploader: he may not replace what everyone sees.
    EXPECT_EQ(errorOf(bob, SetAttachmentThumbnailRequest(2, attachmentId, QByteArray("forged")),
                  NetworkMessageType::SetAttachmentThumbnailResponse),
        notOwnerText());
    // The refusal has to come before any write: neither the image nor the mark on the record may
    // be left behind by bob's attempt.
    EXPECT_FALSE(stored(attachmentId).properties().hasThumbnail());

    EXPECT_EQ(errorOf(alice, SetAttachmentThumbnailRequest(3, attachmentId, image),
                  NetworkMessageType::SetAttachmentThumbnailResponse),
        QString());
    // The mark on the record is how members learn that a thumbnail can be fetched; it is set by
    // the same request that stored the image.
    EXPECT_TRUE(stored(attachmentId).properties().hasThumbnail());
    const auto thumbnail
        = ask<AttachmentThumbnailResponse>(bob, AttachmentThumbnailRequest(4, attachmentId),
            NetworkMessageType::AttachmentThumbnailResponse);
    ASSERT_TRUE(thumbnail);
    EXPECT_TRUE(thumbnail->error().errorText().isEmpty());
    EXPECT_EQ(thumbnail->thumbnailImageData(), image);

    // A thumbnail for an attachment that is gone is only logged; the answer carries no error.
    test_support::LogCapture log;
    EXPECT_EQ(errorOf(alice, SetAttachmentThumbnailRequest(5, 999, image),
                  NetworkMessageType::SetAttachmentThumbnailResponse),
        QString());
    // The answer looks like a success, so the log entry is the only sign of the failure. Exactly
    // one is expected.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Attachment not found by attachmentId=999.")), 1);
}

// Progress messages have no response of their own, so the test observes them by what arrives at
// the clients. One valid message is sent, then one from the wrong user and one for an unknown
// attachment.
TEST_F(AttachmentRequestHandlersTest, ChecksumProgressIsRelayedToTheRoomForTheUploaderOnly)
{
    const Client alice = connectLoggedIn(m_alice);
    const Client bob = connectLoggedIn(m_bob);
    const Client carol = connectLoggedIn(m_carol);
    const qint64 attachmentId = addAttachment(m_textMessageId);

    alice.client->send(AttachmentChecksumCalculationProgressBroadcast(attachmentId, 4096));
    // The sender gets the message back as well, because it goes to all members of the room and not
    // just to the others.
    for (const Client* member : { &alice, &bob }) {
        const auto relayed = next<AttachmentChecksumCalculationProgressBroadcast>(
            *member, NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast);
        ASSERT_TRUE(relayed);
        EXPECT_EQ(relayed->attachmentId(), attachmentId);
        EXPECT_EQ(relayed->numberOfBytesDone(), 4096);
    }

    // Bob may not speak for alice's upload; an unknown attachment is only logged.
    bob.client->send(AttachmentChecksumCalculationProgressBroadcast(attachmentId, 8192));
    // A refused broadcast has no response that could carry the error, so the text comes as a
    // server error event.
    EXPECT_EQ(nextServerError(bob), notOwnerText());
    {
        test_support::LogCapture log;
        alice.client->send(AttachmentChecksumCalculationProgressBroadcast(999, 1));
        // Nothing is sent back for the unknown attachment, so the test waits for the log entry to
        // know that the server has handled the message.
        EXPECT_TRUE(test_support::waitUntil([&] {
            return log.criticalCount(QStringLiteral("Attachment not fount by attachmentId=999"))
                == 1;
        }));
    }
    const auto broadcastType = NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast;
    // The counts are taken after all three messages were handled. One each for alice and bob is
    // the relayed 4096, so neither the refused message nor the unknown one went out; carol got
    // nothing.
    EXPECT_EQ(countOfTypeUpToMarker(alice, broadcastType), 1);
    EXPECT_EQ(countOfTypeUpToMarker(bob, broadcastType), 1);
    EXPECT_EQ(countOfTypeUpToMarker(carol, broadcastType), 0);
}

// Computes a page's checksum as a client would, from pairs of id and time of change. The pairs
// enter the digest in list order, so callers pass the attachments in ascending id.
QByteArray pageChecksum(const QList<Attachment>& attachments)
{
    QList<QPair<qint64, qint64>> entries;
    for (const Attachment& attachment : attachments) {
        entries.append({ attachment.attachmentId(), attachment.lastModifiedUtcMillis() });
    }
    return idAndTimeDigest(entries);
}

// Computes the expected digests in the test and compares them with the answers for room summaries,
// pages, ids with their times, and full records. Three attachments in one room are enough to show
// page limits, ranges and order. A second room stays empty and a third belongs to carol alone.
TEST_F(AttachmentRequestHandlersTest, SynchronisationAnswersMatchTheClientsDigests)
{
    const Client alice = connectLoggedIn(m_alice);
    const qint64 otherRoomId = addPublicRoom({ m_alice });
    const qint64 foreignRoomId = addPublicRoom({ m_carol });
    addAttachment(addTextMessage(m_carol, foreignRoomId));
    QList<Attachment> attachments;
    for (int i = 0; i < 3; ++i) {
        attachments.append(stored(addAttachment(m_textMessageId)));
    }

    // Per page 0: one attachment per page.
    const auto summaries
        = ask<AttachmentSummaryChecksumsResponse>(alice, AttachmentSummaryChecksumsRequest(1, 0),
            NetworkMessageType::AttachmentSummaryChecksumsResponse);
    ASSERT_TRUE(summaries);
    // A room's summary is a digest of digests: the page checksums are joined in order and hashed
    // once more. With one attachment on each page, three page checksums are joined here.
    QByteArray pageDigests;
    for (const Attachment& attachment : attachments) {
        pageDigests += pageChecksum({ attachment });
    }
    // A room without attachments has no pages, so its summary is the SHA-1 of no data at all. It
    // is listed all the same.
    const QByteArray emptyDigest = QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha1);
    const QMap<qint64, QByteArray> expected {
        { m_roomId, QCryptographicHash::hash(pageDigests, QCryptographicHash::Sha1) },
        { otherRoomId, emptyDigest },
    };
    // The maps have to be equal, so an extra entry fails as well: carol's room, which does hold an
    // attachment, may not appear for alice.
    EXPECT_EQ(summaries->roomIdToChecksumMap(), expected);

    const auto pages = ask<AttachmentPagesResponse>(
        alice, AttachmentPagesRequest(2, m_roomId, 2), NetworkMessageType::AttachmentPagesResponse);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->roomId(), m_roomId);
    // Two per page splits three attachments into a full page and one with the single remaining
    // attachment.
    ASSERT_EQ(pages->attachmentPages().size(), 2);
    EXPECT_EQ(pages->attachmentPages().at(0).checksum(), pageChecksum(attachments.mid(0, 2)));
    EXPECT_EQ(pages->attachmentPages().at(1).checksum(), pageChecksum(attachments.mid(2)));

    // The range runs from the second to the third attachment, and both ends belong to it. The
    // first lies outside and must be missing from the answer.
    const EntityIdRange range(attachments.at(1).attachmentId(), attachments.at(2).attachmentId());
    const auto map = ask<AttachmentIdToLastModifiedResponse>(alice,
        AttachmentIdToLastModifiedRequest(3, m_roomId, range),
        NetworkMessageType::AttachmentIdToLastModifiedResponse);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->roomId(), m_roomId);
    EXPECT_EQ(map->requestedAttachmentIdRange().minEntityId(), range.minEntityId());
    EXPECT_EQ(map->requestedAttachmentIdRange().maxEntityId(), range.maxEntityId());
    EXPECT_EQ(map->attachmentIdToLastModifiedMap().entityIds(),
        FlatSet<qint64>({ attachments.at(1).attachmentId(), attachments.at(2).attachmentId() }));
    // Someone outside the room learns nothing of its files, as from its pages.
    const Client carol = connectLoggedIn(m_carol);
    const auto outsiders = ask<AttachmentIdToLastModifiedResponse>(carol,
        AttachmentIdToLastModifiedRequest(5, m_roomId, range),
        NetworkMessageType::AttachmentIdToLastModifiedResponse);
    ASSERT_TRUE(outsiders);
    // Carol's answer repeats the room and range she asked for but lists no ids, so it looks the
    // same as that for a range without attachments.
    EXPECT_EQ(outsiders->roomId(), m_roomId);
    EXPECT_EQ(outsiders->requestedAttachmentIdRange().maxEntityId(), range.maxEntityId());
    EXPECT_TRUE(outsiders->attachmentIdToLastModifiedMap().entityIds().isEmpty());

    // The ids are given with the larger one first and the middle one left out. The answer has to
    // list the first attachment before the third, in ascending id and not in the order of the
    // request.
    const auto listed = ask<AttachmentsResponse>(alice,
        AttachmentsRequest(4,
            FlatSet<qint64>(
                { attachments.at(2).attachmentId(), attachments.at(0).attachmentId() })),
        NetworkMessageType::AttachmentsResponse);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->attachments().size(), 2);
    EXPECT_EQ(
        listed->attachments().attachments().at(0).attachmentId(), attachments.at(0).attachmentId());
    EXPECT_EQ(
        listed->attachments().attachments().at(1).attachmentId(), attachments.at(2).attachmentId());
}

// The answer carries no error whether or not the move took place, so the proof is the engine's
// record: its message id has to be that of the target.
TEST_F(AttachmentRequestHandlersTest, MoveAnswersWithoutErrorAndTheEngineMoves)
{
    const Client alice = connectLoggedIn(m_alice);
    const qint64 attachmentId = addAttachment(m_textMessageId);
    const qint64 target = addTextMessage(m_alice, m_roomId);
    EXPECT_EQ(errorOf(alice, MoveAttachmentToAnotherTextMessageRequest(1, attachmentId, target),
                  NetworkMessageType::MoveAttachmentToAnotherTextMessageResponse),
        QString());
    EXPECT_EQ(stored(attachmentId).textMessageId(), target);
}

} // namespace

} // namespace network_message_processor_test
