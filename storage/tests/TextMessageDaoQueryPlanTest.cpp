// Every operation's statements, as the library runs them: their exact texts, and how the library
// plans them. The table grows with history, so a per-room or per-id statement that scans it, or
// a page that sorts its rows, is a fault even when its answer is right.
#include "storage/tests/TextMessageDaoTest.h"

#include "foundation/prime/src/TimeRange.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "test_support/src/Printers.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>

#include <sqlite3.h>

namespace storage_test {
namespace {

/// Records the text of every statement that the connection starts to run.
class StatementRecorder
{
public:
    // Recording starts here and ends with the object's scope, so rows inserted before it leave no
    // trace in the texts.
    explicit StatementRecorder(sqlite3* connection)
        : m_connection(connection)
    {
        // SQLite keeps this object's address as the callback context, so the recorder must stay
        // where it was built for as long as it records. A connection has one trace callback, so a
        // second recorder on the same connection would replace the first.
        sqlite3_trace_v2(m_connection, SQLITE_TRACE_STMT, &StatementRecorder::onTrace, this);
    }
    // An empty mask and a null callback turn tracing off. Without this SQLite would go on calling
    // onTrace with a pointer to a destroyed object.
    ~StatementRecorder() { sqlite3_trace_v2(m_connection, 0, nullptr, nullptr); }

    /// The transaction's own statements left out.
    QStringList texts() const
    {
        QStringList result;
        for (const QString& text : m_texts) {
            // Matches these two texts exactly. Another transaction statement, such as a rollback,
            // would stay in the result and fail the comparison.
            if (text != QLatin1String("BEGIN TRANSACTION") && text != QLatin1String("COMMIT")) {
                result.append(text);
            }
        }
        return result;
    }
    void clear() { m_texts.clear(); }

private:
    // Has the signature that SQLite asks of a trace callback, which is why it is static and gets
    // the recorder through the context pointer.
    static int onTrace(unsigned, void* context, void*, void* text)
    {
        // For this event SQLite passes the statement's unexpanded SQL as UTF-8, so bound values
        // still show as question marks. The text is copied because the pointer belongs to SQLite.
        static_cast<StatementRecorder*>(context)->m_texts.append(
            QString::fromUtf8(static_cast<const char*>(text)));
        return 0;
    }

