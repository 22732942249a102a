/*
 * Puts the upload DAO through the shared contract and pins the numbers that stand for upload
 * states in the table. UploadSide translates the contract's generic calls into the upload-specific
 * ones. The state test then takes each number from a raw insert through the DAO to a state, and
 * for known states writes that state and reads the raw number back. A changed number would misread
 * rows already stored, which is what this round trip guards.
 */
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/AttachmentUploadTaskDaoImpl.h"
#include "storage/tests/AttachmentTransferTaskDaoContract.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct UploadSide
{
    using Dao = AttachmentUploadTaskDao;
    using DaoImpl = storage_impl::AttachmentUploadTaskDaoImpl;
    using Task = AttachmentUploadTask;
    using State = AttachmentUploadTaskState;

    static constexpr const char* tableName = "ATTACHMENT_UPLOAD_TASK";
    // Has to equal the stored schema text exactly, spaces included. Apart from the table name it
    // is the same text as on the download side.
    static constexpr const char* storedCreateText
        = "CREATE TABLE ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, FILE_PATH_NAME "
          "TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES ATTACHMENT "
          "(ATTACHMENT_ID))";

    static State activeState() { return State::Active; }
    // Any upload state other than Active would do; the contract needs two distinct ones to notice
    // a replacement.
    static State otherState() { return State::Paused; }

    static void store(Dao* dao, const Task& task)
    {
        dao->insertOrReplaceAttachmentUploadTask(task);
    }
    static Task find(Dao* dao, qint64 attachmentId)
    {
        return dao->findAttachmentUploadTaskByAttachmentId(attachmentId);
    }
    static void remove(Dao* dao, qint64 attachmentId)
    {
        dao->deleteAttachmentUploadTaskByAttachmentId(attachmentId);
    }
    static QList<Task> selectAll(Dao* dao) { return dao->selectAllAttachmentUploadTasks(); }
};

} // namespace

// The suite's registration lives in its own namespace; the instantiation must join it.
namespace storage_test {
INSTANTIATE_TYPED_TEST_SUITE_P(Upload, AttachmentTransferTaskDaoContract, UploadSide);
} // namespace storage_test

namespace {

// One row of the state table. The download test defines a struct of the same name with another
// enum; the unnamed namespace keeps the two types apart when both are linked into one program.
struct StoredStateCase
{
    const char* name;
    int storedValue;
    AttachmentUploadTaskState::Value expected;
    // Also decides whether the write-back is tried: an unknown number reads as Active, which would
    // be written as 1 and not as the number put in.
    bool isLoggedAsUnknown;
};

void PrintTo(const StoredStateCase& testCase, std::ostream* os) { *os << testCase.name; }

class AttachmentUploadTaskStateTest : public ::testing::TestWithParam<StoredStateCase>
{
protected:
    AttachmentUploadTaskStateTest()
        : m_dao(m_db.needs())
    { }

    // Order matters: m_dao takes its needs from this object and has to be destroyed first.
    storage_test::DaoTestDatabase m_db;
    storage_impl::AttachmentUploadTaskDaoImpl m_dao;
};

TEST_P(AttachmentUploadTaskStateTest, StoredNumberReadsAsItsState)
{
    // The id 1 has no attachment behind it, which works because DaoTestDatabase leaves foreign
    // keys off by default.
    m_db.database()->exec(QStringLiteral("INSERT INTO ATTACHMENT_UPLOAD_TASK VALUES (1, 'p', %1)")
                              .arg(GetParam().storedValue));
    test_support::LogCapture log;
    const AttachmentUploadTask found = m_dao.findAttachmentUploadTaskByAttachmentId(1);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.state(), AttachmentUploadTaskState(GetParam().expected));
    // The fallback to Active must leave a trace: exactly one critical line for an unknown number
    // and none for a known one.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")),
        GetParam().isLoggedAsUnknown ? 1 : 0);

    // A state of this side is written as the very number it is read from.
    if (!GetParam().isLoggedAsUnknown) {
        // Uses id 2 so that the row inserted by hand stays out of the way and the select below can
        // only meet what the DAO wrote.
        m_dao.insertOrReplaceAttachmentUploadTask(AttachmentUploadTask(
            2, QStringLiteral("q"), AttachmentUploadTaskState(GetParam().expected)));
        SQLiteStatementWrapper select(
            QStringLiteral("SELECT STATE FROM ATTACHMENT_UPLOAD_TASK WHERE ATTACHMENT_ID = 2"),
            m_db.database());
        // Stops the test if the row is missing, as there would be no column to read.
        ASSERT_TRUE(select.nextRow());
        EXPECT_EQ(select.nextInt32(), GetParam().storedValue);
    }
}

// 1 and 2 are the known upload states. 3 means Completed for downloads only, so here it must fall
// back to Active with a log line, and 0 does the same from below the range.
INSTANTIATE_TEST_SUITE_P(UploadTasks, AttachmentUploadTaskStateTest,
    ::testing::Values(StoredStateCase { "Active", 1, AttachmentUploadTaskState::Active, false },
        StoredStateCase { "Paused", 2, AttachmentUploadTaskState::Paused, false },
        StoredStateCase {
            "DownloadOnlyCompletedIsUnknown", 3, AttachmentUploadTaskState::Active, true },
        StoredStateCase { "Zero", 0, AttachmentUploadTaskState::Active, true }),
    [](const ::testing::TestParamInfo<StoredStateCase>& info) {
        // Becomes part of the test's name, so the case names must be unique and made of letters,
        // digits or underscores.
        return std::string(info.param.name);
    });

} // namespace
