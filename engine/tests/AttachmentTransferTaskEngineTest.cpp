/*
 * Runs one set of tests over both the upload and the download task engine, then tests the download
 * side's sweep by itself. Two structs of static functions give the engines the same call names,
 * and the typed suite reaches the engine under test through them. Tasks hang on a stored
 * attachment, so tests add the attachment first, then create the task, and check the event texts,
 * the log lines and what a lookup finds. The sweep tests put real files or directories in a
 * temporary folder and compare their sizes with the attachment's.
 */
#include "engine/src/AttachmentDownloadTaskEngine.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/AttachmentUploadTaskEngine.h"
#include "engine/tests/MessagesTestFixture.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestNames.h"
#include "test_support/src/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace engine_test {

namespace {

// Has no state; it maps common names to the upload engine's own method names. The typed tests
// compile against both structs, so a function used there must exist in both with the same
// parameters.
struct UploadTasks
{
    using Task = AttachmentUploadTask;
    // Also used to build the expected event names and log texts, so it must match the engine's
    // wording exactly and can't be changed just to get nicer test names.
    static constexpr const char* name = "AttachmentUploadTask";

    // The flag hides that the two kinds of task have separate state types. Without it the task is
    // active.
    static Task make(qint64 attachmentId, const QString& path, bool paused = false)
    {
        return Task(attachmentId, path,
            paused ? AttachmentUploadTaskState::Paused : AttachmentUploadTaskState::Active);
    }
    static void create(Engine* engine, const Task& task)
    {
        engine->attachmentUploadTaskEngine()->createAttachmentUploadTask(task);
    }
    static void update(Engine* engine, const Task& task)
    {
        engine->attachmentUploadTaskEngine()->updateAttachmentUploadTask(task);
    }
    static void remove(Engine* engine, qint64 attachmentId)
    {
        engine->attachmentUploadTaskEngine()->deleteAttachmentUploadTaskByAttachmentId(
            attachmentId);
    }
    static void removeAll(Engine* engine, const FlatSet<qint64>& attachmentIds)
    {
        engine->attachmentUploadTaskEngine()->deleteAttachmentUploadTasksByAttachmentIds(
            attachmentIds);
    }
    static Task find(Engine* engine, qint64 attachmentId)
    {
        return engine->attachmentUploadTaskEngine()->findAttachmentUploadTaskByAttachmentId(
            attachmentId);
    }
    static QList<Task> all(Engine* engine)
    {
        return engine->attachmentUploadTaskEngine()->attachmentUploadTasks();
    }
};

// The download counterpart, with the same function names. Completed can't be reached through
// make(), so the sweep tests build their tasks directly.
struct DownloadTasks
{
    using Task = AttachmentDownloadTask;
    static constexpr const char* name = "AttachmentDownloadTask";

    static Task make(qint64 attachmentId, const QString& path, bool paused = false)
    {
        return Task(attachmentId, path,
            paused ? AttachmentDownloadTaskState::Paused : AttachmentDownloadTaskState::Active);
    }
    static void create(Engine* engine, const Task& task)
    {
        engine->attachmentDownloadTaskEngine()->createAttachmentDownloadTask(task);
    }
    static void update(Engine* engine, const Task& task)
    {
        engine->attachmentDownloadTaskEngine()->updateAttachmentDownloadTask(task);
    }
    static void remove(Engine* engine, qint64 attachmentId)
    {
        engine->attachmentDownloadTaskEngine()->deleteAttachmentDownloadTaskByAttachmentId(
            attachmentId);
    }
    static void removeAll(Engine* engine, const FlatSet<qint64>& attachmentIds)
    {
        engine->attachmentDownloadTaskEngine()->deleteAttachmentDownloadTasksByAttachmentIds(
            attachmentIds);
    }
    // A missing task comes back as a null object, which the tests check with isNull().
    static Task find(Engine* engine, qint64 attachmentId)
    {
        return engine->attachmentDownloadTaskEngine()->findAttachmentDownloadTaskByAttachmentId(
            attachmentId);
    }
    static QList<Task> all(Engine* engine)
    {
        return engine->attachmentDownloadTaskEngine()->attachmentDownloadTasks();
    }
};

template <typename Tasks> class AttachmentTransferTaskEngineTest : public MessagesTestFixture
{
protected:
    // Stores a user, a room with that user and a message in it, the chain that an attachment
    // needs.
    void SetUp() override
    {
        const qint64 userId = addUser(QStringLiteral("alice"));
        m_textMessageId = addTextMessage(userId, addRoom({ userId }));
    }

    QString name() const { return QString::fromLatin1(Tasks::name); }
    // Builds the text takeEvents() gives for a task. For uploads, "Created" and id 7 make
    // "AttachmentUploadTaskCreated 7".
    QString event(const char* what, qint64 attachmentId) const
    {
        return name() + QLatin1String(what) + QLatin1Char(' ') + QString::number(attachmentId);
    }
    // Keeps the order of the list, because one test checks the order in which the engine returns
    // its tasks.
    static QList<qint64> attachmentIds(const QList<typename Tasks::Task>& tasks)
    {
        QList<qint64> ids;
        for (const auto& task : tasks)
            ids.append(task.attachmentId());
        return ids;
    }

    qint64 m_textMessageId = 0;
};

using TaskKinds = ::testing::Types<UploadTasks, DownloadTasks>;

struct TaskKindName
{
    // gtest calls this for each type in the list and puts the result in the suite's name; without
    // it the two kinds would appear as plain numbers.
    template <typename Tasks> static std::string GetName(int) { return Tasks::name; }
};

TYPED_TEST_SUITE(AttachmentTransferTaskEngineTest, TaskKinds, TaskKindName);

// In the typed tests the fixture is a base that depends on the type parameter, so its members need
// "this->" to be found.
TYPED_TEST(AttachmentTransferTaskEngineTest, CreationNeedsAStoredAttachment)
{
    test_support::LogCapture log;
    TypeParam::create(this->engine(), TypeParam::make(999, QStringLiteral("/f")));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("Attachment not found by attachmentId= 999") });
    EXPECT_EQ(this->takeEvents(), QStringList());
    EXPECT_TRUE(TypeParam::find(this->engine(), 999).isNull());
}