    // Not owned: the connection belongs to the test's database and must outlive the recorder.
    sqlite3* m_connection;
    QStringList m_texts;
};

// Tells the test how far to go. NotPlanned stops after the texts are compared; it also serves
// cases with an empty id list, and a case whose statements use different indexes. The other two
// values demand an index search and differ in whether a sort step must be present or absent.
enum class Plan {
    NotPlanned, // an insert, or a statement that must read the whole table
    Indexed, // finds its rows through the named index, in the order it needs
    IndexedAndSorted, // finds its rows through the named index, then sorts only them
};

// One operation with the statements it must run and the plan that these must get.
struct QueryCase
{
    // Also the name of the generated test, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    // Run once against the rows of SetUp. Its arguments decide how many statements appear, for
    // example one update per existing message.
    std::function<void(TextMessageDao*)> call;
    // The complete list in the order of running. An extra, missing or reordered statement fails
    // the case, and so does a change of spacing within a text.
    QStringList expectedTexts;
    Plan plan;
    // A regular expression searched for within a line of the plan. One pattern has to fit each
    // planned statement of the case, and it stays empty for NotPlanned.
    QString index;
};

// Shows the case by name in GoogleTest's messages, since the std::function member has no readable
// form.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// SQLite's plan wording for a lookup by rowid. TEXT_MESSAGE_ID is the integer primary key and so
// is the rowid itself, which means no separate index is named.
const QString kById = QStringLiteral("INTEGER PRIMARY KEY");
// Patterns: either index that leads by room and hands the rows over in id order, and the one
// that also holds the times, which the id-to-last-modified reads must take so that they never
// read the table.
const QString kByRoom
    = QStringLiteral("IDX_TEXT_MESSAGE_ROOM_ID(_TEXT_MESSAGE_ID_LAST_MODIFIED_UTC_MILLIS)? ");
const QString kByRoomWithTimes = QStringLiteral(
    "COVERING INDEX IDX_TEXT_MESSAGE_ROOM_ID_TEXT_MESSAGE_ID_LAST_MODIFIED_UTC_MILLIS ");
// The space at the end closes the index name. Without it a pattern would also accept a longer name
// that begins the same way, as IDX_TEXT_MESSAGE_ROOM_ID does for IDX_TEXT_MESSAGE_ROOM_ID_USER_ID.
const QString kByUser = QStringLiteral("IDX_TEXT_MESSAGE_USER_ID ");
// SQLite ends each index entry with the rowid, here TEXT_MESSAGE_ID. Rows with the same parent and
// room therefore come out in id order, and a page of a thread needs no sort.
const QString kByThread = QStringLiteral("IDX_TEXT_MESSAGE_PARENT_TEXT_MESSAGE_ID_ROOM_ID ");
const QString kByRoomAndUser = QStringLiteral("IDX_TEXT_MESSAGE_ROOM_ID_USER_ID ");
const QString kIssuesByRoom = QStringLiteral("IDX_TEXT_MESSAGE_ISSUE_ROOM_ID ");
const QString kMeetingsByRoom = QStringLiteral("IDX_TEXT_MESSAGE_MEETING_ROOM_ID ");

// The %1 is filled with the ids, ascending and separated by commas. They are part of the
// statement's text and not bound, so they show up in what the recorder sees.
const char* kSelectProperties = "SELECT TEXT_MESSAGE_ID, PROPERTIES FROM TEXT_MESSAGE WHERE "
                                "TEXT_MESSAGE_ID IN (%1) ORDER BY TEXT_MESSAGE_ID ASC";
// Both values are bound, so the text is the same for each message and repeated() can build the
// expected list.
const char* kUpdateProperties = "UPDATE TEXT_MESSAGE SET PROPERTIES = ? WHERE TEXT_MESSAGE_ID = ?";

// The expected texts of a statement that runs count times in a row; a count of 0 gives an empty
// list.
QStringList repeated(const QString& text, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        texts.append(text);
    }
    return texts;
}

// Built on TextMessageDaoTestBase because TextMessageDaoTest already is a GoogleTest fixture, and
// TestWithParam brings in testing::Test itself. Deriving from both would inherit that class twice.
class TextMessageDaoQueryPlanTest : public TextMessageDaoTestBase,
                                    public testing::TestWithParam<QueryCase>
{
protected:
    void SetUp() override
    {
        // The unread summary picks its rooms through a subquery on the membership table, so its
        // statement cannot be prepared unless that table exists.
        createMembershipTable();
        addMembership(5, 100);
        for (qint64 id = 1; id <= 30; ++id) {
            // Even ids are written by user 5 and odd ones by user 6. Ids 1 to 20 go to room 100
            // and 21 to 30 to room 200. Each third message is a comment on the one before it:
            // message 3 is by user 6, in room 100, under message 2. Several cases below rely on
            // these numbers.
            insert(id, 5 + id % 2, id <= 20 ? 100 : 200, id % 3 == 0 ? id - 1 : 0);
        }
    }

    // Returns the detail text of each plan step. EXPLAIN QUERY PLAN does not carry out the
    // statement, so a delete or an update can be explained without changing rows, and its
    // parameters can stay unbound.
    QStringList planOf(const QString& sql)
    {
        QStringList details;
        SQLiteStatementWrapper wrapper(
            QStringLiteral("EXPLAIN QUERY PLAN ") + sql, m_db.database());
        while (wrapper.nextRow()) {
            // A plan row has four columns, and the text is the last. These three reads move past
            // the integers before it.
            wrapper.nextInt32();
            wrapper.nextInt32();
            wrapper.nextInt32();
            details.append(wrapper.nextString());
        }
        return details;
    }
};

} // namespace

