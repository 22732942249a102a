// A 1 GiB attachment uploaded in 1 MiB chunks through the attachment file storage over the real
// engine stack, built as the server builds it, verified by the server-side checksum, and read back
// in 1 MiB chunks. Throughput per phase, and the process's peak resident memory, which must stay
// flat however large the file is.
#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/impl/EngineImpl.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentState.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/StorageCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The file size must be a multiple of the chunk size: the loops run kFileSize / kChunkSize = 1024
// times, and a remainder would never be sent.
constexpr qint64 kFileSize = 1LL << 30;
constexpr int kChunkSize = 1 << 20;

/// Peak resident set size of the process in bytes (VmHWM).
double peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel gives the value in units of 1024 bytes: "VmHWM: 20480 kB" is cut to "20480"
        // and becomes 20971520. If the file cannot be opened or the line is absent, the result is
        // 0.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() * 1024;
    }
    return 0;
}

// The same index always gives the same bytes, so the digest pass and the upload pass can each
// build the data afresh instead of keeping 1 GiB in memory, which would spoil the peak memory
// figure.
QByteArray chunkAt(qint64 index)
{
    // Every chunk differs, so that the digest covers the order of the chunks.
    QByteArray chunk(kChunkSize, char('a' + index % 26));
    // The fill letter repeats every 26 chunks, so chunks 0 and 26 are both filled with 'a'; the
    // index in the first eight bytes tells them apart.
    memcpy(chunk.data(), &index, sizeof(index));
    return chunk;
}

