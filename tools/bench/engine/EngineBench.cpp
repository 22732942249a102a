// The engine over the server's real storage stack (the database storage on a fresh temporary file
// with its own durability, the storage cache over it, the engine over the cache): creating text
// messages in passes of 100 with a commit after each pass, marking 1,000 messages read, and
// deleting a room of 10,000 messages.
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/impl/EngineImpl.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/Storage.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/StorageCache.h"

#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCreationPassSize = 100;
constexpr int kCreationPasses = 100;
constexpr int kMarkedCount = 1000;
constexpr int kMarkRoomSize = 10000;
constexpr int kDeletedRoomSize = 10000;
// A tenth of a deleted room's messages are comments, a twentieth carry an attachment.
constexpr int kCommentEvery = 10;
constexpr int kAttachmentEvery = 20;

const QString kText = QStringLiteral("A message of about the usual length, with a few words more.");

/// Ends the event-loop pass, which commits the storage's open transaction.
void endPass() { QCoreApplication::processEvents(); }

/// The server's stack on a fresh database file, with two users in one public room.
class BenchStack
{
public:
    BenchStack()
    {
        Storage* database
            = new StorageImpl(m_dir.filePath(QStringLiteral("engine_bench.db")), nullptr);
        m_storage = StorageCache::createImpl(database, nullptr);
        m_engine = new engine_impl::EngineImpl(m_storage, nullptr);
        m_author = addUser(QStringLiteral("author"));
        m_reader = addUser(QStringLiteral("reader"));
        m_roomId = addRoom();
        endPass();
    }
    ~BenchStack() { delete m_engine; }
    BenchStack(const BenchStack&) = delete;
    BenchStack& operator=(const BenchStack&) = delete;

    Engine* engine() const { return m_engine; }
    qint64 author() const { return m_author; }
    qint64 reader() const { return m_reader; }
    qint64 roomId() const { return m_roomId; }

    qint64 addRoom()
    {
        const qint64 roomId = m_engine->roomEngine()->nextRoomId();
        m_engine->roomEngine()->createRoom(
            Room(roomId, RoomType::Public, QStringLiteral("bench"), RoomProperties(), 1, 1),
            UserToRoomRelationSet(QList<UserToRoomRelation> {
                UserToRoomRelation(m_author, roomId, UserToRoomRelationProperties()),
                UserToRoomRelation(m_reader, roomId, UserToRoomRelationProperties()) }));
        return roomId;
    }

    /// Stored as a grown history is: straight through the storage, not message by message
    /// through the engine, whose creation is measured on its own.
    FlatSet<qint64> fillRoom(qint64 roomId, int count, bool withDiscussionsAndAttachments)
    {
        TextMessageDao* textMessages = m_storage->textMessageDao();
        AttachmentDao* attachments = m_storage->attachmentDao();
        FlatSet<qint64> ids;
        qint64 topLevelId = 0;
        for (int i = 0; i < count; ++i) {
            const qint64 id = textMessages->nextTextMessageId();
            const bool comment
                = withDiscussionsAndAttachments && topLevelId > 0 && i % kCommentEvery == 0;
            textMessages->insertTextMessage(TextMessage(id, m_author, roomId,
                comment ? topLevelId : 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                kText, TextMessageProperties(), 1700000000000 + id, 1700000000000 + id));
            if (!comment)
                topLevelId = id;
            if (withDiscussionsAndAttachments && i % kAttachmentEvery == 0) {
                attachments->insertAttachment(Attachment(attachments->nextAttachmentId(), id,
                    roomId, AttachmentState::ReadyForDownloadFromServerToClient,
                    QStringLiteral("file.bin"), 1000, QByteArray(20, 'x'), AttachmentProperties(),
                    1, 1));
            }
            ids.insert(id);
        }
        endPass();
        return ids;
    }

private:
    qint64 addUser(const QString& userName)
    {
        const qint64 userId = m_engine->userEngine()->nextUserId();
        m_engine->userEngine()->createUser(
            User(userId, userName, QString(), UserStatus::Active, false, UserProperties(), 1, 1));
        return userId;
    }

    QTemporaryDir m_dir;
    Storage* m_storage = nullptr;
    Engine* m_engine = nullptr;
    qint64 m_author = 0;
    qint64 m_reader = 0;
    qint64 m_roomId = 0;
};

void BM_CreateTextMessagesInPassesOf100(benchmark::State& state)
{
    BenchStack stack;
    TextMessageEngine* textMessages = stack.engine()->textMessageEngine();
    for (auto _ : state) {
        for (int i = 0; i < kCreationPassSize; ++i) {
            textMessages->createTextMessage(stack.author(), stack.roomId(), 0,
                TextMessageType::Regular, TextMarkupType::TextPlain, kText,
                TextMessageProperties());
        }
        endPass();
    }
    if (textMessages->textMessageCount() != state.iterations() * kCreationPassSize)
        state.SkipWithError("messages missing");
    state.SetItemsProcessed(state.iterations() * kCreationPassSize);
    state.SetLabel("messages");
}
BENCHMARK(BM_CreateTextMessagesInPassesOf100)
    ->Iterations(kCreationPasses)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_MarkThousandMessagesRead(benchmark::State& state)
{
    BenchStack stack;
    const QList<qint64> ids = stack.fillRoom(stack.roomId(), kMarkRoomSize, false).list();
    TextMessageEngine* textMessages = stack.engine()->textMessageEngine();
    qsizetype window = 0;
    for (auto _ : state) {
        // A window of unread messages on each of the first passes, read ones after that.
        const FlatSet<qint64> marked(ids.mid(window, kMarkedCount));
        window = (window + kMarkedCount) % ids.size();
        textMessages->markAsReadTextMessagesByTextMessageIds(marked, stack.reader());
        endPass();
    }
    state.SetItemsProcessed(state.iterations() * kMarkedCount);
    state.SetLabel("messages");
}
BENCHMARK(BM_MarkThousandMessagesRead)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The room engine's deletion of a whole room: the server's room deletion.
void BM_DeleteRoomOf10000Messages(benchmark::State& state)
{
    BenchStack stack;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 roomId = stack.addRoom();
        stack.fillRoom(roomId, kDeletedRoomSize, true);
        state.ResumeTiming();
        stack.engine()->roomEngine()->deleteRoomByRoomId(roomId);
        endPass();
    }
    state.SetItemsProcessed(state.iterations() * kDeletedRoomSize);
    state.SetLabel("messages");
}
BENCHMARK(BM_DeleteRoomOf10000Messages)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// The text message engine's deletion of every message of a room, message by message with their
/// discussions, attachments and events.
void BM_DeleteTextMessagesOfRoomOf10000Messages(benchmark::State& state)
{
    BenchStack stack;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 roomId = stack.addRoom();
        stack.fillRoom(roomId, kDeletedRoomSize, true);
        state.ResumeTiming();
        stack.engine()->textMessageEngine()->deleteTextMessagesByRoomId(roomId);
        endPass();
    }
    if (stack.engine()->textMessageEngine()->textMessageCount() != 0)
        state.SkipWithError("messages left");
    state.SetItemsProcessed(state.iterations() * kDeletedRoomSize);
    state.SetLabel("messages");
}
BENCHMARK(BM_DeleteTextMessagesOfRoomOf10000Messages)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The progress lines of the cache and the room engine would cost more than the work measured.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
