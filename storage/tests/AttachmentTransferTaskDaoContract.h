/*
 * Builds a typed fixture around a fresh database and one DAO, and checks the schema, storing,
 * replacing, finding, deleting and selecting of tasks through the Side's static forwarders.
 * Expected values come from the Side or are plain numbers, so the same test bodies serve both
 * enums and both tables. Where the DAO itself could hide a mistake, the tests go to the database
 * with raw SQL instead. Foreign keys are off in the fixture's database, which lets tasks be stored
 * without attachments; the last test opens its own database with them on.
 */
#pragma once

// What the upload-task and the download-task tables share, run against each of them. A test
// file gives a Side with the DAO types, the table's stored schema text, a second state besides
// Active and forwarders to the four operations, then instantiates the suite with it.

#include "foundation/misc/src/DataLayerException.h"
#include "model/media_attachments/src/Attachment.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/AttachmentDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace storage_test {

// Members are reached through this-> in the tests, because the base class depends on the type
// parameter and its names are not looked up otherwise.
template <typename Side> class AttachmentTransferTaskDaoContract : public ::testing::Test
{
protected:
    using Task = typename Side::Task;
    using State = typename Side::State;

    AttachmentTransferTaskDaoContract()
        : m_daoImpl(m_db.needs())
    { }

    // Hands out the interface type, so the forwarders call the implementation as other code would,
    // through its virtual methods.
    typename Side::Dao* dao() { return &m_daoImpl; }

    // Gives the first column of the first row, or -1 when there is no row. A COUNT query yields a
    // row even for an empty table, so there 0 means empty.
    qint64 scalar(const QString& sql)
    {
        SQLiteStatementWrapper select(sql, m_db.database());
        return select.nextRow() ? select.nextInt64() : -1;
    }

    // Compares field by field with non-fatal checks, so a failure names each field that differs.
    // The states are compared as their numbers.
    static void expectSameTask(const Task& actual, const Task& expected)
    {
        EXPECT_EQ(actual.isNull(), expected.isNull());
        EXPECT_EQ(actual.attachmentId(), expected.attachmentId());
        EXPECT_EQ(actual.filePathName(), expected.filePathName());
        EXPECT_EQ(int(actual.state().value()), int(expected.state().value()));
    }

    // Has to stay above m_daoImpl, which is constructed from its needs() and must be destroyed
    // before the database closes.
    DaoTestDatabase m_db;
    typename Side::DaoImpl m_daoImpl;
};

// Declares the suite without any types; they arrive with the INSTANTIATE line of each test file.
TYPED_TEST_SUITE_P(AttachmentTransferTaskDaoContract);

TYPED_TEST_P(AttachmentTransferTaskDaoContract, SchemaTextIsExactWithoutFurtherIndex)
{
    const QString table = QString::fromLatin1(TypeParam::tableName);
    // Filtering by tbl_name, not name, also returns indexes and triggers that belong to the table.
    // The single row expected here therefore rules them out.
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = ?"),
        this->m_db.database());
    select.bind(table);
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), table);
    EXPECT_EQ(select.nextString(), QString::fromLatin1(TypeParam::storedCreateText));
    EXPECT_FALSE(select.nextRow());

    const typename TypeParam::Task task(4, QStringLiteral("/files/4"), TypeParam::otherState());
    TypeParam::store(this->dao(), task);
    // A second DAO on the same database must accept the existing table and keep its rows: task 4,
    // stored through the first DAO, is found through this one.
    typename TypeParam::DaoImpl again(this->m_db.needs());
    this->expectSameTask(TypeParam::find(&again, 4), task);
    // The two entries are the task table and the table of the id counter that DaoTestDatabase sets
    // up. An INTEGER PRIMARY KEY adds no index entry.
    EXPECT_EQ(this->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema")), 2);
}