TYPED_TEST(AttachmentTransferTaskEngineTest, CreationAnnouncesTheTaskWithItsAttachment)
{
    const qint64 attachmentId = this->addAttachment(this->m_textMessageId);
    const Attachment attachment = this->attachments()->findAttachmentByAttachmentId(attachmentId);
    const auto task = TypeParam::make(attachmentId, QStringLiteral("/first"));
    // Created after the attachment was added, so that the task's event is the one it records; the
    // count of 1 below relies on this.
    EngineEventRecorder recorder(this->engine());

    TypeParam::create(this->engine(), task);

    EXPECT_EQ(this->takeEvents(), QStringList { this->event("Created", attachmentId) });
    // The class-name part of the form is the event classes' own business.
    ASSERT_EQ(recorder.count(), 1);
    // The event's field is named after the task class with a small first letter. For uploads the
    // text has to end in "AttachmentUploadTaskCreatedEngineEvent[m_attachmentUploadTask=", the
    // task's text, ", m_attachment=", the attachment's text and "]". The streamed part prints the
    // real text when the check fails.
    EXPECT_TRUE(recorder.texts().at(0).endsWith(this->name()
        + QStringLiteral("CreatedEngineEvent[m_") + this->name().at(0).toLower()
        + this->name().mid(1) + QLatin1Char('=') + task.toString()
        + QStringLiteral(", m_attachment=") + attachment.toString() + QLatin1Char(']')))
        << recorder.texts().at(0).toStdString();
    EXPECT_EQ(
        TypeParam::find(this->engine(), attachmentId).filePathName(), QStringLiteral("/first"));
}

// An attachment has at most one task of a kind. The second one carries another path and is paused,
// so if it replaced the first, the path found at the end would be "/second".
TYPED_TEST(AttachmentTransferTaskEngineTest, SecondCreationIsRefusedAndLeavesTheFirst)
{
    const qint64 attachmentId = this->addAttachment(this->m_textMessageId);
    TypeParam::create(this->engine(), TypeParam::make(attachmentId, QStringLiteral("/first")));
    this->takeEvents();
    test_support::LogCapture log;

    TypeParam::create(
        this->engine(), TypeParam::make(attachmentId, QStringLiteral("/second"), true));

    // The line names the attachment with its full text, so the expected text is built from the
    // stored attachment.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { this->name() + QStringLiteral(" is already created for this attachment: ")
            + this->attachments()->findAttachmentByAttachmentId(attachmentId).toString() });
    EXPECT_EQ(this->takeEvents(), QStringList());
    EXPECT_EQ(
        TypeParam::find(this->engine(), attachmentId).filePathName(), QStringLiteral("/first"));
}

