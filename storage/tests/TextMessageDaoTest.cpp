/*
 * Checks the SQLite-backed message DAO against an actual database, comparing what its methods
 * return with expected values and, where storage itself matters, with raw SQL on the tables. A
 * typical test inserts rows through the fixture's helpers, calls the DAO held in m_dao, and
 * compares ids or whole messages. Rows are spread over several rooms, authors and parents so that
 * a query that drops one of its conditions returns an extra id. Paging and time spans run as
 * parameterised suites whose SetUp fills the table before each case. Parent id 0 marks a top-level
 * message; another parent makes it a comment.
 */
#include "storage/tests/TextMessageDaoTest.h"

#include "foundation/misc/src/DataLayerException.h"
#include "foundation/prime/src/TimeRange.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <functional>

namespace storage_test {
namespace {

// Compared character for character with the statement SQLite keeps in sqlite_schema, so a change
// in spacing, column order or constraints in the DAO's CREATE statement fails the schema test even
// if the table would behave the same.
const QString kTableSql = QStringLiteral(
    "CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID INTEGER NOT "
    "NULL, ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, "
    "TEXT_MESSAGE_TYPE INTEGER NOT NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT "
    "TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS "
    "INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) "
    "REFERENCES ROOM (ROOM_ID))");

// Raw 20-byte digest, not hex: the checksum test concatenates these bytes and hashes them again,
// so a hex form here would give a different outer digest.
QByteArray sha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Builds one checksum entry: the id in bytes 0 to 7 and the last-modified time in bytes 8 to 15,
// both little-endian whatever the host's byte order. For (1, 1001) that is 01 and seven zero
// bytes, then e9 03 and six zero bytes.
QByteArray entryBytes(qint64 id, qint64 lastModifiedUtcMillis)
{
    QByteArray bytes(16, '\0');
    qToLittleEndian<qint64>(id, bytes.data());
    qToLittleEndian<qint64>(lastModifiedUtcMillis, bytes.data() + 8);
    return bytes;
}

// A message with its properties filled in and text outside ASCII, for round trips. The id, author,
// room and parent (42, 7, 8, 5) all differ, and so do the two times, so columns swapped on writing
// or reading would break the equality checks.
TextMessage fullMessage()
{
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    properties.setLastEditedUtcMillis(777);
    properties.textMessageReadTimestamps().insert(4, 40);
    properties.setIssueType(IssueType::Bug);
    properties.setIssueStatus(IssueStatus::InProgress);
    properties.setIssueAssignees(FlatSet<qint64>({ 3, 9 }));
    properties.setRepliedToTextMessageId(5);
    return TextMessage(42, 7, 8, 5, TextMessageType::Issue, TextMarkupType::TextMarkdown,
        QStringLiteral("Grüße, \u4e16\u754c"), properties, 1700000000000, 1700000000123);
}

} // namespace

// The fixture's DAO has already created the schema, so building a second one on the same database
// repeats the whole set-up over an existing table with a row in it. The table must not be dropped,
// duplicated or rebuilt with other text.
TEST_F(TextMessageDaoTest, ConstructorKeepsSchemaTextsAndRowsWhenRunTwice)
{
    insert(1, 2, 3);
    const storage_impl::TextMessageDaoImpl second(m_db.needs());

    EXPECT_EQ(schemaSql(QStringLiteral("TEXT_MESSAGE")), kTableSql);
    EXPECT_EQ(
        numberOf(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = 'TEXT_MESSAGE'")),
        1);
    // The complete set of indexes, each with its exact statement. The last two are partial: they
    // hold only rows of type 256 (Issue) or 512 (Meeting). A new index in the DAO needs an entry
    // here, since the count further down is compared with the size of this list.
    const QList<std::pair<QString, QString>> indexes = {
        { QStringLiteral("IDX_TEXT_MESSAGE_USER_ID"),
            QStringLiteral("CREATE INDEX IDX_TEXT_MESSAGE_USER_ID ON TEXT_MESSAGE(USER_ID)") },
        { QStringLiteral("IDX_TEXT_MESSAGE_ROOM_ID"),
            QStringLiteral("CREATE INDEX IDX_TEXT_MESSAGE_ROOM_ID ON TEXT_MESSAGE(ROOM_ID)") },
        { QStringLiteral("IDX_TEXT_MESSAGE_PARENT_TEXT_MESSAGE_ID_ROOM_ID"),
            QStringLiteral("CREATE INDEX IDX_TEXT_MESSAGE_PARENT_TEXT_MESSAGE_ID_ROOM_ID ON "
                           "TEXT_MESSAGE(PARENT_TEXT_MESSAGE_ID, ROOM_ID)") },
        { QStringLiteral("IDX_TEXT_MESSAGE_ROOM_ID_USER_ID"),
            QStringLiteral("CREATE INDEX IDX_TEXT_MESSAGE_ROOM_ID_USER_ID ON TEXT_MESSAGE(ROOM_ID, "
                           "USER_ID)") },
        { QStringLiteral("IDX_TEXT_MESSAGE_ROOM_ID_TEXT_MESSAGE_ID_LAST_MODIFIED_UTC_MILLIS"),
            QStringLiteral(
                "CREATE INDEX IDX_TEXT_MESSAGE_ROOM_ID_TEXT_MESSAGE_ID_LAST_MODIFIED_UTC_MILLIS ON "
                "TEXT_MESSAGE(ROOM_ID, TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS)") },
        { QStringLiteral("IDX_TEXT_MESSAGE_ISSUE_ROOM_ID"),
            QStringLiteral(
                "CREATE INDEX IDX_TEXT_MESSAGE_ISSUE_ROOM_ID ON "
                "TEXT_MESSAGE(TEXT_MESSAGE_TYPE, ROOM_ID) WHERE TEXT_MESSAGE_TYPE = 256") },
        { QStringLiteral("IDX_TEXT_MESSAGE_MEETING_ROOM_ID"),
            QStringLiteral(
                "CREATE INDEX IDX_TEXT_MESSAGE_MEETING_ROOM_ID ON "
                "TEXT_MESSAGE(TEXT_MESSAGE_TYPE, ROOM_ID) WHERE TEXT_MESSAGE_TYPE = 512") },
    };
    for (const auto& [name, sql] : indexes) {
        EXPECT_EQ(schemaSql(name), sql);
    }
    // Catches indexes beyond the listed ones. The primary key adds none to the count, because an
    // INTEGER PRIMARY KEY in SQLite is the rowid itself and gets no automatic index.
    EXPECT_EQ(numberOf(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' "
                                      "AND tbl_name = 'TEXT_MESSAGE'")),
        indexes.size());
    EXPECT_EQ(m_dao.textMessageCount(), 1);
}

TEST_F(TextMessageDaoTest, AFileWithTheIndexOfEveryRowsTypeGetsOneIndexPerTypeOfFewRows)
{
    // What files written before hold: one index over the type of every row.
    exec(QStringLiteral("DROP INDEX IDX_TEXT_MESSAGE_ISSUE_ROOM_ID"));
    // With both partial indexes gone and the broad one created, the schema looks like an older
    // file's. This has to happen before the DAO is constructed again, because the constructor does
    // the conversion.
    exec(QStringLiteral("DROP INDEX IDX_TEXT_MESSAGE_MEETING_ROOM_ID"));
    exec(QStringLiteral("CREATE INDEX IDX_TEXT_MESSAGE_TEXT_MESSAGE_TYPE_ROOM_ID ON "
                        "TEXT_MESSAGE(TEXT_MESSAGE_TYPE, ROOM_ID)"));
    // Gives a message of author 2 with the wanted type, so the rows below differ in id, room and
    // type only.
    const auto typed = [](qint64 id, qint64 roomId, TextMessageType::Value type) {
        TextMessage textMessage = message(id, 2, roomId);
        textMessage.setTextMessageType(type);
        return textMessage;
    };
    insert(1, 2, 3);
    insert(typed(2, 3, TextMessageType::Issue));
    insert(typed(3, 4, TextMessageType::Meeting));
    insert(typed(4, 4, TextMessageType::Issue));

    // Opening the DAO is the step under test: it has to drop the broad index and build the two
    // partial ones over the four rows already stored.
    const storage_impl::TextMessageDaoImpl reopened(m_db.needs());

    // The helper answers "<no row>" when sqlite_schema has no entry of that name, so this proves
    // that the old index is gone.
    EXPECT_EQ(schemaSql(QStringLiteral("IDX_TEXT_MESSAGE_TEXT_MESSAGE_TYPE_ROOM_ID")),
        QStringLiteral("<no row>"));
    // Built from the rows already there; a regular message is in neither.
    EXPECT_EQ(
        numberOf(QStringLiteral("SELECT COUNT(*) FROM TEXT_MESSAGE INDEXED BY "
                                "IDX_TEXT_MESSAGE_ISSUE_ROOM_ID WHERE TEXT_MESSAGE_TYPE = 256")),
        2);
    EXPECT_EQ(
        numberOf(QStringLiteral("SELECT COUNT(*) FROM TEXT_MESSAGE INDEXED BY "
                                "IDX_TEXT_MESSAGE_MEETING_ROOM_ID WHERE TEXT_MESSAGE_TYPE = 512")),
        1);
    EXPECT_EQ(idsOf(m_dao.selectTextMessagesByRoomIdsAndTextMessageType(
                  { 3, 4 }, TextMessageType::Issue)),
        (QList<qint64> { 2, 4 }));
    // Regular messages are in neither partial index, so this lookup has to work without them and
    // still find message 1.
    EXPECT_EQ(idsOf(m_dao.selectTextMessagesByRoomIdsAndTextMessageType(
                  { 3, 4 }, TextMessageType::Regular)),
        (QList<qint64> { 1 }));
    EXPECT_EQ(m_dao.textMessageCount(), 4);
}

// The counter row stores the id to be handed out next, not the last one given: after 1, 2 and 3 it
// holds 4. The single row in ID_COUNTER shows that repeated calls update the same row instead of
// adding new ones. No message is inserted, so the ids do not depend on the rows of TEXT_MESSAGE.
TEST_F(TextMessageDaoTest, NextTextMessageIdCountsFromOneOnItsOwnCounter)
{
    EXPECT_EQ(m_dao.nextTextMessageId(), 1);
    EXPECT_EQ(m_dao.nextTextMessageId(), 2);
    EXPECT_EQ(m_dao.nextTextMessageId(), 3);
    EXPECT_EQ(
        numberOf(QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 3")), 4);
    EXPECT_EQ(numberOf(QStringLiteral("SELECT COUNT(*) FROM ID_COUNTER")), 1);
}

// Equality of the whole message covers every field at once; the raw queries then pin the stored
// form, which a symmetrical mistake in writing and reading would hide. They need no WHERE clause
// because the table holds one row.
TEST_F(TextMessageDaoTest, InsertedMessageReadsBackWithEveryField)
{
    const TextMessage original = insert(fullMessage());
    const TextMessage found = m_dao.findTextMessageByTextMessageId(42);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found, original);
    EXPECT_EQ(found.text(), QStringLiteral("Grüße, \u4e16\u754c"));
    EXPECT_EQ(found.properties().issueAssignees(), FlatSet<qint64>({ 3, 9 }));
    // The column is declared TEXT, yet the value has to be a blob. SQLite's text affinity does not
    // convert blobs, so the type seen here is the one the DAO bound.
    EXPECT_EQ(textOf(QStringLiteral("SELECT typeof(TEXT_MESSAGE_TEXT) FROM TEXT_MESSAGE")),
        QStringLiteral("blob"));
    EXPECT_EQ(numberOf(QStringLiteral("SELECT TEXT_MESSAGE_TYPE FROM TEXT_MESSAGE")), 256);
    EXPECT_EQ(numberOf(QStringLiteral("SELECT TEXT_MARKUP_TYPE FROM TEXT_MESSAGE")), 3);
    // A missing id gives a null message and no exception.
    EXPECT_TRUE(m_dao.findTextMessageByTextMessageId(43).isNull());
}

// The type and the length are joined into one string, so "blob0" rules out both an empty TEXT
// value, which would read "text0", and NULL, which would make the whole expression NULL. The
// insert uses a null QString and the last update an empty but non-null one; both must end up in
// the same stored form.
TEST_F(TextMessageDaoTest, EmptyTextIsStoredAsZeroLengthBlobAfterInsertAndUpdate)
{
    TextMessage empty = message(1, 2, 3);
    empty.setText(QString());
    insert(empty);
    EXPECT_EQ(textOf(QStringLiteral("SELECT typeof(TEXT_MESSAGE_TEXT) || length(TEXT_MESSAGE_TEXT) "
                                    "FROM TEXT_MESSAGE")),
        QStringLiteral("blob0"));
    EXPECT_TRUE(m_dao.findTextMessageByTextMessageId(1).text().isEmpty());

    TextMessage changed = message(1, 2, 3);
    m_dao.updateTextMessage(changed);
    changed.setText(QStringLiteral(""));
    m_dao.updateTextMessage(changed);
    EXPECT_EQ(textOf(QStringLiteral("SELECT typeof(TEXT_MESSAGE_TEXT) || length(TEXT_MESSAGE_TEXT) "
                                    "FROM TEXT_MESSAGE")),
        QStringLiteral("blob0"));
}

TEST_F(TextMessageDaoTest, UpdateRewritesEveryColumnButTouchesNoOtherRow)
{
    insert(1, 2, 3);
    const TextMessage neighbour = insert(2, 2, 3);
    const TextMessage full = fullMessage();
    // Takes over every value of the full message except its id, so the update hits row 1 and can
    // be compared as a whole. Row 2 must come back unchanged, which would fail if the statement
    // lost its condition on the id.
    const TextMessage changed(1, full.userId(), full.roomId(), full.parentTextMessageId(),
        full.textMessageType(), full.textMarkupType(), full.text(), full.properties(),
        full.createdUtcMillis(), full.lastModifiedUtcMillis());
    m_dao.updateTextMessage(changed);
    EXPECT_EQ(m_dao.findTextMessageByTextMessageId(1), changed);
    EXPECT_EQ(m_dao.findTextMessageByTextMessageId(2), neighbour);
    EXPECT_EQ(textOf(QStringLiteral(
                  "SELECT typeof(TEXT_MESSAGE_TEXT) FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = 1")),
        QStringLiteral("blob"));

    // Updating an id that is not stored is silently ignored: it neither raises nor inserts a row.
    m_dao.updateTextMessage(message(99, 1, 1));
    EXPECT_EQ(m_dao.textMessageCount(), 2);
    EXPECT_TRUE(m_dao.findTextMessageByTextMessageId(99).isNull());
}

// The second insert reuses id 1 with another author and room. The stored row must still equal the
// first message, so an insert that replaced the row on conflict would fail here as well as one
// that raised with a different text.
TEST_F(TextMessageDaoTest, InsertingAnExistingIdRaisesAndKeepsTheStoredRow)
{
    const TextMessage original = insert(1, 2, 3);
    try {
        m_dao.insertTextMessage(message(1, 5, 6));
        // FAIL returns from the test at once, so the check of the stored row below runs only after
        // the expected exception.
        FAIL() << "no exception";
    } catch (const DataLayerException& exception) {
        EXPECT_STREQ(exception.what(), "constraint failed");
    }
    EXPECT_EQ(m_dao.findTextMessageByTextMessageId(1), original);
}

// Uses a database of its own instead of the fixture's. The referenced USER and ROOM tables must
// exist before rows are written, since SQLite looks them up when it enforces a foreign key.
TEST_F(TextMessageDaoTest, InsertingForAMissingRoomRaisesWhenForeignKeysAreOn)
{
    DaoTestDatabase db(true);
    db.needs()->execSqlQuery(
        QByteArrayLiteral("CREATE TABLE IF NOT EXISTS USER (USER_ID INTEGER PRIMARY KEY)"));
    db.needs()->execSqlQuery(
        QByteArrayLiteral("CREATE TABLE IF NOT EXISTS ROOM (ROOM_ID INTEGER PRIMARY KEY)"));
    storage_impl::TextMessageDaoImpl dao(db.needs());
    db.database()->exec(QStringLiteral("INSERT INTO USER VALUES (2)"));
    db.database()->exec(QStringLiteral("INSERT INTO ROOM VALUES (3)"));
    dao.insertTextMessage(message(1, 2, 3));
    // Each failing insert breaks one key only: author 2 exists but room 4 does not, then room 3
    // exists but author 5 does not. The count of 1 afterwards shows that neither left a row
    // behind.
    EXPECT_THROW(dao.insertTextMessage(message(2, 2, 4)), DataLayerException);
    EXPECT_THROW(dao.insertTextMessage(message(3, 5, 3)), DataLayerException);
    EXPECT_EQ(dao.textMessageCount(), 1);
}

TEST_F(TextMessageDaoTest, RowsOfOtherWritersReadThroughTheModelConversions)
{
    // The converter writes the text as TEXT; unknown kinds and broken bags come from damage.
    exec(QStringLiteral("INSERT INTO TEXT_MESSAGE VALUES (1, 2, 3, 0, 999, 77, 'old text', "
                        "x'ff00', 10, 11)"));
    // The capture starts before the read, because the messages it counts are logged while the row
    // is converted.
    test_support::LogCapture log;
    const TextMessage found = m_dao.findTextMessageByTextMessageId(1);
    EXPECT_EQ(found.text(), QStringLiteral("old text"));
    // Type 999 and markup 77 have no matching kind and fall back to Regular and TextPlain, and the
    // unreadable property bytes give default properties. Damage in one column must not cost the
    // rest of the row: the text and both times still come through.
    EXPECT_EQ(found.textMessageType(), TextMessageType::Regular);
    EXPECT_EQ(found.textMarkupType(), TextMarkupType::TextPlain);
    EXPECT_EQ(found.properties(), TextMessageProperties());
    EXPECT_EQ(found.createdUtcMillis(), 10);
    EXPECT_EQ(found.lastModifiedUtcMillis(), 11);
    EXPECT_GE(log.criticalCount(QStringLiteral("Unexpected value:")), 2);
}

// Runs every deletion against the same seven messages and compares the ids that are left. Room 100
// holds 1 to 5, of which 3 and 4 are comments of 1; room 200 holds 6 and 7. Author 10 wrote the
// odd ids and author 11 the even ones.
TEST_F(TextMessageDaoTest, DeletesRemoveExactlyTheirRows)
{
    // The deletion takes the DAO as a parameter, since each case runs on an object that does not
    // exist yet when the table of cases is built.
    struct Case
    {
        const char* name;
        std::function<void(TextMessageDao*)> deletion;
        QList<qint64> remaining;
    };
    const QList<Case> cases = {
        { "by id", [](TextMessageDao* dao) { dao->deleteTextMessageByTextMessageId(3); },
            { 1, 2, 4, 5, 6, 7 } },
        { "by missing id", [](TextMessageDao* dao) { dao->deleteTextMessageByTextMessageId(99); },
            { 1, 2, 3, 4, 5, 6, 7 } },
        { "by user", [](TextMessageDao* dao) { dao->deleteTextMessagesByUserId(10); },
            { 2, 4, 6 } },
        { "by room", [](TextMessageDao* dao) { dao->deleteTextMessagesByRoomId(100); }, { 6, 7 } },
        // 3 is a comment of 1, which lies outside the range.
        { "by room and range",
            [](TextMessageDao* dao) {
                dao->deleteTextMessagesByRoomIdAndTextMessageIdRange(100, EntityIdRange(2, 4));
            },
            { 1, 5, 6, 7 } },
        { "by room and range of one",
            [](TextMessageDao* dao) {
                dao->deleteTextMessagesByRoomIdAndTextMessageIdRange(100, EntityIdRange(5, 5));
            },
            { 1, 2, 3, 4, 6, 7 } },
        { "by room and null range",
            [](TextMessageDao* dao) {
                dao->deleteTextMessagesByRoomIdAndTextMessageIdRange(100, EntityIdRange());
            },
            { 1, 2, 3, 4, 5, 6, 7 } },
        { "by room and inverted range",
            [](TextMessageDao* dao) {
                dao->deleteTextMessagesByRoomIdAndTextMessageIdRange(100, EntityIdRange(4, 2));
            },
            { 1, 2, 3, 4, 5, 6, 7 } },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh database for each case, so that one deletion cannot affect the next; the DAO of
        // the surrounding test stays unused.
        TextMessageDaoTestBase fixture;
        fixture.insert(1, 10, 100);
        fixture.insert(2, 11, 100);
        fixture.insert(3, 10, 100, 1);
        fixture.insert(4, 11, 100, 1);
        fixture.insert(5, 10, 100);
        fixture.insert(6, 11, 200);
        fixture.insert(7, 10, 200);
        testCase.deletion(&fixture.m_dao);
        EXPECT_EQ(fixture.m_dao.selectAllTextMessageIds().list(), testCase.remaining);
    }
}

// "Last" goes by id, not by time. Message 1 was created at 9000 and message 3 at 1, yet 3 is
// author 5's last message in room 100. The top-level query skips comments 3 and 5 and so gives 2.
TEST_F(TextMessageDaoTest, LastMessagesAreTheLargestIds)
{
    insert(1, 5, 100, 0, 9000);
    insert(2, 6, 100);
    insert(3, 5, 100, 2, 1);
    insert(4, 5, 200);
    insert(5, 6, 100, 2);

    // The author's last message is a comment, created before the others.
    EXPECT_EQ(m_dao.lastTextMessageByUserIdAndRoomId(5, 100).textMessageId(), 3);
    EXPECT_EQ(m_dao.lastTextMessageByUserIdAndRoomId(5, 200).textMessageId(), 4);
    EXPECT_TRUE(m_dao.lastTextMessageByUserIdAndRoomId(7, 100).isNull());
    EXPECT_TRUE(m_dao.lastTextMessageByUserIdAndRoomId(6, 200).isNull());

    EXPECT_EQ(m_dao.lastTopLevelTextMessageInRoom(100).textMessageId(), 2);
    EXPECT_EQ(m_dao.lastTopLevelTextMessageInRoom(100), message(2, 6, 100));
    EXPECT_EQ(m_dao.lastTopLevelTextMessageInRoom(200).textMessageId(), 4);
    EXPECT_TRUE(m_dao.lastTopLevelTextMessageInRoom(300).isNull());
}

TEST_F(TextMessageDaoTest, IdSetsAreAscendingPerAuthorAndRoom)
{
    EXPECT_TRUE(m_dao.selectAllTextMessageIds().isEmpty());
    // Inserted out of order, so ascending results cannot come from insertion order. Message 40 is
    // a comment and still counts for its author and room.
    insert(30, 5, 100);
    insert(10, 5, 200);
    insert(20, 6, 100);
    insert(40, 5, 100, 30);
    EXPECT_EQ(m_dao.selectAllTextMessageIds().list(), QList<qint64>({ 10, 20, 30, 40 }));
    EXPECT_EQ(m_dao.selectTextMessageIdsByUserId(5).list(), QList<qint64>({ 10, 30, 40 }));
    EXPECT_TRUE(m_dao.selectTextMessageIdsByUserId(7).isEmpty());
    EXPECT_EQ(
        m_dao.selectTextMessageIdsByUserIdAndRoomId(5, 100).list(), QList<qint64>({ 30, 40 }));
    EXPECT_TRUE(m_dao.selectTextMessageIdsByUserIdAndRoomId(6, 200).isEmpty());
    EXPECT_EQ(m_dao.textMessageCount(), 4);
}

TEST_F(TextMessageDaoTest, EmptyTableCountsZero) { EXPECT_EQ(m_dao.textMessageCount(), 0); }

TEST_F(TextMessageDaoTest, MessagesByIdsGivesOnlyTheExistingOnesAscending)
{
    for (qint64 id : { 5, 1, 3, 7 }) {
        insert(id, 2, 3);
    }
    EXPECT_TRUE(m_dao.selectTextMessagesByTextMessageIds({}).isEmpty());
    // Ids 2 and 100 are not stored and are left out without a null placeholder, and the order of
    // the request does not matter. Position 1 is therefore message 3, not the second id asked for.
    const TextMessageSet found = m_dao.selectTextMessagesByTextMessageIds({ 7, 2, 3, 1, 100 });
    EXPECT_EQ(idsOf(found), QList<qint64>({ 1, 3, 7 }));
    EXPECT_EQ(found.at(1), message(3, 2, 3));
}

TEST_F(TextMessageDaoTest, MessagesByRoomsAndTypeMatchBothWhateverTheParent)
{
    // The author is fixed at 1, leaving the room, type and parent as the things that vary between
    // rows.
    const auto insertTyped = [this](qint64 id, qint64 roomId, TextMessageType type, qint64 parent) {
        TextMessage textMessage = message(id, 1, roomId, parent);
        textMessage.setTextMessageType(type);
        insert(textMessage);
    };
    insertTyped(1, 5, TextMessageType::Issue, 0);
    insertTyped(2, 5, TextMessageType::Regular, 0);
    insertTyped(3, 9, TextMessageType::Issue, 1);
    insertTyped(4, 7, TextMessageType::Issue, 0);
    insertTyped(5, 9, TextMessageType::Meeting, 0);
    insertTyped(6, 9, TextMessageType::Issue, 0);

    // Message 3 is a comment and still matches, while message 4 is an issue in room 7, which was
    // not asked for. The same result is expected whether an issue is top-level or not.
    EXPECT_EQ(idsOf(m_dao.selectTextMessagesByRoomIdsAndTextMessageType(
                  { 5, 9 }, TextMessageType::Issue)),
        QList<qint64>({ 1, 3, 6 }));
    EXPECT_EQ(idsOf(m_dao.selectTextMessagesByRoomIdsAndTextMessageType(
                  { 9, 5 }, TextMessageType::Meeting)),
        QList<qint64>({ 5 }));
    EXPECT_EQ(
        idsOf(m_dao.selectTextMessagesByRoomIdsAndTextMessageType({ 5 }, TextMessageType::Regular)),
        QList<qint64>({ 2 }));
    // An empty list of rooms selects nothing; it does not mean every room.
    EXPECT_TRUE(
        m_dao.selectTextMessagesByRoomIdsAndTextMessageType({}, TextMessageType::Issue).isEmpty());
}

// Paging through one room: top-level messages 10, 20, 30, 40 with comments in between, and
// messages of another room interleaved.
enum class Paging { Latest, Previous, Next };

// One call and the ids it must give. textMessageId is an exclusive bound: Latest and Next look
// above it, Previous below it. parentTextMessageId picks the thread, with 0 for the top level, and
// is not passed on for Latest, which covers all threads of the room.
struct PagingCase
{
    const char* name;
    Paging paging;
    qint64 parentTextMessageId;
    qint64 textMessageId;
    int limit;
    QList<qint64> expected;
};

// Found by GoogleTest through the parameter's namespace, so failures show the case's name instead
// of a dump of its bytes.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

// The fixture's database and helpers come from the first base and the test machinery from the
// second.
class TextMessageDaoPagingTest : public TextMessageDaoTestBase,
                                 public testing::TestWithParam<PagingCase>
{
protected:
    // Top-level messages go in before the comments, so insertion order differs from id order.
    // Message 25 sits in room 200 but has parent 10 from room 100, so a thread query that checks
    // the parent without the room would return it.
    void SetUp() override
    {
        for (qint64 id : { 10, 20, 30, 40 }) {
            insert(id, 1, 100);
        }
        insert(11, 2, 100, 10);
        insert(12, 1, 100, 10);
        insert(21, 2, 100, 20);
        insert(31, 2, 100, 30);
        insert(41, 2, 100, 40);
        insert(15, 1, 200);
        insert(25, 1, 200, 10);
        insert(35, 1, 200);
    }
};

TEST_P(TextMessageDaoPagingTest, GivesTheThreadsMessagesAscending)
{
    const PagingCase& c = GetParam();
    TextMessageSet page;
    switch (c.paging) {
    case Paging::Latest:
        page = m_dao.selectLatestTextMessagesInRoom(100, c.textMessageId, c.limit);
        break;
    case Paging::Previous:
        page = m_dao.selectPreviousTextMessagesInRoom(
            100, c.parentTextMessageId, c.textMessageId, c.limit);
        break;
    case Paging::Next:
        page = m_dao.selectNextTextMessagesInRoom(
            100, c.parentTextMessageId, c.textMessageId, c.limit);
        break;
    }
    // The order is part of the comparison: even the queries that pick the highest ids must give
    // them ascending.
    EXPECT_EQ(idsOf(page), c.expected);
    for (const TextMessage& textMessage : page) {
        EXPECT_EQ(textMessage.roomId(), 100);
    }
}

// A limit keeps the messages nearest to the bound: Previous before 40 with limit 2 gives 20 and
// 30, not 10 and 20, while Next after 20 with limit 1 gives 30. Limit 0 gives nothing and a
// negative one lifts the limit. The bound need not be a stored id, as 13 shows. The names become
// part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TextMessageDaoPagingTest,
    testing::Values(PagingCase { "LatestNewestOne", Paging::Latest, 0, 0, 1, { 41 } },
        PagingCase { "LatestMixesThreads", Paging::Latest, 0, 0, 4, { 30, 31, 40, 41 } },
        PagingCase { "LatestAboveAnId", Paging::Latest, 0, 30, 10, { 31, 40, 41 } },
        PagingCase { "LatestAboveTheNewest", Paging::Latest, 0, 41, 10, {} },
        PagingCase { "LatestLimitZero", Paging::Latest, 0, 0, 0, {} },
        PagingCase {
            "LatestNegativeLimitTakesAll", Paging::Latest, 0, 20, -1, { 21, 30, 31, 40, 41 } },
        PagingCase { "PreviousTopLevel", Paging::Previous, 0, 30, 5, { 10, 20 } },
        PagingCase { "PreviousTopLevelLimited", Paging::Previous, 0, 40, 2, { 20, 30 } },
        PagingCase { "PreviousBeforeTheFirst", Paging::Previous, 0, 10, 5, {} },
        PagingCase { "PreviousComments", Paging::Previous, 10, 13, 5, { 11, 12 } },
        PagingCase { "PreviousCommentsLimited", Paging::Previous, 10, 13, 1, { 12 } },
        PagingCase { "PreviousLimitZero", Paging::Previous, 0, 40, 0, {} },
        PagingCase { "PreviousNegativeLimit", Paging::Previous, 0, 40, -1, { 10, 20, 30 } },
        PagingCase { "NextTopLevel", Paging::Next, 0, 20, 1, { 30 } },
        PagingCase { "NextTopLevelAll", Paging::Next, 0, 0, 10, { 10, 20, 30, 40 } },
        PagingCase { "NextAfterTheLast", Paging::Next, 0, 40, 10, {} },
        PagingCase { "NextComments", Paging::Next, 10, 11, 5, { 12 } },
        PagingCase { "NextCommentsLeaveOutOtherRooms", Paging::Next, 10, 0, 5, { 11, 12 } },
        PagingCase { "NextLimitZero", Paging::Next, 0, 0, 0, {} },
        PagingCase { "NextNegativeLimit", Paging::Next, 20, 0, -1, { 21 } }),
    [](const testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

TEST_F(TextMessageDaoTest, LatestOfAHundredAreTheTopTen)
{
    for (qint64 id = 1; id <= 100; ++id) {
        // Every fourth message is a comment on the one before it, such as 100 on 99, and authors
        // rotate among three. The ten highest ids thus include the comments 92, 96 and 100, and a
        // query limited to one thread or author would reach further down.
        insert(id, 1 + id % 3, 100, id % 4 == 0 ? id - 1 : 0);
    }
    QList<qint64> top;
    for (qint64 id = 91; id <= 100; ++id) {
        top.append(id);
    }
    EXPECT_EQ(idsOf(m_dao.selectLatestTextMessagesInRoom(100, 0, 10)), top);
    // Only five messages lie above 95, so the page is shorter than its limit of 10 and is not
    // filled up from below.
    EXPECT_EQ(idsOf(m_dao.selectLatestTextMessagesInRoom(100, 95, 10)),
        QList<qint64>({ 96, 97, 98, 99, 100 }));
    EXPECT_EQ(m_dao.selectLatestTextMessagesInRoom(100, 0, 1).at(0),
        m_dao.findTextMessageByTextMessageId(100));
}

TEST_F(TextMessageDaoTest, IdToLastModifiedMapsHoldTheRoomsMessages)
{
    insert(1, 1, 100);
    insert(2, 1, 100, 1);
    insert(3, 1, 200);
    insert(4, 1, 100);
    TextMessage edited = message(5, 2, 100, 1);
    edited.setLastModifiedUtcMillis(123456);
    insert(edited);

    const EntityIdToLastModifiedMap whole = m_dao.textMessageIdToLastModifiedMap(100);
    // The helper's messages carry a last-modified time of 1000 times the id plus 1, as the
    // expected values show; message 5 has its own. Comments 2 and 5 are included, and message 3
    // belongs to another room.
    EXPECT_EQ(whole,
        EntityIdToLastModifiedMap(
            QMap<qint64, qint64>({ { 1, 1001 }, { 2, 2001 }, { 4, 4001 }, { 5, 123456 } })));
    // Both ends of a range are inclusive. Id 3 lies inside but is in room 200, so it is missing
    // from the map.
    EXPECT_EQ(m_dao.textMessageIdToLastModifiedMap(100, EntityIdRange(2, 4)),
        EntityIdToLastModifiedMap(QMap<qint64, qint64>({ { 2, 2001 }, { 4, 4001 } })));
    EXPECT_EQ(m_dao.textMessageIdToLastModifiedMap(100, EntityIdRange(5, 5)),
        EntityIdToLastModifiedMap(QMap<qint64, qint64>({ { 5, 123456 } })));
    EXPECT_TRUE(m_dao.textMessageIdToLastModifiedMap(100, EntityIdRange()).isEmpty());
    EXPECT_TRUE(m_dao.textMessageIdToLastModifiedMap(100, EntityIdRange(4, 2)).isEmpty());
    EXPECT_TRUE(m_dao.textMessageIdToLastModifiedMap(300).isEmpty());

    // The lowest entries of a range, as the range cut to the limit (a negative limit cuts
    // nothing); the default of the interface and the statement agree.
    const struct
    {
        EntityIdRange range;
        qint64 limit;
    } firsts[]
        = { { EntityIdRange(1, 5), 2 }, { EntityIdRange(2, 5), 0 }, { EntityIdRange(2, 5), 10 },
              { EntityIdRange(1, 5), -1 }, { EntityIdRange(3, 3), 1 }, { EntityIdRange(4, 2), 5 } };
    for (const auto& first : firsts) {
        SCOPED_TRACE(first.limit);
        EntityIdToLastModifiedMap expected = m_dao.textMessageIdToLastModifiedMap(100, first.range);
        // Works out the expected map by dropping the largest id until the limit is met: range 1 to
        // 5 starts with 1, 2, 4 and 5, and limit 2 leaves 1 and 2. Limit 0 empties the map, and a
        // negative limit skips the loop.
        while (first.limit >= 0 && expected.size() > first.limit)
            expected.erase(std::prev(expected.end()));
        EXPECT_EQ(
            m_dao.textMessageIdToLastModifiedMapFirst(100, first.range, first.limit), expected);
        // The qualified name bypasses virtual dispatch, so this runs the interface's own
        // implementation on the same object and data, while the call above runs the override.
        EXPECT_EQ(m_dao.TextMessageDao::textMessageIdToLastModifiedMapFirst(
                      100, first.range, first.limit),
            expected);
    }
}

// Entries are taken in ascending id order and cut into pages of perPage; each page is hashed, and
// the page digests joined together are hashed again. A room without messages has no pages, so its
// checksum is the digest of no bytes.
TEST_F(TextMessageDaoTest, SummaryChecksumIsTheDigestOfThePageDigests)
{
    EXPECT_EQ(m_dao.textMessageSummaryChecksum(100, 10), sha1(QByteArray()));

    insert(1, 1, 100);
    insert(2, 1, 100, 1);
    insert(3, 1, 200);
    insert(4, 1, 100);
    const QByteArray e1 = entryBytes(1, 1001);
    const QByteArray e2 = entryBytes(2, 2001);
    const QByteArray e4 = entryBytes(4, 4001);
    // With entries 1, 2 and 4, a page size of 2 gives the pages (1, 2) and (4). A size of 3 fills
    // one page exactly and must not add the digest of an empty page. Sizes of 0 and below are
    // treated as 1.
    const QList<std::pair<int, QByteArray>> cases = {
        { 2, sha1(sha1(e1 + e2) + sha1(e4)) },
        { 3, sha1(sha1(e1 + e2 + e4)) },
        { 10, sha1(sha1(e1 + e2 + e4)) },
        { 1, sha1(sha1(e1) + sha1(e2) + sha1(e4)) },
        { 0, sha1(sha1(e1) + sha1(e2) + sha1(e4)) },
        { -5, sha1(sha1(e1) + sha1(e2) + sha1(e4)) },
    };
    for (const auto& [perPage, expected] : cases) {
        SCOPED_TRACE(perPage);
        const QByteArray checksum = m_dao.textMessageSummaryChecksum(100, perPage);
        EXPECT_EQ(checksum.size(), 20);
        // Compared as hex so that a failure prints readable digests.
        EXPECT_EQ(checksum.toHex(), expected.toHex());
    }
}

// Only ids and last-modified times enter the checksum, so an edit that leaves the time alone goes
// unnoticed by it. Deleting message 4 brings back the earlier value, which shows that the checksum
// depends on the rows present and not on their history.
TEST_F(TextMessageDaoTest, SummaryChecksumFollowsLastModifiedTimesOnly)
{
    insert(1, 1, 100);
    insert(2, 1, 100);
    insert(3, 1, 100, 1);
    const QByteArray before = m_dao.textMessageSummaryChecksum(100, 2);

    TextMessage textOnly = message(2, 1, 100);
    textOnly.setText(QStringLiteral("edited without a new time"));
    m_dao.updateTextMessage(textOnly);
    EXPECT_EQ(m_dao.textMessageSummaryChecksum(100, 2), before);

    textOnly.setLastModifiedUtcMillis(99999);
    m_dao.updateTextMessage(textOnly);
    const QByteArray afterEdit = m_dao.textMessageSummaryChecksum(100, 2);
    EXPECT_NE(afterEdit, before);

    insert(4, 1, 100, 1);
    EXPECT_NE(m_dao.textMessageSummaryChecksum(100, 2), afterEdit);
    m_dao.deleteTextMessageByTextMessageId(4);
    EXPECT_EQ(m_dao.textMessageSummaryChecksum(100, 2), afterEdit);

    // Another room's messages play no part.
    insert(5, 1, 200);
    EXPECT_EQ(m_dao.textMessageSummaryChecksum(100, 2), afterEdit);
}

// from is inclusive and to exclusive. isNull is checked apart from the ids because a range can be
// empty without being null, as with 9 to 6.
struct TimeSpanCase
{
    const char* name;
    qint64 from;
    qint64 to;
    bool isNull;
    qint64 minId;
    qint64 maxId;
};

void PrintTo(const TimeSpanCase& c, std::ostream* os) { *os << c.name; }

// Top-level messages 1 (created 100), 4 (200), 6 (300) and 9 (400); comments 2 (150, under 1),
// 5 (250, under 4) and 7 (260, under 6); message 3 (220) is top-level in another room.
class TextMessageDaoTimeSpanTest : public TextMessageDaoTestBase,
                                   public testing::TestWithParam<TimeSpanCase>
{
protected:
    void SetUp() override
    {
        insert(1, 1, 100, 0, 100);
        insert(2, 1, 100, 1, 150);
        insert(3, 1, 200, 0, 220);
        insert(4, 1, 100, 0, 200);
        insert(5, 1, 100, 4, 250);
        insert(6, 1, 100, 0, 300);
        insert(7, 1, 100, 6, 260);
        insert(9, 1, 100, 0, 400);
    }
};

TEST_P(TextMessageDaoTimeSpanTest, GivesTheTopLevelIdRange)
{
    const TimeSpanCase& c = GetParam();
    const EntityIdRange range
        = m_dao.topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(100, TimeRange(c.from, c.to));
    EXPECT_EQ(range.isNull(), c.isNull);
    EXPECT_EQ(range.minEntityId(), c.minId);
    EXPECT_EQ(range.maxEntityId(), c.maxId);
}

// The lower id comes from the top-level messages created at or after the start, the upper from
// those created before the end, each found on its own. For 310 to 390 these are 9 (created 400)
// and 6 (created 300), an inverted range that holds nothing. If either side finds no message, the
// result is null with both ids 0. Counting comments would turn 240 to 270 into 5 to 7, and
// counting the other room would turn 210 to 230 into 3 to 3.
INSTANTIATE_TEST_SUITE_P(Cases, TextMessageDaoTimeSpanTest,
    testing::Values(TimeSpanCase { "Everything", 0, 1000, false, 1, 9 },
        TimeSpanCase { "StartIsInclusive", 200, 1000, false, 4, 9 },
        TimeSpanCase { "EndIsExclusive", 0, 400, false, 1, 6 },
        TimeSpanCase { "OneMessage", 200, 201, false, 4, 4 },
        TimeSpanCase { "CommentsDoNotCount", 240, 270, false, 6, 4 },
        TimeSpanCase { "NothingInsideGivesAnEmptyRange", 310, 390, false, 9, 6 },
        TimeSpanCase { "NothingAtOrAfterTheStart", 401, 1000, true, 0, 0 },
        TimeSpanCase { "NothingBeforeTheEnd", 0, 100, true, 0, 0 },
        TimeSpanCase { "OtherRoomIgnored", 210, 230, false, 6, 4 }),
    [](const testing::TestParamInfo<TimeSpanCase>& info) { return std::string(info.param.name); });

TEST_F(TextMessageDaoTest, TimeSpanOfAnEmptyRoomIsNull)
{
    EXPECT_TRUE(m_dao.topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(100, TimeRange(0, 1000))
                    .isNull());
    // A null time span is read as its bounds, 0 and 0.
    insert(1, 1, 100, 0, 0);
    // Message 1 was created at 0, which meets the inclusive start but not the exclusive end, so no
    // upper id is found and the range is null. Reading a null span as unlimited would return
    // message 1 instead.
    EXPECT_TRUE(
        m_dao.topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(100, TimeRange()).isNull());
}

} // namespace storage_test