TYPED_TEST_P(AttachmentTransferTaskDaoContract, FindingWithoutATaskGivesTheNullTask)
{
    const typename TypeParam::Task found = TypeParam::find(this->dao(), 1);
    EXPECT_TRUE(found.isNull());
    EXPECT_EQ(found.attachmentId(), 0);
    EXPECT_TRUE(found.filePathName().isEmpty());
    // The null task carries state 1, the number of Active, so a caller has to ask isNull() and
    // cannot tell a missing task by its state.
    EXPECT_EQ(int(found.state().value()), 1);
}

TYPED_TEST_P(AttachmentTransferTaskDaoContract, StoresEveryFieldAndReplacesTheTaskOfAnAttachment)
{
    using Task = typename TypeParam::Task;
    // Umlaut, Chinese characters, spaces and parentheses would show any loss of encoding or
    // quoting on the way through the database.
    const Task first(7, QStringLiteral("/tmp/Übersicht 文件 (1).pdf"), TypeParam::activeState());
    TypeParam::store(this->dao(), first);
    this->expectSameTask(TypeParam::find(this->dao(), 7), first);

    const Task second(7, QStringLiteral("/var/other"), TypeParam::otherState());
    TypeParam::store(this->dao(), second);
    this->expectSameTask(TypeParam::find(this->dao(), 7), second);
    // Finding the second task does not prove that the first row is gone; the count does.
    EXPECT_EQ(this->scalar(QStringLiteral("SELECT COUNT(*) FROM ")
                  + QString::fromLatin1(TypeParam::tableName)),
        1);

    // A task without a path still reads back as a task.
    const Task withoutPath(8, QString(), TypeParam::activeState());
    TypeParam::store(this->dao(), withoutPath);
    const Task found = TypeParam::find(this->dao(), 8);
    EXPECT_FALSE(found.isNull());
    // Checks for empty only, so it stays open whether a null path comes back as null or as an
    // empty string.
    EXPECT_TRUE(found.filePathName().isEmpty());
}

TYPED_TEST_P(AttachmentTransferTaskDaoContract, DeletesOneTaskAndIgnoresMissingOnes)
{
    using Task = typename TypeParam::Task;
    TypeParam::store(this->dao(), Task(1, QStringLiteral("a"), TypeParam::activeState()));
    TypeParam::store(this->dao(), Task(2, QStringLiteral("b"), TypeParam::activeState()));
    TypeParam::remove(this->dao(), 1);
    // Task 1 was just deleted and 99 never existed; both deletions must pass silently, and the
    // last check shows that task 2 is untouched.
    EXPECT_NO_THROW(TypeParam::remove(this->dao(), 1));
    EXPECT_NO_THROW(TypeParam::remove(this->dao(), 99));
    EXPECT_TRUE(TypeParam::find(this->dao(), 1).isNull());
    EXPECT_FALSE(TypeParam::find(this->dao(), 2).isNull());
}

TYPED_TEST_P(AttachmentTransferTaskDaoContract, SelectsEveryTask)
{
    using Task = typename TypeParam::Task;
    EXPECT_TRUE(TypeParam::selectAll(this->dao()).isEmpty());
    // Stored as 3, 1, 2, with a different state for 3, so a mix-up of rows would show after
    // sorting by id.
    TypeParam::store(this->dao(), Task(3, QStringLiteral("c"), TypeParam::otherState()));
    TypeParam::store(this->dao(), Task(1, QStringLiteral("a"), TypeParam::activeState()));
    TypeParam::store(this->dao(), Task(2, QStringLiteral("b"), TypeParam::activeState()));
    QList<Task> all = TypeParam::selectAll(this->dao());
    // No order is promised.
    std::sort(all.begin(), all.end(),
        [](const Task& a, const Task& b) { return a.attachmentId() < b.attachmentId(); });
    // Fatal on purpose: the index accesses below would be out of range with fewer tasks.
    ASSERT_EQ(all.size(), 3);
    this->expectSameTask(all[0], Task(1, QStringLiteral("a"), TypeParam::activeState()));
    this->expectSameTask(all[1], Task(2, QStringLiteral("b"), TypeParam::activeState()));
    this->expectSameTask(all[2], Task(3, QStringLiteral("c"), TypeParam::otherState()));
}