// The attachment is stored, which leaves the missing task as the cause of the refusal. The update
// must not create the task either, as the last lookup shows.
TYPED_TEST(AttachmentTransferTaskEngineTest, UpdateAndDeletionOfAMissingTaskAreRefused)
{
    const qint64 attachmentId = this->addAttachment(this->m_textMessageId);
    test_support::LogCapture log;
    TypeParam::update(this->engine(), TypeParam::make(attachmentId, QStringLiteral("/f")));
    TypeParam::remove(this->engine(), attachmentId);
    // Update and deletion log the same line, so one text serves for both. For a download task of
    // attachment 7 it is "AttachmentDownloadTask not found by attachmentId= 7".
    const QString text
        = this->name() + QStringLiteral(" not found by attachmentId= %1").arg(attachmentId);
    EXPECT_EQ(log.texts(QtCriticalMsg), (QStringList { text, text }));
    EXPECT_EQ(this->takeEvents(), QStringList());
    EXPECT_TRUE(TypeParam::find(this->engine(), attachmentId).isNull());
}

TYPED_TEST(AttachmentTransferTaskEngineTest, UpdateWritesAndAnnouncesEvenWithoutAChange)
{
    const qint64 attachmentId = this->addAttachment(this->m_textMessageId);
    const auto task = TypeParam::make(attachmentId, QStringLiteral("/first"));
    TypeParam::create(this->engine(), task);
    this->takeEvents();

    // Passes the task exactly as stored. It still raises an event, unlike an attachment's state
    // change to the state it already has, so listeners must cope with updates that change nothing.
    TypeParam::update(this->engine(), task);
    TypeParam::update(
        this->engine(), TypeParam::make(attachmentId, QStringLiteral("/moved"), true));

    EXPECT_EQ(this->takeEvents(),
        (QStringList {
            this->event("Updated", attachmentId), this->event("Updated", attachmentId) }));
    const auto stored = TypeParam::find(this->engine(), attachmentId);
    EXPECT_EQ(stored.filePathName(), QStringLiteral("/moved"));
    // Compares the full text as well, so that the change to paused is covered along with the path.
    EXPECT_EQ(stored.toString(),
        TypeParam::make(attachmentId, QStringLiteral("/moved"), true).toString());
}

// The second attachment has no task and 999 is given as an id without an attachment; both are
// passed over without a critical line. Deleting a single missing task, in contrast, is refused
// with one.
TYPED_TEST(AttachmentTransferTaskEngineTest, DeletionBySetSkipsIdsWithoutTasks)
{
    const qint64 first = this->addAttachment(this->m_textMessageId);
    const qint64 second = this->addAttachment(this->m_textMessageId);
    const qint64 third = this->addAttachment(this->m_textMessageId);
    const qint64 untouched = this->addAttachment(this->m_textMessageId);
    // Created out of order: the list comes back in ascending attachment id all the same.
    for (const qint64 id : { untouched, third, first })
        TypeParam::create(this->engine(), TypeParam::make(id, QStringLiteral("/f")));
    EXPECT_EQ(this->attachmentIds(TypeParam::all(this->engine())),
        (QList<qint64> { first, third, untouched }));
    // Drops the three creation events, so that the list below holds deletions alone.
    this->takeEvents();
    test_support::LogCapture log;

    TypeParam::removeAll(this->engine(), { first, second, third, 999 });

    // Deletions are announced in ascending id order, and the fourth attachment's task stays
    // because its id wasn't in the set.
    EXPECT_EQ(this->takeEvents(),
        (QStringList { this->event("Deleted", first), this->event("Deleted", third) }));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
    EXPECT_EQ(this->attachmentIds(TypeParam::all(this->engine())), QList<qint64> { untouched });
}

// The download side's hourly sweep of completed tasks whose file does not match.

struct SweepCase
{
    const char* name;
    // The expected result depends on this together with the file: a mismatch counts just for a
    // completed task, since an active or paused one may rightly have no file or a shorter one.
    AttachmentDownloadTaskState::Value state;
    /// The size of the file on disk; -1: no file; -2: a directory in its place.
    qint64 fileSizeOnDisk;
    bool swept;
};

class DanglingDownloadTaskTest : public MessagesTestFixture
{
protected:
    void SetUp() override
    {
        const qint64 userId = addUser(QStringLiteral("alice"));
        m_textMessageId = addTextMessage(userId, addRoom({ userId }));
    }

    /// A task of the given state for a fresh attachment of 100 bytes.
    qint64 addTask(
        AttachmentDownloadTaskState state, qint64 fileSizeOnDisk, const QString& fileName)
    {
        // The attachment is recorded as 100 bytes long, and the file sizes of the cases are
        // measured against that number.
        const qint64 attachmentId = addAttachment(m_textMessageId, 100);
        const QString path = m_dir.filePath(fileName);
        // Gives a path that exists but is no regular file, so checking for existence alone would
        // not be enough to find the task dangling.
        if (fileSizeOnDisk == -2) {
            EXPECT_TRUE(QDir(m_dir.path()).mkdir(fileName));
        } else if (fileSizeOnDisk >= 0) {
            // The file is closed when this block ends, which writes out its buffered bytes. Its
            // size on disk is therefore final before the task is created.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(fileSizeOnDisk, 'x'));
        }
        engine()->attachmentDownloadTaskEngine()->createAttachmentDownloadTask(
            AttachmentDownloadTask(attachmentId, path, state));
        // Takes away the creation event, so that a test sees only what comes after its setup.
        takeEvents();
        return attachmentId;
    }