// Works in two stages: it records what the operation runs and compares the texts, then has SQLite
// explain those recorded texts one by one. What gets planned is thus what really ran, not a copy
// kept in the test.
TEST_P(TextMessageDaoQueryPlanTest, RunsItsTextsThroughAnIndex)
{
    const QueryCase& c = GetParam();
    QStringList texts;
    {
        // The inner scope ends the recording before planOf runs its own statements on the same
        // connection. The texts are copied out first, as they go away with the recorder.
        StatementRecorder recorder(m_db.database()->connection());
        c.call(&m_dao);
        texts = recorder.texts();
    }
    EXPECT_EQ(texts, c.expectedTexts);
    if (c.plan == Plan::NotPlanned) {
        return;
    }
    for (const QString& text : texts) {
        if (text.startsWith(QLatin1String("INSERT"))) {
            continue;
        }
        // Names the statement in a failure, which matters for cases that run several.
        SCOPED_TRACE(text.toStdString());
        const QStringList details = planOf(text);
        const QString joined = details.join(QLatin1Char('\n'));
        // Starts afresh for each statement, so one statement's index cannot vouch for another's.
        bool usesIndex = false;
        for (const QString& detail : details) {
            // No space after the table name here, because the line for a plain table scan ends
            // with it. The prefix also catches a walk through a whole index, which SQLite reports
            // as a SCAN too.
            EXPECT_FALSE(detail.startsWith(QLatin1String("SCAN TEXT_MESSAGE")))
                << joined.toStdString();
            // SEARCH means that SQLite goes straight to a part of the table or index. One such
            // step with the expected index is enough, since a statement with a subquery has
            // several plan lines.
            if (detail.startsWith(QLatin1String("SEARCH TEXT_MESSAGE "))
                && detail.contains(QRegularExpression(c.index))) {
                usesIndex = true;
            }
        }
        EXPECT_TRUE(usesIndex) << joined.toStdString();
        // Checked in both directions. SQLite reports a sort as a temporary B-tree: an Indexed case
        // must not have one, and an IndexedAndSorted case must, so a sort that becomes needless
        // also calls for an update of the table.
        EXPECT_EQ(joined.contains(QLatin1String("TEMP B-TREE")), c.plan == Plan::IndexedAndSorted)
            << joined.toStdString();
    }
}

