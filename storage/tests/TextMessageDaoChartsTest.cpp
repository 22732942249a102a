/*
 * Checks three reads that condense stored messages: the authors of a room, the discussion chart
 * and the issue chart. The first three tests insert a few rows through the fixture and ask m_dao
 * for a summary of them. The issue tests share one set of rows, written by SetUp before each case:
 * the case's filter goes to issueChart, and the four parts of the returned chart are compared with
 * the sets that the case lists. Those sets hold for just these rows, so a change in SetUp means
 * working through the cases again.
 */
#include "storage/tests/TextMessageDaoTest.h"

#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "test_support/src/Printers.h"

#include <QHash>
#include <QMap>

namespace storage_test {

// Author 4 writes messages 1 and 3 yet is listed once, and author 9 counts although message 4 is a
// comment. The lists are compared in order, so authors inserted as 4, 2, 4, 9 must come back as 2,
// 4, 9.
TEST_F(TextMessageDaoTest, RoomAuthorsAreEachWriterOnceAscending)
{
    EXPECT_TRUE(m_dao.selectUserIdsWhoCreatedTextMessagesInRoom(100).isEmpty());
    insert(1, 4, 100);
    insert(2, 2, 100);
    insert(3, 4, 100, 1);
    insert(4, 9, 100, 2);
    insert(5, 3, 200);
    EXPECT_EQ(
        m_dao.selectUserIdsWhoCreatedTextMessagesInRoom(100).list(), QList<qint64>({ 2, 4, 9 }));
    EXPECT_EQ(m_dao.selectUserIdsWhoCreatedTextMessagesInRoom(200).list(), QList<qint64>({ 3 }));
}

// The last two arguments of insert are the parent id, 0 for a top-level message, and the creation
// time. Messages 4 and 7 form a thread in room 200 and must stay out of the chart of room 100.
TEST_F(TextMessageDaoTest, DiscussionChartFilesCommentsUnderTheirStoredParent)
{
    insert(1, 1, 100, 0, 11);
    insert(2, 1, 100, 1, 22);
    insert(3, 2, 100, 1, 33);
    insert(4, 1, 200, 0, 44);
    insert(5, 2, 100, 0, 55);
    insert(6, 1, 100, 5, 66);
    insert(7, 1, 200, 4, 77);

    const DiscussionChart chart = m_dao.discussionChartByRoomId(100);
    EXPECT_FALSE(chart.isNull());
    EXPECT_EQ(chart.roomId(), 100);
    EXPECT_EQ(chart.topLevelTextMessageIds(), FlatSet<qint64>({ 1, 5 }));
    EXPECT_EQ(chart.topLevelToChildrenMap(),
        (QMap<qint64, FlatSet<qint64>>({ { 1, { 2, 3 } }, { 5, { 6 } } })));
    // The time map covers comments as well as top-level messages, hence five entries for room 100.
    EXPECT_EQ(chart.textMessageIdToCreatedUtcMillisMap(),
        (QMap<qint64, qint64>({ { 1, 11 }, { 2, 22 }, { 3, 33 }, { 5, 55 }, { 6, 66 } })));

    // A comment whose parent is gone stays under that parent, which does not become top-level.
    m_dao.deleteTextMessageByTextMessageId(5);
    const DiscussionChart orphaned = m_dao.discussionChartByRoomId(100);
    EXPECT_EQ(orphaned.topLevelTextMessageIds(), FlatSet<qint64>({ 1 }));
    EXPECT_EQ(orphaned.topLevelToChildrenMap(),
        (QMap<qint64, FlatSet<qint64>>({ { 1, { 2, 3 } }, { 5, { 6 } } })));
    // Deleting 5 does not delete its comment 6, so the times of 1, 2, 3 and 6 remain.
    EXPECT_EQ(orphaned.textMessageIdToCreatedUtcMillisMap().size(), 4);
}

TEST_F(TextMessageDaoTest, DiscussionChartOfAnEmptyRoomIsEmptyButNotNull)
{
    // A message in another room shows that the chart is empty because of the room id and not
    // because the table is.
    insert(1, 1, 200);
    const DiscussionChart chart = m_dao.discussionChartByRoomId(100);
    EXPECT_FALSE(chart.isNull());
    EXPECT_EQ(chart.roomId(), 100);
    EXPECT_TRUE(chart.topLevelTextMessageIds().isEmpty());
    EXPECT_TRUE(chart.topLevelToChildrenMap().isEmpty());
    EXPECT_TRUE(chart.textMessageIdToCreatedUtcMillisMap().isEmpty());
}

namespace {

using StatusMap = QHash<IssueStatus, FlatSet<qint64>>;

struct IssueChartCase
{
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* name;
    IssueFilter filter;
    // Compared as a whole, so a status without a matching issue must be absent rather than present
    // with an empty set.
    StatusMap statuses;
    // The rooms of the matching issues, not those of the filter: a filter for room 4, which has no
    // issue, expects an empty set.
    FlatSet<qint64> roomIds;
    FlatSet<qint64> authorIds;
    // All assignees of the matching issues. A filter for assignee 7 also brings in 9, because
    // issue 3 is assigned to both.
    FlatSet<qint64> assigneeIds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IssueChartCase.
void PrintTo(const IssueChartCase& c, std::ostream* os) { *os << c.name; }

// Takes the unassigned flag before the sets that few cases need, so that those can default to
// empty, whereas IssueFilter takes it last. An empty set does not restrict, with one exception: no
// assignees together with a true flag selects the unassigned issues alone.
IssueFilter filter(const FlatSet<qint64>& userIds, const FlatSet<qint64>& roomIds,
    const FlatSet<qint64>& assignees, bool isUnassignedIssuesIncluded,
    const FlatSet<IssueType>& types = {}, const FlatSet<IssueStatus>& statuses = {},
    const FlatSet<TextMessagePriority>& priorities = {})
{
    return IssueFilter(
        userIds, roomIds, assignees, types, statuses, priorities, isUnassignedIssuesIncluded);
}

// Issues 1, 2, 3, 4, 5 (an unreadable bag), 8 (a comment) and 9; 6 and 7 look like issues
// inside but are a regular message and a meeting.
class TextMessageDaoIssueChartTest : public TextMessageDaoTestBase,
                                     public testing::TestWithParam<IssueChartCase>
{
protected:
    void SetUp() override
    {
        insertIssue(1, 2, 3, IssueStatus::ToDo, IssueType::Task, TextMessagePriority::Normal, {});
        insertIssue(
            2, 4, 3, IssueStatus::InProgress, IssueType::Bug, TextMessagePriority::High, { 7 });
        insertIssue(
            3, 2, 5, IssueStatus::ToDo, IssueType::Task, TextMessagePriority::Normal, { 7, 9 });
        insertIssue(4, 6, 8, IssueStatus::Done, IssueType::Story, TextMessagePriority::Low, { 9 });
        // Stored as a Done bug of low priority for user 7, but the update below makes its
        // properties unreadable. The cases then expect the defaults: status Backlog, priority
        // Normal, no assignee, and no match for type Bug.
        insertIssue(5, 4, 8, IssueStatus::Done, IssueType::Bug, TextMessagePriority::Low, { 7 });
        exec(QStringLiteral(
            "UPDATE TEXT_MESSAGE SET PROPERTIES = x'ff02' WHERE TEXT_MESSAGE_ID = 5"));
        insertIssue(6, 2, 3, IssueStatus::ToDo, IssueType::Task, TextMessagePriority::Normal, { 7 },
            0, TextMessageType::Regular);
        insertIssue(7, 2, 8, IssueStatus::ToDo, IssueType::Task, TextMessagePriority::Normal, {}, 0,
            TextMessageType::Meeting);
        insertIssue(8, 6, 5, IssueStatus::InProgress, IssueType::Task, TextMessagePriority::Normal,
            { 11 }, 3);
        insertIssue(
            9, 2, 8, IssueStatus::Declined, IssueType::Bug, TextMessagePriority::Blocker, {});
    }

    // The kind comes last so that rows 6 and 7 can carry full issue properties under another
    // message type, which shows that the type column decides what counts as an issue.
    void insertIssue(qint64 id, qint64 authorId, qint64 roomId, IssueStatus status, IssueType type,
        TextMessagePriority priority, const FlatSet<qint64>& assignees,
        qint64 parentTextMessageId = 0, TextMessageType kind = TextMessageType::Issue)
    {
        TextMessage issue = message(id, authorId, roomId, parentTextMessageId);
        issue.setTextMessageType(kind);
        issue.properties().setIssueStatus(status);
        issue.properties().setIssueType(type);
        issue.properties().setPriority(priority);
        issue.properties().setIssueAssignees(assignees);
        insert(issue);
    }
};

} // namespace

TEST_P(TextMessageDaoIssueChartTest, GivesTheMatchingIssuesByStatus)
{
    const IssueChartCase& c = GetParam();
    const IssueChart chart = m_dao.issueChart(c.filter);
    EXPECT_EQ(chart.textMessageIdsByIssueStatus(), c.statuses);
    EXPECT_EQ(chart.issueRoomIds(), c.roomIds);
    EXPECT_EQ(chart.issueUserIds(), c.authorIds);
    EXPECT_EQ(chart.issueAssigneesUserIds(), c.assigneeIds);
}

// Worked example, "RoomAndStatuses": room 8 holds issues 4, 5 and 9. Issue 4 is Done and 9 is
// Declined, while 5 reads as Backlog and drops out, which leaves authors 6 and 2 and the single
// assignee 9.
INSTANTIATE_TEST_SUITE_P(Cases, TextMessageDaoIssueChartTest,
    testing::Values(IssueChartCase { "EmptyFilterTakesEveryIssue", IssueFilter(),
                        { { IssueStatus::ToDo, { 1, 3 } }, { IssueStatus::InProgress, { 2, 8 } },
                            { IssueStatus::Done, { 4 } }, { IssueStatus::Backlog, { 5 } },
                            { IssueStatus::Declined, { 9 } } },
                        { 3, 5, 8 }, { 2, 4, 6 }, { 7, 9, 11 } },
        IssueChartCase { "Rooms", filter({}, { 3, 8 }, {}, false),
            { { IssueStatus::ToDo, { 1 } }, { IssueStatus::InProgress, { 2 } },
                { IssueStatus::Done, { 4 } }, { IssueStatus::Backlog, { 5 } },
                { IssueStatus::Declined, { 9 } } },
            { 3, 8 }, { 2, 4, 6 }, { 7, 9 } },
        IssueChartCase { "RoomWithoutIssues", filter({}, { 4 }, {}, false), {}, {}, {}, {} },
        IssueChartCase { "AssigneeOrUnassigned", filter({}, {}, { 7 }, true),
            { { IssueStatus::ToDo, { 1, 3 } }, { IssueStatus::InProgress, { 2 } },
                { IssueStatus::Backlog, { 5 } }, { IssueStatus::Declined, { 9 } } },
            { 3, 5, 8 }, { 2, 4 }, { 7, 9 } },
        IssueChartCase { "UnassignedOnly", filter({}, {}, {}, true),
            { { IssueStatus::ToDo, { 1 } }, { IssueStatus::Backlog, { 5 } },
                { IssueStatus::Declined, { 9 } } },
            { 3, 8 }, { 2, 4 }, {} },
        IssueChartCase { "Assignee", filter({}, {}, { 9 }, false),
            { { IssueStatus::ToDo, { 3 } }, { IssueStatus::Done, { 4 } } }, { 5, 8 }, { 2, 6 },
            { 7, 9 } },
        IssueChartCase { "Author", filter({ 2 }, {}, {}, false),
            { { IssueStatus::ToDo, { 1, 3 } }, { IssueStatus::Declined, { 9 } } }, { 3, 5, 8 },
            { 2 }, { 7, 9 } },
        IssueChartCase { "Status", filter({}, {}, {}, false, {}, { IssueStatus::InProgress }),
            { { IssueStatus::InProgress, { 2, 8 } } }, { 3, 5 }, { 4, 6 }, { 7, 11 } },
        IssueChartCase { "Type", filter({}, {}, {}, false, { IssueType::Bug }),
            { { IssueStatus::InProgress, { 2 } }, { IssueStatus::Declined, { 9 } } }, { 3, 8 },
            { 2, 4 }, { 7 } },
        IssueChartCase { "PriorityWithAnUnreadableBagAsNormal",
            filter({}, {}, {}, false, {}, {}, { TextMessagePriority::Normal }),
            { { IssueStatus::ToDo, { 1, 3 } }, { IssueStatus::Backlog, { 5 } },
                { IssueStatus::InProgress, { 8 } } },
            { 3, 5, 8 }, { 2, 4, 6 }, { 7, 9, 11 } },
        IssueChartCase { "RoomAndStatuses",
            filter({}, { 8 }, {}, false, {}, { IssueStatus::Done, IssueStatus::Declined }),
            { { IssueStatus::Done, { 4 } }, { IssueStatus::Declined, { 9 } } }, { 8 }, { 2, 6 },
            { 9 } }),
    [](const testing::TestParamInfo<IssueChartCase>& info) {
        return std::string(info.param.name);
    });

} // namespace storage_test
