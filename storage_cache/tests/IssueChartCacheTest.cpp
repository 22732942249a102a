/*
 * Tests that the issue chart cache answers a repeated filter from its memo, keeps one entry per
 * distinct filter and empties itself when an issue changes. The fixture sets the cache over the
 * same storage the tests write to. A row put in with store() goes past the cache, so an answer
 * lacking that row came from memory and one holding it from a new read. The parameterised test
 * sends its change together with a notice and then counts the entries left.
 */
#include "storage_cache/src/impl/text_message_cache/IssueChartCache.h"

#include "foundation/misc/src/DataLayerException.h"
#include "storage_cache/tests/TextMessageDerivedCacheTest.h"
#include "test_support/src/Printers.h"

#include <QHash>

namespace storage_cache_test {

namespace {

using StatusMap = QHash<IssueStatus, FlatSet<qint64>>;

// Narrows by rooms alone. With an empty set there is no room condition, which the cache takes as
// all the rooms there are at the time of asking.
IssueFilter roomFilter(const FlatSet<qint64>& roomIds)
{
    return IssueFilter({}, roomIds, {}, {}, {}, {}, false);
}

IssueFilter statusFilter(const FlatSet<IssueStatus>& statuses)
{
    return IssueFilter({}, {}, {}, {}, statuses, {}, false);
}

TextMessage issue(qint64 textMessageId, qint64 userId, qint64 roomId,
    IssueStatus status = IssueStatus::Backlog, const FlatSet<qint64>& assignees = {})
{
    TextMessage textMessage = TextMessageDerivedCacheTest::message(
        textMessageId, userId, roomId, 0, {}, TextMessageType::Issue);
    textMessage.properties().setIssueStatus(status);
    textMessage.properties().setIssueAssignees(assignees);
    return textMessage;
}

void expectSameChart(const IssueChart& actual, const IssueChart& expected)
{
    EXPECT_EQ(actual.textMessageIdsByIssueStatus(), expected.textMessageIdsByIssueStatus());
    EXPECT_EQ(actual.issueRoomIds(), expected.issueRoomIds());
    EXPECT_EQ(actual.issueUserIds(), expected.issueUserIds());
    EXPECT_EQ(actual.issueAssigneesUserIds(), expected.issueAssigneesUserIds());
}

class IssueChartCacheTest : public TextMessageDerivedCacheTest
{
protected:
    IssueChartCacheTest()
        : m_cache(storageDao(), storageCache())
    { }

    // Asks through the cache, so a call may add an entry and change m_cache.size().
    StatusMap statuses(const IssueFilter& filter)
    {
        return m_cache.issueChart(filter).textMessageIdsByIssueStatus();
    }

