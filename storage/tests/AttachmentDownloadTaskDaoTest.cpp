/*
 * Runs the shared contract for attachment task tables against the download DAO, then checks how
 * single state numbers in the table map to download states. DownloadSide is the adapter: the
 * contract's tests call its generic names, and it passes them on to the download-specific DAO
 * methods. The parameterised test puts a number in with raw SQL and reads it through the DAO; for
 * a known state it also goes the other way, from the DAO back to the raw number.
 */
#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/AttachmentDownloadTaskDaoImpl.h"
#include "storage/tests/AttachmentTransferTaskDaoContract.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct DownloadSide
{
    using Dao = AttachmentDownloadTaskDao;
    using DaoImpl = storage_impl::AttachmentDownloadTaskDaoImpl;
    using Task = AttachmentDownloadTask;
    using State = AttachmentDownloadTaskState;

    static constexpr const char* tableName = "ATTACHMENT_DOWNLOAD_TASK";
    // Compared character by character with the text SQLite keeps in its schema table, so even a
    // changed space in the DAO's CREATE statement fails the contract. The literal pieces are
    // joined without line breaks.
    static constexpr const char* storedCreateText
        = "CREATE TABLE ATTACHMENT_DOWNLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
          "FILE_PATH_NAME "
          "TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES ATTACHMENT "
          "(ATTACHMENT_ID))";

    static State activeState() { return State::Active; }
    // Must differ from activeState(), or the contract could not see that a replaced task got its
    // new state.
    static State otherState() { return State::Paused; }

    static void store(Dao* dao, const Task& task)
    {
        dao->insertOrReplaceAttachmentDownloadTask(task);
    }
    static Task find(Dao* dao, qint64 attachmentId)
    {
        return dao->findAttachmentDownloadTaskByAttachmentId(attachmentId);
    }
    static void remove(Dao* dao, qint64 attachmentId)
    {
        dao->deleteAttachmentDownloadTaskByAttachmentId(attachmentId);
    }
    static QList<Task> selectAll(Dao* dao) { return dao->selectAllAttachmentDownloadTasks(); }
};

} // namespace

// The suite's registration lives in its own namespace; the instantiation must join it.
namespace storage_test {
INSTANTIATE_TYPED_TEST_SUITE_P(Download, AttachmentTransferTaskDaoContract, DownloadSide);
} // namespace storage_test

namespace {

struct StoredStateCase
{
    const char* name;
    int storedValue;
    AttachmentDownloadTaskState::Value expected;
    bool isLoggedAsUnknown;
};

// GoogleTest finds this overload through the argument's namespace and shows the case name in place
// of the struct's raw bytes.
void PrintTo(const StoredStateCase& testCase, std::ostream* os) { *os << testCase.name; }

class AttachmentDownloadTaskStateTest : public ::testing::TestWithParam<StoredStateCase>
{
protected:
    AttachmentDownloadTaskStateTest()
        : m_dao(m_db.needs())
    { }

    // Declared before m_dao because the DAO is built from its needs(); the reverse order of
    // destruction also ends the DAO first.
    storage_test::DaoTestDatabase m_db;
    storage_impl::AttachmentDownloadTaskDaoImpl m_dao;
};

TEST_P(AttachmentDownloadTaskStateTest, StoredNumberReadsAsItsState)
{
    // Raw SQL gets past the DAO's own mapping, so a number that is no download state, such as 4,
    // can be stored too.
    m_db.database()->exec(QStringLiteral("INSERT INTO ATTACHMENT_DOWNLOAD_TASK VALUES (1, 'p', %1)")
                              .arg(GetParam().storedValue));
    // Starts after the insert, so the count below covers the one read that follows.
    test_support::LogCapture log;
    const AttachmentDownloadTask found = m_dao.findAttachmentDownloadTaskByAttachmentId(1);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.state(), AttachmentDownloadTaskState(GetParam().expected));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")),
        GetParam().isLoggedAsUnknown ? 1 : 0);

    // A state of this side is written as the very number it is read from.
    if (!GetParam().isLoggedAsUnknown) {
        m_dao.insertOrReplaceAttachmentDownloadTask(AttachmentDownloadTask(
            2, QStringLiteral("q"), AttachmentDownloadTaskState(GetParam().expected)));
        // Reads the column without the DAO, since a wrong mapping used in both directions would
        // cancel itself out. It uses the same connection, which sees the write even before a
        // commit.
        SQLiteStatementWrapper select(
            QStringLiteral("SELECT STATE FROM ATTACHMENT_DOWNLOAD_TASK WHERE ATTACHMENT_ID = 2"),
            m_db.database());
        ASSERT_TRUE(select.nextRow());
        EXPECT_EQ(select.nextInt32(), GetParam().storedValue);
    }
}

// 3 is a state of its own here, while the upload side treats it as unknown. 4 is the first number
// past the known ones: it reads as Active and logs one critical line.
INSTANTIATE_TEST_SUITE_P(DownloadTasks, AttachmentDownloadTaskStateTest,
    ::testing::Values(StoredStateCase { "Active", 1, AttachmentDownloadTaskState::Active, false },
        StoredStateCase { "Paused", 2, AttachmentDownloadTaskState::Paused, false },
        StoredStateCase { "Completed", 3, AttachmentDownloadTaskState::Completed, false },
        StoredStateCase { "Four", 4, AttachmentDownloadTaskState::Active, true }),
    [](const ::testing::TestParamInfo<StoredStateCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