    bool taskExists(qint64 attachmentId) const
    {
        return !engine()
                    ->attachmentDownloadTaskEngine()
                    ->findAttachmentDownloadTaskByAttachmentId(attachmentId)
                    .isNull();
    }

    // gtest builds a new fixture for each test, so the fixed file names of one test don't meet
    // those of another.
    test_support::TempDir m_dir;
    qint64 m_textMessageId = 0;
};

class DanglingDownloadTaskSweepTest : public DanglingDownloadTaskTest,
                                      public ::testing::WithParamInterface<SweepCase>
{
};

TEST_P(DanglingDownloadTaskSweepTest, SweepsOnlyCompletedTasksWhoseFileDoesNotMatch)
{
    const SweepCase& c = GetParam();
    // A completed task whose file has the right size is added in each case. It must survive, which
    // rules out a sweep that simply removes completed tasks.
    const qint64 kept = addTask(AttachmentDownloadTaskState::Completed, 100, QStringLiteral("ok"));
    const qint64 attachmentId = addTask(c.state, c.fileSizeOnDisk, QStringLiteral("case"));
    test_support::LogCapture log;

    engine()->attachmentDownloadTaskEngine()->deleteDanglingAttachmentDownloadTasks();

    // The sweep announces a removed task with the same event text as an ordinary deletion.
    EXPECT_EQ(takeEvents(),
        c.swept
            ? QStringList { QStringLiteral("AttachmentDownloadTaskDeleted %1").arg(attachmentId) }
            : QStringList());
    EXPECT_EQ(taskExists(attachmentId), !c.swept);
    EXPECT_TRUE(taskExists(kept));
    // The sweep removes the task, not the attachment it belongs to.
    EXPECT_TRUE(attachmentExists(attachmentId));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
}

// Sizes of 99, 100 and 101 around the recorded 100 show that the match must be exact: one byte
// less or more is swept, and 100 is kept. The last two cases have a mismatch too but stay because
// they aren't completed.
INSTANTIATE_TEST_SUITE_P(Cases, DanglingDownloadTaskSweepTest,
    ::testing::Values(
        SweepCase { "CompletedWithoutFile", AttachmentDownloadTaskState::Completed, -1, true },
        SweepCase { "CompletedWithADirectory", AttachmentDownloadTaskState::Completed, -2, true },
        SweepCase { "CompletedWithShorterFile", AttachmentDownloadTaskState::Completed, 99, true },
        SweepCase { "CompletedWithLongerFile", AttachmentDownloadTaskState::Completed, 101, true },
        SweepCase {
            "CompletedWithMatchingFile", AttachmentDownloadTaskState::Completed, 100, false },
        SweepCase { "ActiveWithoutFile", AttachmentDownloadTaskState::Active, -1, false },
        SweepCase { "PausedWithShorterFile", AttachmentDownloadTaskState::Paused, 1, false }),
    test_support::CaseName());

TEST_F(DanglingDownloadTaskTest, SweepRunsHourlyOnItsOwn)
{
    // Finds the timer as a child object of the engine, so the test needs no accessor but relies on
    // the parent link and on there being exactly one timer.
    const QList<QTimer*> timers = engine()->attachmentDownloadTaskEngine()->findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    QTimer* timer = timers.first();
    // 3600000 ms is 60 × 60 × 1000, one hour.
    EXPECT_EQ(timer->interval(), 3600000);
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());

    // Added while the timer still has its long interval. addTask() ends by draining the events, so
    // a sweep that early could have its event taken away unseen.
    const qint64 attachmentId
        = addTask(AttachmentDownloadTaskState::Completed, -1, QStringLiteral("gone"));
    // Shortened so that the test sees the timer's own sweep.
    timer->start(1);
    // A QTimer fires from the event loop, so the wait has to let events run, and the test returns
    // as soon as the task is gone.
    EXPECT_TRUE(test_support::waitUntil([&] { return !taskExists(attachmentId); }));
    // The timer repeats and may fire again before this line, but a later sweep finds nothing left
    // to remove, so one event is expected.
    EXPECT_EQ(takeEvents(),
        QStringList { QStringLiteral("AttachmentDownloadTaskDeleted %1").arg(attachmentId) });
}

} // namespace

} // namespace engine_test
