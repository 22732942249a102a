/*
 * Checks attachments, their states and properties, the set that holds them, the transfer tasks and
 * the file info against fixed values and exact log texts. A LogCapture placed before a call
 * collects what the call logs, so a test can demand one critical message or complete silence; a
 * fresh one in each loop round keeps the counts apart. The states are checked by number as well as
 * by name, so renumbering one fails here.
 */
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "model/media_attachments/src/AttachmentFileInfo.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "serialization/src/ArgMap.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

namespace {

// Only the id and the file name vary, so a set test can tell by the name which of two attachments
// with one id it got. The 20 and 30 are the text message id and the room id.
Attachment makeAttachment(qint64 attachmentId, const QString& fileName = QStringLiteral("a.txt"))
{
    return Attachment(attachmentId, 20, 30, AttachmentState::Initial, fileName, 10, QByteArray(),
        AttachmentProperties(), 100, 200);
}

} // namespace

TEST(AttachmentTest, NullValueHasUploadStateAndNullForm)
{
    const Attachment attachment;
    EXPECT_TRUE(attachment.isNull());
    // The null attachment does not start in Initial, so code that looks at the state alone would
    // take it for a running upload; isNull() has to be asked first.
    EXPECT_EQ(attachment.attachmentState(), AttachmentState::UploadFromClientToServerInProgress);
    EXPECT_EQ(attachment.attachmentId(), 0);
    EXPECT_FALSE(attachment.properties().hasThumbnail());
    EXPECT_EQ(attachment.toString(), QStringLiteral("QString Attachment[Null]"));
}

TEST(AttachmentTest, LogFormListsEveryFieldWithDigestInHex)
{
    // The digest starts with a byte below 16, so the expected text also shows that the leading
    // zero of its hex form is kept.
    const Attachment attachment(1, 2, 3, AttachmentState::ReadyForDownloadFromServerToClient,
        QStringLiteral("report.pdf"), 4096, QByteArray::fromHex("0aff"), AttachmentProperties(true),
        100, 200);
    EXPECT_FALSE(attachment.isNull());
    EXPECT_EQ(attachment.toString(),
        QStringLiteral("QString Attachment[m_attachmentId=1, m_textMessageId=2, m_roomId=3, "
                       "m_attachmentState.name()=ReadyForDownloadFromServerToClient, "
                       "m_fileName=report.pdf, m_fileSize=4096, "
                       "QString(m_fileChecksum.toHex())=0aff, "
                       "m_properties=QString AttachmentProperties[m_hasThumbnail=true], "
                       "m_createdUtcMillis=100, m_lastModifiedUtcMillis=200]"));
}

// The entry stays in place with nothing after the equals sign; the comma right behind it in the
// searched text proves that no placeholder is printed.
TEST(AttachmentTest, EmptyDigestPrintsEmptyText)
{
    EXPECT_TRUE(makeAttachment(1).toString().contains(
        QStringLiteral(", QString(m_fileChecksum.toHex())=, ")));
}

TEST(AttachmentTest, SetLastModifiedChangesOnlyThatTime)
{
    Attachment attachment = makeAttachment(1);
    attachment.setLastModifiedUtcMillis(999);
    EXPECT_EQ(attachment.lastModifiedUtcMillis(), 999);
    EXPECT_EQ(attachment.createdUtcMillis(), 100);
}

TEST(AttachmentTest, EqualByDatabaseKeysLooksAtTheThreeIdsOnly)
{
    const Attachment a(1, 2, 3, AttachmentState::Initial, QStringLiteral("a"), 1, QByteArray(),
        AttachmentProperties(false), 10, 20);
    // Every field but the three ids differs from the first attachment, so any further field in the
    // comparison would make it false.
    const Attachment otherFields(1, 2, 3, AttachmentState::ChecksumVerificationOnServerSideFailed,
        QStringLiteral("b"), 2, QByteArray("\x01", 1), AttachmentProperties(true), 30, 40);
    EXPECT_TRUE(Attachment::isEqualByDatabaseKeys(a, otherFields));

    // The null flag is not compared either: the null attachment matches one built with three zero
    // ids, though only the first is null.
    const Attachment nullWithSameIds;
    const Attachment zeroIds(0, 0, 0, AttachmentState::Initial, QString(), 0, QByteArray(),
        AttachmentProperties(), 0, 0);
    EXPECT_TRUE(Attachment::isEqualByDatabaseKeys(nullWithSameIds, zeroIds));

    // Each call below changes one id to 9 and keeps the other two, so leaving any of them out of
    // the comparison would fail a line.
    const auto withIds = [](qint64 attachmentId, qint64 textMessageId, qint64 roomId) {
        return Attachment(attachmentId, textMessageId, roomId, AttachmentState::Initial,
            QStringLiteral("a"), 1, QByteArray(), AttachmentProperties(false), 10, 20);
    };
    EXPECT_FALSE(Attachment::isEqualByDatabaseKeys(a, withIds(9, 2, 3)));
    EXPECT_FALSE(Attachment::isEqualByDatabaseKeys(a, withIds(1, 9, 3)));
    EXPECT_FALSE(Attachment::isEqualByDatabaseKeys(a, withIds(1, 2, 9)));
}