TYPED_TEST_P(AttachmentTransferTaskDaoContract, UnknownStoredStateReadsAsActiveAfterACriticalLine)
{
    // 9 is a state on neither side. The DAO offers no way to write it from a valid state, hence
    // the raw insert.
    this->m_db.database()->exec(QStringLiteral("INSERT INTO ")
        + QString::fromLatin1(TypeParam::tableName) + QStringLiteral(" VALUES (5, 'p', 9)"));
    test_support::LogCapture log;
    const typename TypeParam::Task found = TypeParam::find(this->dao(), 5);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(int(found.state().value()), 1);
    EXPECT_EQ(TypeParam::selectAll(this->dao()).size(), 1);
    // Two lines because the row is read twice, once by find and once by selectAll; each read
    // reports the unknown number again.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 2);
}

// With foreign keys on, as the storage runs: a task exists only for a stored attachment, and
// the attachment cannot be deleted while its task is there.
TYPED_TEST_P(AttachmentTransferTaskDaoContract, RefersToAStoredAttachment)
{
    using Task = typename TypeParam::Task;
    // Separate from the fixture's m_db, whose foreign keys are off.
    DaoTestDatabase db(true);
    // Minimal parent tables for the attachment's own references: the attachment stored below
    // belongs to text message 10 and room 1, which must exist once foreign keys are enforced.
    db.database()->exec(QStringLiteral("CREATE TABLE ROOM (ROOM_ID INTEGER PRIMARY KEY); "
                                       "CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER "
                                       "PRIMARY KEY); INSERT INTO ROOM VALUES (1); "
                                       "INSERT INTO TEXT_MESSAGE VALUES (10)"));
    storage_impl::AttachmentDaoImpl attachments(db.needs());
    typename TypeParam::DaoImpl tasks(db.needs());

    // No attachment 1 exists yet, so the insert violates the reference. The same DAO stores the
    // same task successfully further down, which shows that it stays usable after the exception.
    EXPECT_THROW(TypeParam::store(&tasks, Task(1, QStringLiteral("a"), TypeParam::activeState())),
        DataLayerException);
    attachments.insertAttachment(Attachment(1, 10, 1, AttachmentState(AttachmentState::Initial),
        QStringLiteral("a"), 1, QByteArray(), AttachmentProperties(), 0, 0));
    TypeParam::store(&tasks, Task(1, QStringLiteral("a"), TypeParam::activeState()));
    // Replacing the task of a stored attachment is no violation.
    TypeParam::store(&tasks, Task(1, QStringLiteral("b"), TypeParam::otherState()));

    // The task still refers to attachment 1, so SQLite refuses the deletion and the attachment
    // remains. Once the task is removed, the same call succeeds: tasks have to go before their
    // attachment.
    EXPECT_THROW(attachments.deleteAttachmentByAttachmentId(1), DataLayerException);
    EXPECT_FALSE(attachments.findAttachmentByAttachmentId(1).isNull());
    TypeParam::remove(&tasks, 1);
    attachments.deleteAttachmentByAttachmentId(1);
    EXPECT_TRUE(attachments.findAttachmentByAttachmentId(1).isNull());
}

// Every TYPED_TEST_P above must be listed here; GoogleTest reports a test that is defined but left
// out.
REGISTER_TYPED_TEST_SUITE_P(AttachmentTransferTaskDaoContract, SchemaTextIsExactWithoutFurtherIndex,
    FindingWithoutATaskGivesTheNullTask, StoresEveryFieldAndReplacesTheTaskOfAnAttachment,
    DeletesOneTaskAndIgnoresMissingOnes, SelectsEveryTask,
    UnknownStoredStateReadsAsActiveAfterACriticalLine, RefersToAStoredAttachment);

} // namespace storage_test