// Ids in an IN list appear as numbers in ascending order, whatever order the call gives them in,
// while other arguments show as question marks. An empty list becomes IN (), which SQLite accepts
// and which matches no row.
INSTANTIATE_TEST_SUITE_P(Operations, TextMessageDaoQueryPlanTest,
    testing::Values(QueryCase { "insertTextMessage",
                        [](TextMessageDao* dao) {
                            // Id 99 lies outside the 1 to 30 that SetUp uses, so the insert meets
                            // no existing key.
                            dao->insertTextMessage(TextMessageDaoTestBase::message(99, 1, 100));
                        },
                        { "INSERT INTO TEXT_MESSAGE (TEXT_MESSAGE_ID, USER_ID, ROOM_ID, "
                          "PARENT_TEXT_MESSAGE_ID, "
                          "TEXT_MESSAGE_TYPE, TEXT_MARKUP_TYPE, TEXT_MESSAGE_TEXT, PROPERTIES, "
                          "CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?)" },
                        Plan::NotPlanned, {} },
        QueryCase { "updateTextMessage",
            [](TextMessageDao* dao) {
                dao->updateTextMessage(TextMessageDaoTestBase::message(3, 1, 100));
            },
            { "UPDATE TEXT_MESSAGE SET USER_ID = ?, ROOM_ID = ?, PARENT_TEXT_MESSAGE_ID = ?, "
              "TEXT_MESSAGE_TYPE = ?, TEXT_MARKUP_TYPE = ?, TEXT_MESSAGE_TEXT = ?, PROPERTIES = ?, "
              "CREATED_UTC_MILLIS = ?, LAST_MODIFIED_UTC_MILLIS = ? WHERE TEXT_MESSAGE_ID = ?" },
            Plan::Indexed, kById },
        QueryCase { "deleteTextMessageByTextMessageId",
            [](TextMessageDao* dao) { dao->deleteTextMessageByTextMessageId(3); },
            { "DELETE FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?" }, Plan::Indexed, kById },
        QueryCase { "deleteTextMessagesByUserId",
            [](TextMessageDao* dao) { dao->deleteTextMessagesByUserId(5); },
            { "DELETE FROM TEXT_MESSAGE WHERE USER_ID = ?" }, Plan::Indexed, kByUser },
        QueryCase { "deleteTextMessagesByRoomId",
            [](TextMessageDao* dao) { dao->deleteTextMessagesByRoomId(100); },
            { "DELETE FROM TEXT_MESSAGE WHERE ROOM_ID = ?" }, Plan::Indexed, kByRoom },
        QueryCase { "deleteTextMessagesByRoomIdAndTextMessageIdRange",
            [](TextMessageDao* dao) {
                // The range includes both ends, as the two comparisons show: messages 2, 3, 4 and
                // 5 go.
                dao->deleteTextMessagesByRoomIdAndTextMessageIdRange(100, EntityIdRange(2, 5));
            },
            { "DELETE FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND TEXT_MESSAGE_ID >= ? AND "
              "TEXT_MESSAGE_ID <= ?" },
            Plan::Indexed, kByRoom },
        QueryCase { "findTextMessageByTextMessageId",
            [](TextMessageDao* dao) { dao->findTextMessageByTextMessageId(3); },
            { "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?" }, Plan::Indexed, kById },
        QueryCase { "lastTextMessageByUserIdAndRoomId",
            [](TextMessageDao* dao) { dao->lastTextMessageByUserIdAndRoomId(5, 100); },
            { "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = (SELECT MAX(TEXT_MESSAGE_ID) "
              "FROM TEXT_MESSAGE WHERE USER_ID = ? AND ROOM_ID = ?)" },
            Plan::Indexed, kByRoomAndUser },
        QueryCase { "lastTopLevelTextMessageInRoom",
            [](TextMessageDao* dao) { dao->lastTopLevelTextMessageInRoom(100); },
            { "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND PARENT_TEXT_MESSAGE_ID < 1 ORDER "
              "BY TEXT_MESSAGE_ID DESC LIMIT 1" },
            Plan::Indexed, kByRoom },
        QueryCase { "selectTextMessagesByRoomIdsAndTextMessageType",
            [](TextMessageDao* dao) {
                // The rooms are passed as 9, 5 and must appear as 5,9. Rows found room by room are
                // not in id order across rooms, which is why a sort is expected.
                dao->selectTextMessagesByRoomIdsAndTextMessageType(
                    { 9, 5 }, TextMessageType::Meeting);
            },
            { "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID IN (5,9) AND TEXT_MESSAGE_TYPE = 512 "
              "ORDER BY TEXT_MESSAGE_ID ASC" },
            Plan::IndexedAndSorted, kMeetingsByRoom },
        QueryCase { "selectTextMessagesByRoomIdsAndTextMessageTypeOfNoRoom",
            [](TextMessageDao* dao) {
                // The statement runs even without a room, so there is a text to compare but no
                // index worth naming.
                dao->selectTextMessagesByRoomIdsAndTextMessageType({}, TextMessageType::Issue);
            },
            { "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID IN () AND TEXT_MESSAGE_TYPE = 256 ORDER BY "
              "TEXT_MESSAGE_ID ASC" },
            Plan::NotPlanned, {} },
        QueryCase { "issueChartOfAllRooms",
            [](TextMessageDao* dao) { dao->issueChart(IssueFilter()); },
            { "SELECT TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE "
              "TEXT_MESSAGE_TYPE = 256 ORDER BY TEXT_MESSAGE_ID ASC" },
            Plan::IndexedAndSorted, kIssuesByRoom },
        QueryCase { "issueChartOfRooms",
            [](TextMessageDao* dao) {
                // The author 1, the assignee 2 and the unassigned flag leave no mark on the SQL:
                // only the rooms and the issue type narrow the read. The other conditions have to
                // be applied to the rows after they are read.
                dao->issueChart(IssueFilter({ 1 }, { 8, 3 }, { 2 }, {}, {}, {}, true));
            },
            { "SELECT TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE "
              "TEXT_MESSAGE_TYPE = 256 AND ROOM_ID IN (3,8)  ORDER BY TEXT_MESSAGE_ID ASC" },
            Plan::IndexedAndSorted, kIssuesByRoom },
        // The whole table by nature: the smallest index serves.
        QueryCase { "selectAllTextMessageIds",
            [](TextMessageDao* dao) { dao->selectAllTextMessageIds(); },
            { "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE ORDER BY TEXT_MESSAGE_ID ASC" },
            Plan::NotPlanned, {} },
        QueryCase { "selectTextMessageIdsByUserId",
            [](TextMessageDao* dao) { dao->selectTextMessageIdsByUserId(5); },
            { "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE USER_ID = ? ORDER BY TEXT_MESSAGE_ID "
              "ASC" },
            Plan::Indexed, kByUser },
        QueryCase { "selectTextMessageIdsByUserIdAndRoomId",
            [](TextMessageDao* dao) { dao->selectTextMessageIdsByUserIdAndRoomId(5, 100); },
            { "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE USER_ID = ? AND ROOM_ID = ? ORDER BY "
              "TEXT_MESSAGE_ID ASC" },
            Plan::Indexed, kByRoomAndUser },
        QueryCase { "selectTextMessagesByTextMessageIds",
            [](TextMessageDao* dao) {
                // Id 1000 does not exist but stays in the list, so the operation does not check
                // the ids beforehand.
                dao->selectTextMessagesByTextMessageIds({ 30, 2, 1000, 7 });
            },
            { "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN (2,7,30,1000) ORDER BY "
              "TEXT_MESSAGE_ID ASC" },
            Plan::Indexed, kById },
        QueryCase { "selectTextMessagesByNoTextMessageIds",
            [](TextMessageDao* dao) { dao->selectTextMessagesByTextMessageIds({}); },
            { "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN () ORDER BY TEXT_MESSAGE_ID "
              "ASC" },
            Plan::NotPlanned, {} },
        QueryCase { "textMessageIdToLastModifiedMapOfARange",
            [](TextMessageDao* dao) {
                // Both ends of the range are bound and inclusive, so 3 and 9 themselves qualify.
                dao->textMessageIdToLastModifiedMap(100, EntityIdRange(3, 9));
            },
            { "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = "
              "? "
              "AND ? <= TEXT_MESSAGE_ID AND TEXT_MESSAGE_ID <= ? ORDER BY TEXT_MESSAGE_ID ASC" },
            Plan::Indexed, kByRoomWithTimes },
        QueryCase { "textMessageIdToLastModifiedMapOfARoom",
            [](TextMessageDao* dao) { dao->textMessageIdToLastModifiedMap(100); },
            { "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = "
              "? "
              "ORDER BY TEXT_MESSAGE_ID DESC" },
            Plan::Indexed, kByRoomWithTimes },
        QueryCase { "textMessageIdToLastModifiedMapAfter",
            [](TextMessageDao* dao) { dao->textMessageIdToLastModifiedMapAfter(100, 3, 2048); },
            { "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = "
              "? AND TEXT_MESSAGE_ID > ? ORDER BY TEXT_MESSAGE_ID ASC LIMIT ?" },
            Plan::Indexed, kByRoomWithTimes },
        QueryCase { "textMessageIdToLastModifiedMapFirst",
            [](TextMessageDao* dao) {
                // The same range read as above with a limit added; the ascending order makes the
                // limit keep the lowest ids.
                dao->textMessageIdToLastModifiedMapFirst(100, EntityIdRange(3, 9), 2);
            },
            { "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = "
              "? AND ? <= TEXT_MESSAGE_ID AND TEXT_MESSAGE_ID <= ? ORDER BY TEXT_MESSAGE_ID ASC "
              "LIMIT ?" },
            Plan::Indexed, kByRoomWithTimes },
        QueryCase { "textMessageSummaryChecksum",
            [](TextMessageDao* dao) { dao->textMessageSummaryChecksum(100, 10); },
            { "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = "
              "? "
              "ORDER BY TEXT_MESSAGE_ID DESC" },
            Plan::Indexed, kByRoomWithTimes },
        QueryCase { "selectLatestTextMessagesInRoom",
            [](TextMessageDao* dao) { dao->selectLatestTextMessagesInRoom(100, 0, 5); },
            { "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND TEXT_MESSAGE_ID > ? ORDER BY "
              "TEXT_MESSAGE_ID DESC LIMIT ?" },
            Plan::Indexed, kByRoom },
        QueryCase { "selectPreviousTextMessagesInRoom",
            [](TextMessageDao* dao) { dao->selectPreviousTextMessagesInRoom(100, 2, 9, 5); },
            { "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID < ? AND ROOM_ID = ? AND "
              "PARENT_TEXT_MESSAGE_ID = ? ORDER BY TEXT_MESSAGE_ID DESC LIMIT ?" },
            Plan::Indexed, kByThread },
        QueryCase { "selectNextTextMessagesInRoom",
            [](TextMessageDao* dao) { dao->selectNextTextMessagesInRoom(100, 0, 9, 5); },
            { "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID > ? AND ROOM_ID = ? AND "
              "PARENT_TEXT_MESSAGE_ID = ? ORDER BY TEXT_MESSAGE_ID ASC LIMIT ?" },
            Plan::Indexed, kByThread },
        // Every message of the user's rooms, sorted once: no index can say who has read what.
        QueryCase { "unreadTextMessagesSummaryByUserId",
            [](TextMessageDao* dao) { dao->unreadTextMessagesSummaryByUserId(5); },
            { "SELECT TEXT_MESSAGE_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE ROOM_ID IN "
              "(SELECT ROOM_ID FROM USER_TO_ROOM_RELATION WHERE USER_ID = ?) ORDER BY "
              "TEXT_MESSAGE_ID ASC" },
            Plan::IndexedAndSorted, QStringLiteral("IDX_TEXT_MESSAGE_ROOM_ID") },
        // One read for all the ids, then one write per existing message.
        QueryCase { "setTextMessageReadTimestampsByTextMessageIds",
            [](TextMessageDao* dao) {
                // Messages 1, 2 and 3 exist and 500 does not. The read names all four ids and
                // three updates follow, so four statements are expected.
                dao->setTextMessageReadTimestampsByTextMessageIds({ 1, 2, 3, 500 }, 5, 77);
            },
            QStringList { QString::fromLatin1(kSelectProperties).arg(QStringLiteral("1,2,3,500")) }
                + repeated(QString::fromLatin1(kUpdateProperties), 3),
            Plan::Indexed, kById },
        QueryCase { "setTextMessageReadTimestampsByNoTextMessageIds",
            [](TextMessageDao* dao) {
                // Unlike the reads with an empty list, this returns before it runs a statement, so
                // the expected list is empty.
                dao->setTextMessageReadTimestampsByTextMessageIds({}, 5, 77);
            },
            {}, Plan::NotPlanned, {} },
        QueryCase { "setReadTimestampsForUnreadTextMessagesInRoom",
            [](TextMessageDao* dao) {
                // Room 200 holds messages 21 to 30, none of them read by user 6. One read by room
                // finds them, a second reads their properties by id, and ten updates follow:
                // twelve statements. The first uses a room index and the others the primary key,
                // which a single pattern cannot describe, so the plan is left to the next case.
                dao->setReadTimestampsForUnreadTextMessagesInRoom(200, 6, 88);
            },
            QStringList { QStringLiteral("SELECT TEXT_MESSAGE_ID, PROPERTIES FROM "
                                         "TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY "
                                         "TEXT_MESSAGE_ID ASC"),
                QString::fromLatin1(kSelectProperties)
                    .arg(QStringLiteral("21,22,23,24,25,26,27,28,29,30")) }
                + repeated(QString::fromLatin1(kUpdateProperties), 10),
            Plan::NotPlanned, {} },
        QueryCase { "setReadTimestampsForUnreadTextMessagesInRoomPlan",
            [](TextMessageDao* dao) {
                // Room 300 has no messages, so the operation stops after its read by room, and
                // that statement's plan can be checked alone.
                dao->setReadTimestampsForUnreadTextMessagesInRoom(300, 6, 88);
            },
            { "SELECT TEXT_MESSAGE_ID, PROPERTIES FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY "
              "TEXT_MESSAGE_ID ASC" },
            Plan::Indexed, kByRoom },
        QueryCase { "selectUserIdsWhoCreatedTextMessagesInRoom",
            [](TextMessageDao* dao) { dao->selectUserIdsWhoCreatedTextMessagesInRoom(100); },
            // One seek from each author to the next, never a walk over the room's messages.
            { "SELECT USER_ID FROM (WITH RECURSIVE AUTHOR(USER_ID) AS (SELECT MIN(USER_ID) FROM "
              "TEXT_MESSAGE WHERE ROOM_ID = ?1 UNION ALL SELECT (SELECT MIN(USER_ID) FROM "
              "TEXT_MESSAGE WHERE ROOM_ID = ?1 AND USER_ID > AUTHOR.USER_ID) FROM AUTHOR WHERE "
              "AUTHOR.USER_ID IS NOT NULL) SELECT USER_ID FROM AUTHOR WHERE USER_ID IS NOT NULL)" },
            Plan::Indexed, kByRoomAndUser },
        QueryCase { "selectTextMessagesInRoomFromTextMessageId",
            [](TextMessageDao* dao) { dao->selectTextMessagesInRoomFromTextMessageId(100, 9, 5); },
            { "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND TEXT_MESSAGE_ID >= ? ORDER BY "
              "TEXT_MESSAGE_ID ASC LIMIT ?" },
            Plan::Indexed, kByRoom },
        QueryCase { "selectTextMessageIdsByRoomIdAndParentTextMessageId",
            [](TextMessageDao* dao) {
                // Message 3 is the one comment under message 2.
                dao->selectTextMessageIdsByRoomIdAndParentTextMessageId(100, 2);
            },
            { "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE PARENT_TEXT_MESSAGE_ID = ? AND "
              "ROOM_ID = ? ORDER BY TEXT_MESSAGE_ID ASC" },
            Plan::Indexed, kByThread },
        QueryCase { "commentCountsByRoomIdAndParentTextMessageIds",
            [](TextMessageDao* dao) {
                // The parents 2, 5 and 8 have one comment each: 3, 6 and 9. The index leads by
                // parent, so equal parents lie together and the grouping needs no temporary
                // B-tree.
                dao->commentCountsByRoomIdAndParentTextMessageIds(
                    100, FlatSet<qint64>({ 2, 5, 8 }));
            },
            { "SELECT PARENT_TEXT_MESSAGE_ID, COUNT(*) FROM TEXT_MESSAGE WHERE "
              "PARENT_TEXT_MESSAGE_ID IN (2,5,8) AND ROOM_ID = ? GROUP BY PARENT_TEXT_MESSAGE_ID" },
            Plan::Indexed, kByThread },
        QueryCase { "discussionChartByRoomId",
            [](TextMessageDao* dao) { dao->discussionChartByRoomId(100); },
            { "SELECT TEXT_MESSAGE_ID, PARENT_TEXT_MESSAGE_ID, CREATED_UTC_MILLIS FROM "
              "TEXT_MESSAGE "
              "WHERE ROOM_ID = ? ORDER BY TEXT_MESSAGE_ID ASC" },
            Plan::Indexed, kByRoom },
        // The whole table by nature: the smallest index serves.
        QueryCase { "textMessageCount", [](TextMessageDao* dao) { dao->textMessageCount(); },
            { "SELECT COUNT (*) FROM TEXT_MESSAGE" }, Plan::NotPlanned, {} },
        QueryCase { "topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange",
            [](TextMessageDao* dao) {
                // Two reads find the two ends of the id range. The first goes up from the lowest
                // id for a message created at or after the start, the second down from the highest
                // id for one created before the end, so the end time itself is excluded.
                dao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
                    100, TimeRange(0, 99999));
            },
            { "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND "
              "PARENT_TEXT_MESSAGE_ID = 0 AND CREATED_UTC_MILLIS >= ? ORDER BY TEXT_MESSAGE_ID ASC",
                "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND "
                "PARENT_TEXT_MESSAGE_ID = 0 AND CREATED_UTC_MILLIS < ? ORDER BY TEXT_MESSAGE_ID "
                "DESC" },
            Plan::Indexed, kByThread }),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// Guards against splitting a long id list into batches, which would add statements. The ids are