struct AttachmentStateCase
{
    int number;
    const char* name;
    // The expected isShowProgressToUserRequired(), true for the states numbered 5, 8 and 12.
    bool showsProgress;
};

class AttachmentStateTest : public testing::TestWithParam<AttachmentStateCase>
{
};

TEST_P(AttachmentStateTest, NumberNameAndProgress)
{
    const AttachmentStateCase& c = GetParam();
    test_support::LogCapture capture;
    const AttachmentState state = AttachmentState::fromInt(c.number);
    EXPECT_EQ(static_cast<int>(state.value()), c.number);
    EXPECT_EQ(state.name(), QString::fromUtf8(c.name));
    EXPECT_EQ(state.isShowProgressToUserRequired(), c.showsProgress);
    EXPECT_TRUE(capture.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(AllStates, AttachmentStateTest,
    testing::Values(AttachmentStateCase { 1, "Initial", false },
        AttachmentStateCase { 5, "ChecksumCalculationOnClientSideInProgress", true },
        AttachmentStateCase { 7, "ChecksumCalculationOnClientSideFailed", false },
        AttachmentStateCase { 8, "UploadFromClientToServerInProgress", true },
        AttachmentStateCase { 9, "UploadFromClientToServerFailed", false },
        AttachmentStateCase { 12, "ChecksumVerificationOnServerSideInProgress", true },
        AttachmentStateCase { 13, "ChecksumVerificationOnServerSideMismatch", false },
        AttachmentStateCase { 14, "ChecksumVerificationOnServerSideFailed", false },
        AttachmentStateCase { 15, "ReadyForDownloadFromServerToClient", false }),
    test_support::CaseName());

TEST(AttachmentStateTest, UnknownNumbersLogAndFallBack)
{
    // The first six are gaps between the numbers in the table, the rest lie beyond its ends: 0 and
    // -1 below 1, and 16 above 15.
    for (const int number : { 2, 3, 4, 6, 10, 11, 0, -1, 16 }) {
        test_support::LogCapture capture;
        EXPECT_EQ(AttachmentState::fromInt(number), AttachmentState::Initial) << number;
        EXPECT_EQ(capture.criticalCount(
                      QStringLiteral("Unexpected intValue: ") + QString::number(number)),
            1);
    }

    test_support::LogCapture capture;
    // The cast gets 3 past fromInt(), which would have turned it into Initial. Such a value keeps
    // its number, so name() logs it and gives the number as text, and it asks for no progress
    // display.
    const AttachmentState stored(static_cast<AttachmentState::Value>(3));
    EXPECT_EQ(stored.name(), QStringLiteral("3"));
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unexpected m_value: 3")), 1);
    EXPECT_FALSE(stored.isShowProgressToUserRequired());
}

TEST(AttachmentStateTest, ComparesByNumber)
{
    EXPECT_LT(AttachmentState(AttachmentState::Initial),
        AttachmentState(AttachmentState::ReadyForDownloadFromServerToClient));
    EXPECT_NE(AttachmentState(AttachmentState::Initial),
        AttachmentState(AttachmentState::UploadFromClientToServerFailed));
}

TEST(AttachmentPropertiesTest, ByteFormAlwaysHoldsKeyOne)
{
    // Int16 key 1, then a ByteArray holding the one-element list [Bool].
    EXPECT_EQ(AttachmentProperties().toByteArray(),
        QByteArray::fromHex("0401001802000000"
                            "0100"));
    // Only the last byte differs from the form above, and a false flag is written out rather than
    // left away.
    EXPECT_EQ(AttachmentProperties(true).toByteArray(),
        QByteArray::fromHex("0401001802000000"
                            "0101"));
}

TEST(AttachmentPropertiesTest, ReadsBackAndDefaultsSilently)
{
    EXPECT_TRUE(AttachmentProperties::fromByteArray(AttachmentProperties(true).toByteArray())
                    .hasThumbnail());

    // Two well-formed maps that give no usable flag: this one lacks key 1, the next holds an Int32
    // under it, and its value 1 must not be taken for true.
    ArgMap otherKeyOnly;
    otherKeyOnly.insertBool(2, true);
    ArgMap wrongType;
    wrongType.insertInt32(1, 1);

    test_support::LogCapture capture;
    for (const QByteArray& bytes : { QByteArray(), otherKeyOnly.toByteArray(),
             wrongType.toByteArray(), QByteArray("\xff\x01\x02", 3) }) {
        EXPECT_EQ(AttachmentProperties::fromByteArray(bytes), AttachmentProperties());
    }
    // Stored bytes that cannot be used are not treated as an error: the reader falls back to no
    // thumbnail and logs nothing.
    EXPECT_TRUE(capture.texts().isEmpty());
}

TEST(AttachmentPropertiesTest, EqualityAndLogForm)
{
    EXPECT_EQ(AttachmentProperties(), AttachmentProperties(false));
    EXPECT_NE(AttachmentProperties(), AttachmentProperties(true));
    EXPECT_EQ(AttachmentProperties().toString(),
        QStringLiteral("QString AttachmentProperties[m_hasThumbnail=false]"));
}

TEST(AttachmentSetTest, SortsRemovesDuplicatesAndReplacesOnInsert)
{
    // The repeated 7 is dropped and 3 moves to the front. Both copies of 7 are alike, so the test
    // leaves open which one survives.
    AttachmentSet set({ makeAttachment(7), makeAttachment(3), makeAttachment(7) });
    ASSERT_EQ(set.attachments().size(), 2);
    EXPECT_EQ(set.attachments().at(0).attachmentId(), 3);
    EXPECT_EQ(set.attachments().at(1).attachmentId(), 7);
    EXPECT_EQ(set.attachmentIds(), FlatSet<qint64>({ 3, 7 }));

    set.insert(makeAttachment(3, QStringLiteral("new.txt")));
    ASSERT_EQ(set.attachments().size(), 2);
    EXPECT_EQ(set.findByAttachmentId(3).fileName(), QStringLiteral("new.txt"));
    // A missing id gives the null attachment rather than an error or a pointer, so callers must
    // ask isNull().
    EXPECT_TRUE(set.findByAttachmentId(5).isNull());

    set.insert(makeAttachment(5));
    set.insert(makeAttachment(-1));
    EXPECT_EQ(set.attachmentIds(), FlatSet<qint64>({ -1, 3, 5, 7 }));
}

TEST(AttachmentSetTest, InsertsAnotherSet)
{
    AttachmentSet set({ makeAttachment(1), makeAttachment(4) });
    // Id 4 is in both sets and the incoming one wins, so its name becomes "b"; 2 is simply added.
    set.insert(AttachmentSet({ makeAttachment(4, QStringLiteral("b")), makeAttachment(2) }));
    EXPECT_EQ(set.attachmentIds(), FlatSet<qint64>({ 1, 2, 4 }));
    EXPECT_EQ(set.findByAttachmentId(4).fileName(), QStringLiteral("b"));

    // Inserting a set into itself reads the same data that it changes; the ids must come out as
    // they were.
    set.insert(set);
    EXPECT_EQ(set.attachmentIds(), FlatSet<qint64>({ 1, 2, 4 }));
}

TEST(AttachmentSetTest, EmptySet)
{
    const AttachmentSet set;
    EXPECT_TRUE(set.attachmentIds().isEmpty());
    // Zero is also the id of the null attachment, so the result has to be judged by isNull() and
    // not by comparing ids.
    EXPECT_TRUE(set.findByAttachmentId(0).isNull());
    EXPECT_TRUE(set.findByAttachmentId(1).isNull());
}

TEST(AttachmentTransferTaskTest, StatesFromNumbers)
{
    {
        test_support::LogCapture capture;
        EXPECT_EQ(AttachmentDownloadTaskState::fromInt(3), AttachmentDownloadTaskState::Completed);
        EXPECT_EQ(AttachmentDownloadTaskState::fromInt(2).name(), QStringLiteral("Paused"));
        EXPECT_EQ(AttachmentUploadTaskState::fromInt(2), AttachmentUploadTaskState::Paused);
        EXPECT_EQ(AttachmentUploadTaskState::fromInt(1).name(), QStringLiteral("Active"));
        EXPECT_EQ(AttachmentDownloadTaskState(AttachmentDownloadTaskState::Completed).name(),
            QStringLiteral("Completed"));
        EXPECT_TRUE(capture.texts().isEmpty());
    }
    // A download has a Completed state at 3, so the first number past its end is 4; for an upload
    // 3 is already unknown, as the next loop shows.
    for (const int number : { 4, 0 }) {
        test_support::LogCapture capture;
        EXPECT_EQ(
            AttachmentDownloadTaskState::fromInt(number), AttachmentDownloadTaskState::Active);
        EXPECT_EQ(
            capture.criticalCount(QStringLiteral("Unexpected value: ") + QString::number(number)),
            1);
    }
    for (const int number : { 3, 0 }) {
        test_support::LogCapture capture;
        EXPECT_EQ(AttachmentUploadTaskState::fromInt(number), AttachmentUploadTaskState::Active);
        EXPECT_EQ(
            capture.criticalCount(QStringLiteral("Unexpected value: ") + QString::number(number)),
            1);
    }

    // Casts skip fromInt(), so name() meets the numbers itself. The count of 2 is for both casts
    // together, because the searched text stops before the number.
    test_support::LogCapture capture;
    EXPECT_EQ(AttachmentUploadTaskState(static_cast<AttachmentUploadTaskState::Value>(3)).name(),
        QStringLiteral("3"));
    EXPECT_EQ(
        AttachmentDownloadTaskState(static_cast<AttachmentDownloadTaskState::Value>(9)).name(),
        QStringLiteral("9"));
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unexpected m_value: ")), 2);
}

TEST(AttachmentTransferTaskTest, NullTasksAreActiveAndPrintNull)
{
    const AttachmentDownloadTask download;
    EXPECT_TRUE(download.isNull());
    EXPECT_EQ(download.state(), AttachmentDownloadTaskState::Active);
    EXPECT_EQ(download.toString(), QStringLiteral("QString AttachmentDownloadTask[Null]"));

    const AttachmentUploadTask upload;
    EXPECT_TRUE(upload.isNull());
    EXPECT_EQ(upload.state(), AttachmentUploadTaskState::Active);
    EXPECT_EQ(upload.toString(), QStringLiteral("QString AttachmentUploadTask[Null]"));
}

TEST(AttachmentTransferTaskTest, LogForms)
{
    EXPECT_EQ(AttachmentDownloadTask(
                  5, QStringLiteral("/tmp/a.bin"), AttachmentDownloadTaskState::Completed)
                  .toString(),
        QStringLiteral("QString AttachmentDownloadTask[m_attachmentId=5, "
                       "m_filePathName=/tmp/a.bin, m_state.name()=Completed]"));
    EXPECT_EQ(
        AttachmentUploadTask(6, QStringLiteral("/tmp/b.bin"), AttachmentUploadTaskState::Paused)
            .toString(),
        QStringLiteral("QString AttachmentUploadTask[m_attachmentId=6, "
                       "m_filePathName=/tmp/b.bin, m_state.name()=Paused]"));
}

TEST(AttachmentFileInfoTest, HandBuiltLogForm)
{
    // This text has no return type in front of the class name, unlike those of the tasks, and the
    // checksum is printed in hex under its plain field name.
    EXPECT_EQ(AttachmentFileInfo(5, true, 100, QByteArray()).toString(),
        QStringLiteral("AttachmentFileInfo[m_attachmentId=5, m_isFileExistOnServer=true, "
                       "m_uploadedPartSize=100, m_uploadedPartChecksum=]"));
    EXPECT_EQ(AttachmentFileInfo(7, false, 0, QByteArray::fromHex("00ab")).toString(),
        QStringLiteral("AttachmentFileInfo[m_attachmentId=7, m_isFileExistOnServer=false, "
                       "m_uploadedPartSize=0, m_uploadedPartChecksum=00ab]"));
    const AttachmentFileInfo null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.toString(), QStringLiteral("AttachmentFileInfo[Null]"));
}