    storage_cache_impl::IssueChartCache m_cache;
};

TEST_F(IssueChartCacheTest, AnswersAnEqualFilterFromMemory)
{
    store(issue(1, 2, 10, IssueStatus::ToDo, { 7 }));
    store(issue(2, 3, 20, IssueStatus::Done));
    // A regular message in the same room must stay out of the chart, so id 3 is in no expected set
    // below.
    store(message(3, 2, 10));

    const IssueFilter filter = statusFilter({ IssueStatus::ToDo, IssueStatus::Done });
    const IssueChart first = m_cache.issueChart(filter);
    // The filter as asked has no rooms; what the storage answers for all rooms is the same.
    expectSameChart(first, storageDao()->issueChart(filter));
    EXPECT_EQ(first.textMessageIdsByIssueStatus(),
        StatusMap({ { IssueStatus::ToDo, { 1 } }, { IssueStatus::Done, { 2 } } }));
    EXPECT_EQ(first.issueAssigneesUserIds(), FlatSet<qint64>({ 7 }));
    EXPECT_EQ(m_cache.size(), 1);

    // An issue the cache was not told of shows that the second answer came from memory.
    store(issue(4, 2, 10, IssueStatus::ToDo));
    expectSameChart(
        m_cache.issueChart(statusFilter({ IssueStatus::ToDo, IssueStatus::Done })), first);
    EXPECT_EQ(m_cache.size(), 1);

    // Another filter is another entry, read now.
    EXPECT_EQ(statuses(statusFilter({ IssueStatus::ToDo })),
        StatusMap({ { IssueStatus::ToDo, { 1, 4 } } }));
    EXPECT_EQ(m_cache.size(), 2);

    m_cache.clear();
    EXPECT_EQ(m_cache.size(), 0);
    EXPECT_EQ(statuses(filter),
        StatusMap({ { IssueStatus::ToDo, { 1, 4 } }, { IssueStatus::Done, { 2 } } }));
}

TEST_F(IssueChartCacheTest, NoRoomsAndEveryRoomShareOneEntry)
{
    store(issue(1, 2, 10));
    store(issue(2, 2, 20));
    const IssueChart all = m_cache.issueChart(roomFilter({}));
    EXPECT_EQ(all.issueRoomIds(), FlatSet<qint64>({ 10, 20 }));

    store(issue(3, 2, 20));
    // Issue 3 is missing from this answer and the size stays 1, so naming both rooms hit the entry
    // made by naming none.
    expectSameChart(m_cache.issueChart(roomFilter({ 10, 20 })), all);
    EXPECT_EQ(m_cache.size(), 1);

    // A subset of the rooms is a filter of its own.
    EXPECT_EQ(statuses(roomFilter({ 20 })), StatusMap({ { IssueStatus::Backlog, { 2, 3 } } }));
    EXPECT_EQ(m_cache.size(), 2);
}

TEST_F(IssueChartCacheTest, ANewRoomChangesWhatNoRoomsStandsFor)
{
    store(issue(1, 2, 10));
    m_cache.issueChart(roomFilter({}));

    // With room 30 the empty filter stands for { 10, 30 } where it stood for { 10 }, so it misses
    // the old entry and reads issue 2, although the cache got no notice of that issue.
    ensureRoom(30);
    store(issue(2, 2, 10));
    EXPECT_EQ(statuses(roomFilter({})), StatusMap({ { IssueStatus::Backlog, { 1, 2 } } }));
    EXPECT_EQ(m_cache.size(), 2);
    // The old completed form still answers for the rooms it names.
    EXPECT_EQ(statuses(roomFilter({ 10 })), StatusMap({ { IssueStatus::Backlog, { 1 } } }));
}

TEST_F(IssueChartCacheTest, AFailedQueryCachesNothing)
{
    store(issue(1, 2, 10));
    // With its table renamed away the query throws, which gives a real storage failure to test
    // with.
    renameTable(QStringLiteral("TEXT_MESSAGE"), QStringLiteral("AWAY"));
    EXPECT_THROW(m_cache.issueChart(roomFilter({ 10 })), DataLayerException);
    EXPECT_EQ(m_cache.size(), 0);

    // The name must be back before the retry, whose answer then shows that the failure left
    // nothing behind to block a new read.
    renameTable(QStringLiteral("AWAY"), QStringLiteral("TEXT_MESSAGE"));
    EXPECT_EQ(statuses(roomFilter({ 10 })), StatusMap({ { IssueStatus::Backlog, { 1 } } }));
}

enum class Notice { Insert, Update, Delete };

struct NoticeCase
{
    const char* name;
    Notice notice;
    // The type message 2 is stored with. Insert rows store it too, though their notice is about
    // message 3.
    TextMessageType oldType;
    // The type of the inserted or updated message; Delete rows do not read it.
    TextMessageType newType;
    bool clears;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NoticeCase.
void PrintTo(const NoticeCase& row, std::ostream* os) { *os << row.name; }

class IssueChartCacheNoticeTest : public IssueChartCacheTest,
                                  public testing::WithParamInterface<NoticeCase>
{
};

TEST_P(IssueChartCacheNoticeTest, OnlyAChangedIssueEmptiesTheMemo)
{
    const NoticeCase& row = GetParam();
    store(issue(1, 2, 10));
    store(message(2, 2, 10, 0, {}, row.oldType));
    m_cache.issueChart(roomFilter({}));
    m_cache.issueChart(roomFilter({ 10 }));
    ASSERT_EQ(m_cache.size(), 1);
    // Makes a second entry, for a status issue 1 does not have. It must go as well when an issue
    // changes, as the memo is emptied whole.
    m_cache.issueChart(statusFilter({ IssueStatus::Done }));
    ASSERT_EQ(m_cache.size(), 2);

    switch (row.notice) {
    case Notice::Insert:
        insertAndNotify(&m_cache, message(3, 2, 10, 0, {}, row.newType));
        break;
    case Notice::Update: {
        TextMessage changed = storageDao()->findTextMessageByTextMessageId(2);
        changed.setTextMessageType(row.newType);
        updateAndNotify(&m_cache, changed);
        break;
    }
    case Notice::Delete:
        deleteAndNotify(&m_cache, 2);
        break;
    }
    EXPECT_EQ(m_cache.size(), row.clears ? 0 : 2);
}

// In these rows clears is true exactly where Issue is the type before or after the change. Turning
// an issue into a regular message counts too, since a kept chart would still list it. The row
// names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, IssueChartCacheNoticeTest,
    testing::Values(NoticeCase { "InsertRegular", Notice::Insert, TextMessageType::Regular,
                        TextMessageType::Regular, false },
        NoticeCase { "InsertMeeting", Notice::Insert, TextMessageType::Regular,
            TextMessageType::Meeting, false },
        NoticeCase {
            "InsertIssue", Notice::Insert, TextMessageType::Regular, TextMessageType::Issue, true },
        NoticeCase { "UpdateRegular", Notice::Update, TextMessageType::Regular,
            TextMessageType::Regular, false },
        NoticeCase { "UpdateRegularToMeeting", Notice::Update, TextMessageType::Regular,
            TextMessageType::Meeting, false },
        NoticeCase {
            "UpdateIssue", Notice::Update, TextMessageType::Issue, TextMessageType::Issue, true },
        NoticeCase { "UpdateRegularToIssue", Notice::Update, TextMessageType::Regular,
            TextMessageType::Issue, true },
        NoticeCase { "UpdateIssueToRegular", Notice::Update, TextMessageType::Issue,
            TextMessageType::Regular, true },
        NoticeCase { "DeleteRegular", Notice::Delete, TextMessageType::Regular,
            TextMessageType::Regular, false },
        NoticeCase { "DeleteMeeting", Notice::Delete, TextMessageType::Meeting,
            TextMessageType::Meeting, false },
        NoticeCase {
            "DeleteIssue", Notice::Delete, TextMessageType::Issue, TextMessageType::Issue, true }),
    [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace storage_cache_test