// One iteration sets up a fresh database, uploads the file, waits for the checksum and reads
// everything back. The benchmark's own clock covers all three phases together, while a separate
// timer, restarted between them, gives the throughput of each.
void BM_Upload1GiBIn1MiBChunksAndReadBack(benchmark::State& state)
{
    for (auto _ : state) {
        // Building the stack and hashing the whole file once stay outside the measured time.
        state.PauseTiming();
        QTemporaryDir dir;
        Storage* database = new StorageImpl(dir.filePath(QStringLiteral("bench.db")), nullptr);
        Engine* engine
            = new engine_impl::EngineImpl(StorageCache::createImpl(database, nullptr), nullptr);
        // Progress events go to a room without connections.
        AttachmentFileStorage* storage
            = new attachment_file_storage_impl::AttachmentFileStorageImpl(
                engine, dir.filePath(QStringLiteral("attachments")),
                [](qint64, const client_server_protocol::NetworkMessage&) {}, nullptr);
        // The attachment hangs on a text message, which names a user and a room, so these are
        // created first, in that order, with the user related to the room.
        const qint64 userId = engine->userEngine()->nextUserId();
        engine->userEngine()->createUser(User(userId, QStringLiteral("u"), QString(),
            UserStatus::Active, false, UserProperties(), 1, 1));
        const qint64 roomId = engine->roomEngine()->nextRoomId();
        engine->roomEngine()->createRoom(
            Room(roomId, RoomType::Public, QStringLiteral("r"), RoomProperties(), 1, 1),
            UserToRoomRelationSet(QList<UserToRoomRelation> {
                UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()) }));
        const qint64 textMessageId = engine->textMessageEngine()->nextTextMessageId();
        engine->textMessageEngine()->createTextMessage(
            TextMessage(textMessageId, userId, roomId, 0, TextMessageType::Regular,
                TextMarkupType::TextPlain, QStringLiteral("t"), TextMessageProperties(), 1, 1));
        // Hashes the chunks in the order in which they are uploaded later; any other order would
        // give another digest.
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (qint64 i = 0; i < kFileSize / kChunkSize; ++i)
            digest.addData(chunkAt(i));
        const Attachment created = engine->attachmentEngine()->createAttachment(
            textMessageId, QStringLiteral("big.bin"), kFileSize);
        // Creation took only the name and the size. This update adds the expected digest and sets
        // the upload state, before the first chunk is sent.
        engine->attachmentEngine()->updateAttachment(Attachment(created.attachmentId(),
            textMessageId, roomId, AttachmentState::UploadFromClientToServerInProgress,
            created.fileName(), kFileSize, digest.result(), created.properties(),
            created.createdUtcMillis(), created.lastModifiedUtcMillis() + 1));
        // Handles what the setup left in the event queue, so that it does not count as upload
        // time.
        QCoreApplication::processEvents();
        const qint64 attachmentId = created.attachmentId();
        int failures = 0;
        // The outcome of a chunk arrives as a signal, so errors are counted here and judged after
        // the last phase. The counter is captured by reference and stays valid because the storage
        // is deleted within the same iteration.
        QObject::connect(storage, &AttachmentFileStorage::appendAttachmentChunkDone, storage,
            [&failures](const client_server_protocol::AppendAttachmentChunkResponse& response) {
                if (response.appendAttachmentChunkError() != AppendAttachmentChunkError::NoError)
                    ++failures;
            });
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        for (qint64 i = 0; i < kFileSize / kChunkSize; ++i) {
            QByteArray chunk = chunkAt(i);
            // The offset is computed in 64 bits because i is a qint64: chunk 3 starts at 3145728,
            // the last one, 1023, at 1072693248. Building the chunk is part of the upload time.
            storage->appendAttachmentChunk(client_server_protocol::AppendAttachmentChunkRequest(
                int(i), attachmentId, i * kChunkSize, chunk));
            // Lets queued work and responses run after each chunk instead of piling up until the
            // end.
            QCoreApplication::processEvents();
        }
        const double uploadSeconds = timer.nsecsElapsed() / 1e9;
        timer.restart();
        // The state changes while events are handled, so the loop has to keep processing them. It
        // ends on any other state, not just on success, which is why the state is looked up again
        // below.
        while (engine->attachmentEngine()
                   ->findAttachmentByAttachmentId(attachmentId)
                   .attachmentState()
                   .value()
            == AttachmentState::ChecksumVerificationOnServerSideInProgress)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double verifySeconds = timer.nsecsElapsed() / 1e9;
        const bool isVerified = engine->attachmentEngine()
                                    ->findAttachmentByAttachmentId(attachmentId)
                                    .attachmentState()
                                    .value()
            == AttachmentState::ReadyForDownloadFromServerToClient;
        timer.restart();
        qint64 readBytes = 0;
        for (qint64 offset = 0; offset < kFileSize; offset += kChunkSize) {
            // Adds up sizes only and drops each response at once, so the data read back is not
            // kept. The bytes themselves are not compared here.
            readBytes += storage
                             ->attachmentChunk(client_server_protocol::AttachmentChunkRequest(
                                 1, attachmentId, offset, kChunkSize))
                             .data()
                             .size();
        }
        const double readSeconds = timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        // Marks the run as failed but does not leave the loop body, so the clean-up below still
        // takes place.
        if (failures != 0 || !isVerified || readBytes != kFileSize)
            state.SkipWithError("upload, verification or read back failed");
        // Throughput is in decimal megabytes: the file counts as about 1073.7 MB, so an upload of
        // 2 s shows about 536.9 MB/s. Memory is shown in MiB instead.
        const double megabytes = double(kFileSize) / 1e6;
        state.counters["upload_MB_per_s"] = megabytes / uploadSeconds;
        state.counters["verify_MB_per_s"] = megabytes / verifySeconds;
        state.counters["read_MB_per_s"] = megabytes / readSeconds;
        // The peak covers the process's life so far, setup included, not the transfer alone.
        state.counters["peak_rss_MiB"] = peakResidentBytes() / (1 << 20);
        // The storage was given the engine's pointer, so it goes first. The temporary directory
        // was declared before both and is removed after them, at the end of the iteration.
        delete storage;
        delete engine;
        state.ResumeTiming();
    }
}

} // namespace

// A single iteration already moves the whole file. The counters are assigned, not summed, so with
// more iterations they would show the last one only.
BENCHMARK(BM_Upload1GiBIn1MiBChunksAndReadBack)->Unit(benchmark::kMillisecond)->Iterations(1);