// written into the text, so the limit on bound parameters does not come into play.
TEST_F(TextMessageDaoTest, ReadsAThousandIdsInOneStatement)
{
    FlatSet<qint64> ids;
    for (qint64 id = 1; id <= 1000; ++id) {
        insert(id, 1, 100);
        ids.insert(id);
    }
    // Created after the inserts, so that their thousand statements are not counted.
    StatementRecorder recorder(m_db.database()->connection());
    EXPECT_EQ(m_dao.selectTextMessagesByTextMessageIds(ids).size(), 1000);
    m_dao.setTextMessageReadTimestampsByTextMessageIds(ids, 9, 1);
    const QStringList texts = recorder.texts();
    // One read of the messages, one read of their properties and a thousand updates. This is an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(texts.size(), 2 + 1000);
    EXPECT_TRUE(texts.at(0).startsWith(
        QLatin1String("SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN (1,2,3,")));
    // The beginning and the end of the list together show that one statement carries it from 1 to
    // 1000.
    EXPECT_TRUE(texts.at(0).endsWith(QLatin1String(",999,1000) ORDER BY TEXT_MESSAGE_ID ASC")));
    EXPECT_TRUE(texts.at(1).startsWith(QLatin1String(
        "SELECT TEXT_MESSAGE_ID, PROPERTIES FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN (1,2,3,")));
    EXPECT_EQ(texts.mid(2), repeated(QString::fromLatin1(kUpdateProperties), 1000));
}

} // namespace storage_test
