/*
 * Tests the attachment DAO against a real SQLite database: schema, reads, writes, deletions, id
 * maps, checksums, id counters and query plans. Most tests store attachments built by
 * makeAttachment, call the DAO and compare the outcome with a freshly built attachment or with the
 * ids that raw SQL finds in the table. Parameterized suites run one test body over a table of
 * named cases. The main fixture leaves foreign keys unenforced, so attachments may refer to
 * messages that were never stored; a separate fixture at the end turns enforcement on and sets up
 * the referenced rows first.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityType.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/AttachmentDaoImpl.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>

namespace {

using storage_impl::AttachmentDaoImpl;

// The ends of the 64-bit range show whether an id survives binding, reading and being written into
// SQL text without loss.
constexpr qint64 kMaxId = std::numeric_limits<qint64>::max();
constexpr qint64 kMinId = std::numeric_limits<qint64>::min();

// The message table as its own DAO creates it, so that the per-author queries meet the real
// schema and the real index on the author.
const char* const kTextMessageTableSql
    = "CREATE TABLE IF NOT EXISTS TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID "
      "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, "
      "TEXT_MESSAGE_TYPE INTEGER NOT NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT "
      "TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS "
      "INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) "
      "REFERENCES ROOM (ROOM_ID))";

// The index on USER_ID matters beyond speed: the query plan cases for an author expect it by name.
void createTextMessageTable(storage_impl::DaoImplNeeds* needs)
{
    needs->execSqlQuery(QByteArray(kTextMessageTableSql));
    needs->createIndexesIfNotExists(
        QStringLiteral("TEXT_MESSAGE"), { QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID") });
}

void insertTextMessage(SQLiteDatabase* database, qint64 textMessageId, qint64 userId, qint64 roomId)
{
    // The values are positional and must follow the column order of the table above. Only the
    // three ids vary; the rest are fillers that satisfy the NOT NULL columns.
    database->exec(QStringLiteral("INSERT INTO TEXT_MESSAGE VALUES (%1, %2, %3, 0, 0, 1, '', "
                                  "x'', 0, 0)")
                       .arg(textMessageId)
                       .arg(userId)
                       .arg(roomId));
}

// Derives the remaining fields from the id, so two calls with equal arguments give equal
// attachments and a test can compare a stored row with a second call. Id 7 gives the name
// file-7.txt, a size of 70 and a checksum of twenty bytes of value 7, which makes a mix-up between
// two rows visible.
Attachment makeAttachment(
    qint64 attachmentId, qint64 textMessageId, qint64 roomId, qint64 lastModifiedUtcMillis = 100)
{
    return Attachment(attachmentId, textMessageId, roomId,
        AttachmentState(AttachmentState::ReadyForDownloadFromServerToClient),
        QStringLiteral("file-%1.txt").arg(attachmentId), 10 * attachmentId,
        QByteArray(20, char(attachmentId)), AttachmentProperties(true), 50, lastModifiedUtcMillis);
}

// Compares field by field with EXPECT rather than ASSERT, so one run reports every field that
// differs and not just the first.
void expectSameAttachment(const Attachment& actual, const Attachment& expected)
{
    EXPECT_EQ(actual.isNull(), expected.isNull());
    EXPECT_EQ(actual.attachmentId(), expected.attachmentId());
    EXPECT_EQ(actual.textMessageId(), expected.textMessageId());
    EXPECT_EQ(actual.roomId(), expected.roomId());
    // Compared as integers so that a failure prints the two state numbers.
    EXPECT_EQ(int(actual.attachmentState().value()), int(expected.attachmentState().value()));
    EXPECT_EQ(actual.fileName(), expected.fileName());
    EXPECT_EQ(actual.fileSize(), expected.fileSize());
    EXPECT_EQ(actual.fileChecksum(), expected.fileChecksum());
    EXPECT_EQ(actual.properties(), expected.properties());
    EXPECT_EQ(actual.createdUtcMillis(), expected.createdUtcMillis());
    EXPECT_EQ(actual.lastModifiedUtcMillis(), expected.lastModifiedUtcMillis());
}

// Keeps the order of the set, so comparing with a literal list also checks the sorting.
QList<qint64> idsOf(const AttachmentSet& set)
{
    QList<qint64> ids;
    for (const Attachment& attachment : set.attachments()) {
        ids.append(attachment.attachmentId());
    }
    return ids;
}

// Each test gets its own fixture object, and with it a new database object and DAO. Derived
// fixtures may use the message table in their constructors, because this constructor has finished
// by then.
class AttachmentDaoTest : public ::testing::Test
{
protected:
    AttachmentDaoTest()
        : m_dao(m_db.needs())
    {
        // The DAO has already created ATTACHMENT, which refers to this table. SQLite accepts that
        // order, since it does not look for a referenced table when it creates the referring one.
        createTextMessageTable(m_db.needs());
    }

    // Reads one integer past the DAO, so a test can check what is really in the table. A query
    // without a row gives -1, which no count can equal.
    qint64 scalar(const QString& sql)
    {
        SQLiteStatementWrapper select(sql, m_db.database());
        return select.nextRow() ? select.nextInt64() : -1;
    }

    // Raw SQL again, so a fault in the DAO's own reads cannot hide what a write or deletion did.
    QList<qint64> storedIds()
    {
        QList<qint64> ids;
        SQLiteStatementWrapper select(
            QStringLiteral("SELECT ATTACHMENT_ID FROM ATTACHMENT ORDER BY ATTACHMENT_ID"),
            m_db.database());
        while (select.nextRow()) {
            ids.append(select.nextInt64());
        }
        return ids;
    }

    // Returns the SQL that SQLite keeps for a table or index. The placeholder for an absent name
    // makes a failed comparison say so.
    QString schemaText(const QString& name)
    {
        SQLiteStatementWrapper select(
            QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = ?"), m_db.database());
        select.bind(name);
        return select.nextRow() ? select.nextString() : QStringLiteral("<missing>");
    }

    // The order of these two members matters: the DAO's constructor needs the database, and
    // destruction in reverse order ends the DAO first.
    storage_test::DaoTestDatabase m_db;
    AttachmentDaoImpl m_dao;
};

TEST_F(AttachmentDaoTest, SchemaTextsAreExactAndSurviveASecondConstruction)
{
    // SQLite leaves IF NOT EXISTS out of the text it keeps, so the expected statements are written
    // without it. The comparison is exact: a changed space or a moved column fails it.
    EXPECT_EQ(schemaText(QStringLiteral("ATTACHMENT")),
        QStringLiteral("CREATE TABLE ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, "
                       "TEXT_MESSAGE_ID INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, "
                       "ATTACHMENT_STATE INTEGER NOT NULL, FILE_NAME TEXT, FILE_SIZE INTEGER NOT "
                       "NULL, FILE_CHECKSUM BLOB, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT "
                       "NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY "
                       "(TEXT_MESSAGE_ID) REFERENCES TEXT_MESSAGE (TEXT_MESSAGE_ID), FOREIGN KEY "
                       "(ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
    EXPECT_EQ(schemaText(QStringLiteral("IDX_ATTACHMENT_TEXT_MESSAGE_ID")),
        QStringLiteral(
            "CREATE INDEX IDX_ATTACHMENT_TEXT_MESSAGE_ID ON ATTACHMENT(TEXT_MESSAGE_ID)"));
    EXPECT_EQ(schemaText(QStringLiteral("IDX_ATTACHMENT_ROOM_ID")),
        QStringLiteral("CREATE INDEX IDX_ATTACHMENT_ROOM_ID ON ATTACHMENT(ROOM_ID)"));
    EXPECT_EQ(
        schemaText(QStringLiteral("IDX_ATTACHMENT_ROOM_ID_ATTACHMENT_ID_LAST_MODIFIED_UTC_MILLIS")),
        QStringLiteral("CREATE INDEX IDX_ATTACHMENT_ROOM_ID_ATTACHMENT_ID_LAST_MODIFIED_UTC_MILLIS "
                       "ON ATTACHMENT(ROOM_ID, ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS)"));
    // The table and its three indexes. An INTEGER PRIMARY KEY is the rowid itself and adds no
    // automatic index to the count.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE tbl_name = "
                                    "'ATTACHMENT'")),
        4);

    // A row stored before the second construction shows that the existing table is kept and not
    // created afresh.
    m_dao.insertAttachment(makeAttachment(1, 10, 1));
    AttachmentDaoImpl again(m_db.needs());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE tbl_name = "
                                    "'ATTACHMENT'")),
        4);
    expectSameAttachment(again.findAttachmentByAttachmentId(1), makeAttachment(1, 10, 1));
}

struct RoundTripCase
{
    // Becomes part of the test name, so it must be unique within the suite and hold only letters,
    // digits and underscores.
    const char* name;
    Attachment attachment;
};

// GoogleTest finds this overload by the type of its argument and prints the name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RoundTripCase& testCase, std::ostream* os) { *os << testCase.name; }

class AttachmentRoundTripTest : public AttachmentDaoTest,
                                public ::testing::WithParamInterface<RoundTripCase>
{
};

// Sends one attachment through the lookup by id, by message and by id list, and expects the same
// fields from all three.
TEST_P(AttachmentRoundTripTest, InsertThenFindGivesEveryField)
{
    const Attachment& attachment = GetParam().attachment;
    m_dao.insertAttachment(attachment);
    const Attachment found = m_dao.findAttachmentByAttachmentId(attachment.attachmentId());
    // Stops the test here, since comparing the fields of a null attachment would only add noise.
    ASSERT_FALSE(found.isNull());
    expectSameAttachment(found, attachment);
    // The set reads go through the same row reader.
    const AttachmentSet byMessage
        = m_dao.selectAttachmentsByTextMessageId(attachment.textMessageId());
    // Must be an ASSERT: the next line takes the first element, which an empty list does not have.
    ASSERT_EQ(byMessage.size(), 1);
    expectSameAttachment(byMessage.attachments().first(), attachment);
    const AttachmentSet byIds
        = m_dao.selectAttachmentsByAttachmentIds({ attachment.attachmentId() });
    ASSERT_EQ(byIds.size(), 1);
    expectSameAttachment(byIds.attachments().first(), attachment);
}

// The first case carries a name outside ASCII and a checksum with zero bytes, which would be cut
// or altered if handled as C strings. The second uses the ends of the 64-bit range, a checksum of
// a single zero byte and negative times. The third has a null name and a null checksum.
INSTANTIATE_TEST_SUITE_P(Attachments, AttachmentRoundTripTest,
    ::testing::Values(RoundTripCase { "Typical",
                          Attachment(7, 70, 3,
                              AttachmentState(AttachmentState::UploadFromClientToServerInProgress),
                              QStringLiteral("Übersicht 文件 (final).pdf"), 123456,
                              QByteArray::fromHex("00ff00ff112233445566778899aabbccddeeff00"),
                              AttachmentProperties(true), 1700000000000, 1700000000500) },
        RoundTripCase { "Extremes",
            Attachment(kMaxId, kMinId, kMaxId, AttachmentState(AttachmentState::Initial),
                QStringLiteral("x"), kMaxId, QByteArray(1, '\0'), AttachmentProperties(false),
                kMinId, -1) },
        RoundTripCase { "EmptyNameAndChecksum",
            Attachment(1, 2, 3, AttachmentState(AttachmentState::Initial), QString(), 0,
                QByteArray(), AttachmentProperties(), 0, 0) }),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(AttachmentDaoTest, NullNameAndChecksumAreStoredAsEmptyValuesNotNull)
{
    m_dao.insertAttachment(Attachment(1, 2, 3, AttachmentState(AttachmentState::Initial), QString(),
        0, QByteArray(), AttachmentProperties(), 0, 0));
    // Asks SQLite for the types directly, because the round trip cannot tell the difference: in Qt
    // a null string compares equal to an empty one. For a stored NULL, typeof would give "null"
    // and length no number at all.
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT typeof(FILE_NAME), length(FILE_NAME), typeof(FILE_CHECKSUM), "
                       "length(FILE_CHECKSUM) FROM ATTACHMENT"),
        m_db.database());
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("text"));
    EXPECT_EQ(select.nextInt64(), 0);
    EXPECT_EQ(select.nextString(), QStringLiteral("blob"));
    EXPECT_EQ(select.nextInt64(), 0);
}

// Checked on an empty table and again beside another row, so a lookup that returned whatever row
// it met would fail.
TEST_F(AttachmentDaoTest, FindingAnIdNeverStoredGivesTheNullAttachment)
{
    EXPECT_TRUE(m_dao.findAttachmentByAttachmentId(1).isNull());
    m_dao.insertAttachment(makeAttachment(2, 10, 1));
    EXPECT_TRUE(m_dao.findAttachmentByAttachmentId(1).isNull());
    EXPECT_TRUE(m_dao.findAttachmentByAttachmentId(0).isNull());
}

TEST_F(AttachmentDaoTest, InsertingAStoredIdRaisesAndKeepsTheFirstRow)
{
    m_dao.insertAttachment(makeAttachment(1, 10, 1, 100));
    // The second attachment differs in message, room and time, so a silent replacement would show
    // in the comparison that follows.
    EXPECT_THROW(m_dao.insertAttachment(makeAttachment(1, 11, 2, 200)), DataLayerException);
    expectSameAttachment(m_dao.findAttachmentByAttachmentId(1), makeAttachment(1, 10, 1, 100));
    // The pooled insert stays usable after the failed step.
    m_dao.insertAttachment(makeAttachment(2, 10, 1));
    EXPECT_EQ(storedIds(), (QList<qint64> { 1, 2 }));
}

TEST_F(AttachmentDaoTest, UpdateRewritesEveryFieldButTheIdAndIgnoresUnknownIds)
{
    m_dao.insertAttachment(makeAttachment(1, 10, 1, 100));
    m_dao.insertAttachment(makeAttachment(2, 10, 1, 100));
    // Differs from the stored row in every updatable field but the creation time's neighbours, so
    // a column left out of the update would show; row 2 is there to prove that the update is
    // limited to one id.
    const Attachment changed(1, 11, 2,
        AttachmentState(AttachmentState::ChecksumVerificationOnServerSideMismatch),
        QStringLiteral("renamed.bin"), 999, QByteArray("sum"), AttachmentProperties(false), 51,
        300);
    m_dao.updateAttachment(changed);
    expectSameAttachment(m_dao.findAttachmentByAttachmentId(1), changed);
    expectSameAttachment(m_dao.findAttachmentByAttachmentId(2), makeAttachment(2, 10, 1, 100));

    // An UPDATE that matches no row is not an error in SQLite, and it must not turn into an
    // insert.
    EXPECT_NO_THROW(m_dao.updateAttachment(makeAttachment(99, 10, 1)));
    EXPECT_EQ(storedIds(), (QList<qint64> { 1, 2 }));
}

// Messages 10 and 11 by user 7 in rooms 1 and 2, message 12 by user 8 in room 1; attachments
// 1 and 2 on message 10, 3 on message 11, 4 on message 12.
class AttachmentFixtureData : public AttachmentDaoTest
{
protected:
    // Messages are written with raw SQL and attachments through the DAO. The room id passed to
    // each attachment has to agree with the room of its message, since the DAO receives it
    // separately.
    AttachmentFixtureData()
    {
        insertTextMessage(m_db.database(), 10, 7, 1);
        insertTextMessage(m_db.database(), 11, 7, 2);
        insertTextMessage(m_db.database(), 12, 8, 1);
        m_dao.insertAttachment(makeAttachment(1, 10, 1));
        m_dao.insertAttachment(makeAttachment(2, 10, 1));
        m_dao.insertAttachment(makeAttachment(3, 11, 2));
        m_dao.insertAttachment(makeAttachment(4, 12, 1));
    }
};

struct DeletionCase
{
    const char* name;
    // Takes the interface, not the implementation, so each case calls the deletion the way a user
    // of the interface would.
    std::function<void(AttachmentDao*)> deletion;
    QList<qint64> remainingIds;
};

void PrintTo(const DeletionCase& testCase, std::ostream* os) { *os << testCase.name; }

class AttachmentDeletionTest : public AttachmentFixtureData,
                               public ::testing::WithParamInterface<DeletionCase>
{
};

TEST_P(AttachmentDeletionTest, RemovesExactlyTheTargetedRows)
{
    AttachmentDao* dao = &m_dao;
    EXPECT_NO_THROW(GetParam().deletion(dao));
    // Comparing the whole list of survivors catches both a row left behind and a row removed by
    // mistake.
    EXPECT_EQ(storedIds(), GetParam().remainingIds);
    EXPECT_EQ(m_dao.attachmentCount(), GetParam().remainingIds.size());
}

// Deleting room 1 removes 1, 2 and 4 and leaves 3. Deleting by user 7 removes 1, 2 and 3, since
// that user wrote messages 10 and 11 in two different rooms. Targets that match nothing must leave
// all four rows and raise no error.
INSTANTIATE_TEST_SUITE_P(Attachments, AttachmentDeletionTest,
    ::testing::Values(
        DeletionCase { "ByAttachmentId",
            [](AttachmentDao* dao) { dao->deleteAttachmentByAttachmentId(2); }, { 1, 3, 4 } },
        DeletionCase { "ByUnknownAttachmentId",
            [](AttachmentDao* dao) { dao->deleteAttachmentByAttachmentId(99); }, { 1, 2, 3, 4 } },
        DeletionCase {
            "ByRoomId", [](AttachmentDao* dao) { dao->deleteAttachmentsByRoomId(1); }, { 3 } },
        DeletionCase { "ByRoomWithoutAttachments",
            [](AttachmentDao* dao) { dao->deleteAttachmentsByRoomId(5); }, { 1, 2, 3, 4 } },
        DeletionCase { "ByTextMessageId",
            [](AttachmentDao* dao) { dao->deleteAttachmentsByTextMessageId(10); }, { 3, 4 } },
        DeletionCase { "ByUserIdInEveryRoom",
            [](AttachmentDao* dao) { dao->deleteAttachmentsByUserId(7); }, { 4 } },
        DeletionCase { "ByUserWithoutMessages",
            [](AttachmentDao* dao) { dao->deleteAttachmentsByUserId(9); }, { 1, 2, 3, 4 } }),
    [](const ::testing::TestParamInfo<DeletionCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(AttachmentFixtureData, SelectsTheAttachmentsOfOneMessageInIdOrder)
{
    // Id 9 goes in before 5, so a result in order of insertion would end in 9, 5 and fail.
    m_dao.insertAttachment(makeAttachment(9, 10, 1));
    m_dao.insertAttachment(makeAttachment(5, 10, 1));
    EXPECT_EQ(idsOf(m_dao.selectAttachmentsByTextMessageId(10)), (QList<qint64> { 1, 2, 5, 9 }));
    EXPECT_EQ(idsOf(m_dao.selectAttachmentsByTextMessageId(12)), (QList<qint64> { 4 }));
    EXPECT_EQ(m_dao.selectAttachmentsByTextMessageId(99).size(), 0);
}

TEST_F(AttachmentFixtureData, SelectsTheAttachmentIdsOfAnAuthorAcrossRooms)
{
    // An attachment holds no author; it is reached through its message. Id 6 hangs on message 11,
    // written by user 7 in room 2, so it joins 1 and 2 from room 1 and 3 from room 2.
    m_dao.insertAttachment(makeAttachment(6, 11, 2));
    EXPECT_EQ(m_dao.attachmentIdsByUserId(7).list(), (QList<qint64> { 1, 2, 3, 6 }));
    EXPECT_EQ(m_dao.attachmentIdsByUserId(8).list(), (QList<qint64> { 4 }));
    EXPECT_TRUE(m_dao.attachmentIdsByUserId(9).isEmpty());
}

TEST_F(AttachmentDaoTest, SelectsTheStoredAttachmentsAmongListedIds)
{
    m_dao.insertAttachment(makeAttachment(2, 10, 1));
    // Ids without a row are left out without an error, and an empty list gives an empty set.
    EXPECT_EQ(idsOf(m_dao.selectAttachmentsByAttachmentIds({ 1, 2, 3 })), (QList<qint64> { 2 }));
    EXPECT_EQ(m_dao.selectAttachmentsByAttachmentIds({}).size(), 0);
    EXPECT_EQ(m_dao.selectAttachmentsByAttachmentIds({ 1, 3 }).size(), 0);

    // Negative and extreme ids must be written into the text as exact decimals.
    m_dao.insertAttachment(makeAttachment(-5, 10, 1));
    m_dao.insertAttachment(makeAttachment(kMaxId, 10, 1));
    m_dao.insertAttachment(makeAttachment(kMinId, 10, 1));
    // The request is out of order and includes 0, which is not stored; the answer is sorted by
    // signed value, with the negative ids first.
    EXPECT_EQ(idsOf(m_dao.selectAttachmentsByAttachmentIds({ kMaxId, -5, 0, kMinId })),
        (QList<qint64> { kMinId, -5, kMaxId }));
}

TEST_F(AttachmentDaoTest, SelectsThousandsOfListedIdsInOneGo)
{
    // The request lists the 3000 odd ids from 1 to 5999, while the table holds 1 to 3000. So 1500
    // ids are found, 1 to 2999, and the other 1500 match nothing. The ids stand in the SQL text,
    // so SQLite's limit on bound parameters does not apply.
    for (qint64 id = 1; id <= 3000; ++id) {
        m_dao.insertAttachment(makeAttachment(id, 10, 1));
    }
    QList<qint64> requested;
    QList<qint64> expected;
    for (qint64 id = 1; id <= 6000; id += 2) {
        requested.append(id);
        if (id <= 3000) {
            expected.append(id);
        }
    }
    const AttachmentSet found = m_dao.selectAttachmentsByAttachmentIds(FlatSet<qint64>(requested));
    EXPECT_EQ(idsOf(found), expected);
    expectSameAttachment(found.attachments().last(), makeAttachment(2999, 10, 1));
}

TEST_F(AttachmentDaoTest, IdToLastModifiedMapCoversOneRoomOnly)
{
    // Stored in descending order, with an attachment of room 2 between the others in id, so the
    // room filter and not the id decides what is returned.
    m_dao.insertAttachment(makeAttachment(3, 10, 1, 300));
    m_dao.insertAttachment(makeAttachment(1, 10, 1, 100));
    m_dao.insertAttachment(makeAttachment(2, 11, 2, 200));
    EntityIdToLastModifiedMap expected;
    expected.insert(1, 100);
    expected.insert(3, 300);
    EXPECT_EQ(m_dao.attachmentIdToLastModifiedMap(1), expected);
    EXPECT_TRUE(m_dao.attachmentIdToLastModifiedMap(9).isEmpty());
}

// One inclusive id range and the ids of room 1 that it should select.
struct RangeCase
{
    const char* name;
    EntityIdRange range;
    QList<qint64> expectedIds;
};

void PrintTo(const RangeCase& testCase, std::ostream* os) { *os << testCase.name; }

class AttachmentRangeTest : public AttachmentDaoTest,
                            public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(AttachmentRangeTest, IncludesBothBoundsAndOnlyTheRoom)
{
    // Room 1 holds the ids 9 to 21; room 2 holds 30, inside the widest range.
    for (qint64 id = 9; id <= 21; ++id) {
        // The time is 1000 plus the id, so id 15 carries 1015 and every value can be checked from
        // its key alone.
        m_dao.insertAttachment(makeAttachment(id, 10, 1, 1000 + id));
    }
    m_dao.insertAttachment(makeAttachment(30, 11, 2, 1030));
    const EntityIdToLastModifiedMap map = m_dao.attachmentIdToLastModifiedMap(1, GetParam().range);
    EXPECT_EQ(map.keys(), GetParam().expectedIds);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        EXPECT_EQ(it.value(), 1000 + it.key());
    }
    // The lowest of them up to a limit; a negative limit cuts nothing.
    for (const qint64 limit : { qint64(0), qint64(1), qint64(3), qint64(100), qint64(-1) }) {
        // For the range 10 to 20 a limit of 3 gives 10, 11, 12, a limit of 0 gives nothing and 100
        // gives all eleven. The minimum is needed because first() must not be asked for more
        // elements than the list has.
        const QList<qint64> expected = limit < 0 ? GetParam().expectedIds
                                                 : GetParam().expectedIds.first(std::min<qsizetype>(
                                                     limit, GetParam().expectedIds.size()));
        EXPECT_EQ(
            m_dao.attachmentIdToLastModifiedMapFirst(1, GetParam().range, limit).keys(), expected)
            << "limit " << limit;
    }
}

// The inverted range asks for ids of at least 20 and at most 10, which nothing satisfies. The
// widest range covers id 30 too, yet must not return it, because that attachment is in room 2.
INSTANTIATE_TEST_SUITE_P(Attachments, AttachmentRangeTest,
    ::testing::Values(RangeCase { "BoundsIncluded", EntityIdRange(10, 20),
                          { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 } },
        RangeCase { "SingleId", EntityIdRange(15, 15), { 15 } },
        RangeCase { "WiderThanRoom", EntityIdRange(0, 100),
            { 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 } },
        RangeCase { "NullRange", EntityIdRange(), {} },
        RangeCase { "Inverted", EntityIdRange(20, 10), {} },
        RangeCase { "OutsideTheRoom", EntityIdRange(22, 40), {} }),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

struct ChecksumCase
{
    const char* name;
    int pageSize;
    // The id whose time is moved by one; 0 changes none, as the ids start at 1.
    qint64 changedId;
    const char* expectedHex;
};

void PrintTo(const ChecksumCase& testCase, std::ostream* os) { *os << testCase.name; }

class AttachmentChecksumTest : public AttachmentDaoTest,
                               public ::testing::WithParamInterface<ChecksumCase>
{
};

// Golden digests computed apart from this code base: SHA-1 over the SHA-1 digests of pages of
// 16-byte little-endian (id, last-modified) entries, ids 1 to 25 with times 1001 to 1025.
TEST_P(AttachmentChecksumTest, MatchesTheGoldenDigest)
{
    for (qint64 id = 1; id <= 25; ++id) {
        // With changedId 25 the last entry gets 1026 instead of 1025, and this single step must
        // alter the whole digest.
        const qint64 lastModified = 1000 + id + (id == GetParam().changedId ? 1 : 0);
        m_dao.insertAttachment(makeAttachment(id, 10, 1, lastModified));
    }
    // Another room's attachments stay out of the digest.
    m_dao.insertAttachment(makeAttachment(26, 11, 2, 5));
    // Ids 26 and -1 lie on either side of the room's own, so paging that lost the room filter at
    // its start or its end would take one of them in.
    m_dao.insertAttachment(makeAttachment(-1, 11, 2, 5));
    // A page size of 10 splits the 25 entries into 10, 10 and 5, that is 160, 160 and 80 bytes.
    // Their three digests of 20 bytes each are then hashed together.
    const QByteArray checksum = m_dao.attachmentSummaryChecksum(1, GetParam().pageSize);
    EXPECT_EQ(checksum.size(), 20);
    EXPECT_EQ(checksum.toHex(), QByteArray(GetParam().expectedHex));
}

// The same entries give different digests for pages of 10 and of 100, so checksums can be compared
// only when both were computed with the same page size. Sizes of zero and below count as one,
// which is why the last two cases expect the same digest.
INSTANTIATE_TEST_SUITE_P(Attachments, AttachmentChecksumTest,
    ::testing::Values(ChecksumCase { "ThreePagesOfTenTenFive", 10, 0,
                          "86782c4fb095c278f4ade7cd4aa8b6c86b20b006" },
        ChecksumCase { "OneTimeChanged", 10, 25, "49ff1d002977c95837c4d9885d0227d6c2c2d74c" },
        ChecksumCase { "OnePage", 100, 0, "80f80af12dd3834f777761947caaab38e0b47ae1" },
        ChecksumCase {
            "PageSizeZeroGivesOneEntryPerPage", 0, 0, "60871608f78bbbfc663c55aa6ca95d7629ab457f" },
        ChecksumCase { "NegativePageSizeGivesOneEntryPerPage", -3, 0,
            "60871608f78bbbfc663c55aa6ca95d7629ab457f" }),
    [](const ::testing::TestParamInfo<ChecksumCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(AttachmentDaoTest, ChecksumOfARoomWithoutAttachmentsIsTheDigestOfNothing)
{
    m_dao.insertAttachment(makeAttachment(1, 11, 2));
    // With no entries there are no pages, so the outer SHA-1 receives no input. The attachment in
    // room 2 shows that an empty room is enough; the table need not be empty.
    EXPECT_EQ(m_dao.attachmentSummaryChecksum(1, 10).toHex(),
        QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

class AttachmentStateTest : public AttachmentDaoTest,
                            public ::testing::WithParamInterface<AttachmentState::Value>
{
};

TEST_P(AttachmentStateTest, IsStoredAsItsNumberAndReadBack)
{
    Attachment attachment = makeAttachment(1, 10, 1);
    // Built anew with the state under test, taking every other field from the attachment made
    // above.
    attachment = Attachment(1, 10, 1, AttachmentState(GetParam()), attachment.fileName(),
        attachment.fileSize(), attachment.fileChecksum(), attachment.properties(),
        attachment.createdUtcMillis(), attachment.lastModifiedUtcMillis());
    // Set up before the insert, so that a critical line from either the write or the read would be
    // caught.
    test_support::LogCapture log;
    m_dao.insertAttachment(attachment);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ATTACHMENT_STATE FROM ATTACHMENT")), int(GetParam()));
    EXPECT_EQ(m_dao.findAttachmentByAttachmentId(1).attachmentState(), AttachmentState(GetParam()));
    // An unrecognized number reads as Initial and logs a critical line, so for the Initial case
    // the value alone proves nothing; the empty log does.
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

// The test name comes from the state's own name, so the names must differ from each other and be
// valid in a test name.
INSTANTIATE_TEST_SUITE_P(Attachments, AttachmentStateTest,
    ::testing::Values(AttachmentState::Initial,
        AttachmentState::ChecksumCalculationOnClientSideInProgress,
        AttachmentState::ChecksumCalculationOnClientSideFailed,
        AttachmentState::UploadFromClientToServerInProgress,
        AttachmentState::UploadFromClientToServerFailed,
        AttachmentState::ChecksumVerificationOnServerSideInProgress,
        AttachmentState::ChecksumVerificationOnServerSideMismatch,
        AttachmentState::ChecksumVerificationOnServerSideFailed,
        AttachmentState::ReadyForDownloadFromServerToClient),
    [](const ::testing::TestParamInfo<AttachmentState::Value>& info) {
        return AttachmentState(info.param).name().toStdString();
    });

TEST_F(AttachmentDaoTest, UnknownStoredStateReadsAsInitialAfterACriticalLine)
{
    m_dao.insertAttachment(makeAttachment(1, 10, 1));
    // Written with raw SQL, since the DAO takes only an AttachmentState. The test expects 3 to be
    // no known state. One row is stored, so no WHERE is needed.
    m_db.database()->exec(QStringLiteral("UPDATE ATTACHMENT SET ATTACHMENT_STATE = 3"));
    // Starts after the insert and the update, so the single line counted below can only come from
    // the read.
    test_support::LogCapture log;
    const Attachment found = m_dao.findAttachmentByAttachmentId(1);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.attachmentState(), AttachmentState(AttachmentState::Initial));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
}

TEST_F(AttachmentDaoTest, CountsRowsAndDrawsIdsFromTheAttachmentCounter)
{
    EXPECT_EQ(m_dao.attachmentCount(), 0);
    // Drawing an id stores no attachment: the row count changes only with the inserts and the
    // deletion below.
    EXPECT_EQ(m_dao.nextAttachmentId(), 1);
    EXPECT_EQ(m_dao.nextAttachmentId(), 2);
    m_dao.insertAttachment(makeAttachment(1, 10, 1));
    m_dao.insertAttachment(makeAttachment(2, 10, 1));
    m_dao.deleteAttachmentByAttachmentId(2);
    EXPECT_EQ(m_dao.attachmentCount(), 1);
    // Deleting does not hand an id out again, and the other kinds keep their own counters.
    EXPECT_EQ(m_dao.nextAttachmentId(), 3);
    EXPECT_EQ(m_db.needs()->idCounter()->nextEntityId(EntityType(EntityType::User)), 1);
    // The counter row holds the next id to hand out, so after 1, 2 and 3 it stands at 4.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 5")), 4);
}

struct QueryPlanCase
{
    const char* name;
    const char* sql;
    // Every fragment must occur somewhere in the plan; their order is not checked.
    QStringList expectedFragments;
};

void PrintTo(const QueryPlanCase& testCase, std::ostream* os) { *os << testCase.name; }

// COVERING means that SQLite answers from the index alone without visiting the table. The trailing
// space is there because the search terms are appended directly.
const QString kByRoomWithTimes = QStringLiteral(
    "USING COVERING INDEX IDX_ATTACHMENT_ROOM_ID_ATTACHMENT_ID_LAST_MODIFIED_UTC_MILLIS ");

class AttachmentQueryPlanTest : public AttachmentDaoTest,
                                public ::testing::WithParamInterface<QueryPlanCase>
{
};

// Attachments grow with a room's history: a query per room, message or author that scanned
// the table, or sorted its result apart, would slow down with every file ever sent.
TEST_P(AttachmentQueryPlanTest, UsesAnIndexAndNoScan)
{
    // EXPLAIN QUERY PLAN describes the query without running it, so the question marks can stay
    // unbound and the table can stay empty.
    SQLiteStatementWrapper plan(
        QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(GetParam().sql), m_db.database());
    QStringList details;
    while (plan.nextRow()) {
        // A plan row has four columns, and the description is the last; these three calls only
        // move past the numbers before it.
        plan.nextInt64();
        plan.nextInt64();
        plan.nextInt64();
        details.append(plan.nextString());
    }
    const QString text = details.join(QStringLiteral(" | "));
    for (const QString& detail : details) {
        // SQLite starts the line with SCAN when it walks a whole table or index, and with SEARCH
        // when it looks up a part. The full plan is printed because one line seldom explains the
        // choice.
        EXPECT_FALSE(detail.startsWith(QStringLiteral("SCAN"))) << text.toStdString();
    }
    for (const QString& fragment : GetParam().expectedFragments) {
        EXPECT_TRUE(text.contains(fragment))
            << fragment.toStdString() << " in " << text.toStdString();
    }
}

// SQLite prints range terms as > and < even when the bounds are inclusive, so these fragments do
// not contradict the range tests. The author cases leave out the words before the index name, so
// they hold whether or not that index is covering. Most cases take the SQL from the DAO's own
// constants, so a changed query is checked in its new form.
INSTANTIATE_TEST_SUITE_P(Attachments, AttachmentQueryPlanTest,
    ::testing::Values(
        QueryPlanCase { "SelectByTextMessage",
            AttachmentDaoImpl::kSelectAttachmentsByTextMessageIdSql,
            { QStringLiteral("USING INDEX IDX_ATTACHMENT_TEXT_MESSAGE_ID (TEXT_MESSAGE_ID=?)") } },
        // The id-to-last-modified reads never touch the table.
        QueryPlanCase { "MapByRoom", AttachmentDaoImpl::kSelectIdToLastModifiedByRoomIdSql,
            { kByRoomWithTimes + QStringLiteral("(ROOM_ID=?)") } },
        QueryPlanCase { "MapByRoomAndRange",
            AttachmentDaoImpl::kSelectIdToLastModifiedByRoomIdAndRangeSql,
            { kByRoomWithTimes
                + QStringLiteral("(ROOM_ID=? AND ATTACHMENT_ID>? AND ATTACHMENT_ID<?)") } },
        QueryPlanCase { "FirstOfMapByRoomAndRange",
            AttachmentDaoImpl::kSelectFirstIdToLastModifiedByRoomIdAndRangeSql,
            { kByRoomWithTimes
                + QStringLiteral("(ROOM_ID=? AND ATTACHMENT_ID>? AND ATTACHMENT_ID<?)") } },
        QueryPlanCase { "MapByRoomAfterId",
            AttachmentDaoImpl::kSelectIdToLastModifiedByRoomIdAfterIdSql,
            { kByRoomWithTimes + QStringLiteral("(ROOM_ID=? AND ATTACHMENT_ID>?)") } },
        QueryPlanCase { "IdsByAuthor", AttachmentDaoImpl::kSelectAttachmentIdsByUserIdSql,
            { QStringLiteral("IDX_ATTACHMENT_TEXT_MESSAGE_ID (TEXT_MESSAGE_ID=?)"),
                QStringLiteral("IDX_TEXT_MESSAGE_USER_ID (USER_ID=?)") } },
        QueryPlanCase { "DeleteByRoom", AttachmentDaoImpl::kDeleteAttachmentsByRoomIdSql,
            { QStringLiteral("USING INDEX IDX_ATTACHMENT_ROOM_ID (ROOM_ID=?)") } },
        QueryPlanCase { "DeleteByTextMessage",
            AttachmentDaoImpl::kDeleteAttachmentsByTextMessageIdSql,
            { QStringLiteral("USING INDEX IDX_ATTACHMENT_TEXT_MESSAGE_ID (TEXT_MESSAGE_ID=?)") } },
        QueryPlanCase { "DeleteByAuthor", AttachmentDaoImpl::kDeleteAttachmentsByUserIdSql,
            { QStringLiteral("IDX_ATTACHMENT_TEXT_MESSAGE_ID (TEXT_MESSAGE_ID=?)"),
                QStringLiteral("IDX_TEXT_MESSAGE_USER_ID (USER_ID=?)") } },
        QueryPlanCase { "SelectByListedIds",
            "SELECT * FROM ATTACHMENT WHERE ATTACHMENT_ID IN (1,2,3) ORDER BY ATTACHMENT_ID ASC",
            { QStringLiteral("USING INTEGER PRIMARY KEY (rowid=?)") } }),
    [](const ::testing::TestParamInfo<QueryPlanCase>& info) {
        return std::string(info.param.name);
    });

// With foreign keys on, as the storage runs: the referenced message and room must exist.
class AttachmentForeignKeyTest : public ::testing::Test
{
protected:
    // The parent tables and rows are created in the body, and the DAO only after them. That is why
    // it is held by pointer: a plain member would be constructed before the body runs.
    AttachmentForeignKeyTest()
        : m_db(true)
    {
        // Only the referenced key columns are needed. User 7 and room 1 must exist before the
        // message below, which refers to both.
        m_db.database()->exec(QStringLiteral("CREATE TABLE USER (USER_ID INTEGER PRIMARY KEY); "
                                             "CREATE TABLE ROOM (ROOM_ID INTEGER PRIMARY KEY); "
                                             "INSERT INTO USER VALUES (7); "
                                             "INSERT INTO ROOM VALUES (1)"));
        createTextMessageTable(m_db.needs());
        insertTextMessage(m_db.database(), 10, 7, 1);
        m_dao = std::make_unique<AttachmentDaoImpl>(m_db.needs());
    }

    // Declared before the DAO, so it is destroyed after it.
    storage_test::DaoTestDatabase m_db;
    std::unique_ptr<AttachmentDaoImpl> m_dao;
};

TEST_F(AttachmentForeignKeyTest, RejectsRowsWhoseMessageOrRoomIsMissing)
{
    // Each attempt breaks one reference and keeps the other valid: first message 99, then room 99.
    // So each foreign key is shown to work by itself.
    EXPECT_THROW(m_dao->insertAttachment(makeAttachment(1, 99, 1)), DataLayerException);
    EXPECT_THROW(m_dao->insertAttachment(makeAttachment(1, 10, 99)), DataLayerException);
    EXPECT_EQ(m_dao->attachmentCount(), 0);

    // Id 1 is still free, because neither failed insert left a row.
    m_dao->insertAttachment(makeAttachment(1, 10, 1));
    // Foreign keys are checked on updates as well, and the failed one must leave the row in room
    // 1.
    EXPECT_THROW(m_dao->updateAttachment(makeAttachment(1, 10, 99)), DataLayerException);
    expectSameAttachment(m_dao->findAttachmentByAttachmentId(1), makeAttachment(1, 10, 1));
    // A message that still has attachments cannot go first.
    EXPECT_THROW(
        m_db.database()->exec(QStringLiteral("DELETE FROM TEXT_MESSAGE")), DataLayerException);
}

} // namespace
