#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "model/text_messages/src/IssueStatus.h"
#include "model/text_messages/src/IssueType.h"
#include "model/text_messages/src/TextMessage.h"

#include "foundation/internationalization/src/Tr.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

class DisplayLanguageGuard
{
public:
    explicit DisplayLanguageGuard(Tr::LanguageId languageId)
        : m_previous(Tr::displayLanguage())
    {
        Tr::setDisplayLanguage(languageId);
    }
    ~DisplayLanguageGuard() { Tr::setDisplayLanguage(m_previous); }

private:
    Tr::LanguageId m_previous;
};

TEST(IssueTypeTest, FromInt)
{
    test_support::LogCapture log;
    EXPECT_EQ(IssueType::fromInt(1), IssueType::Task);
    EXPECT_EQ(IssueType::fromInt(7), IssueType::MergeRequest);
    EXPECT_TRUE(log.texts().isEmpty());
    EXPECT_EQ(IssueType::fromInt(0), IssueType::Task);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 0")), 1);

    IssueType type = IssueType::Bug;
    EXPECT_FALSE(IssueType::fromInt(8, &type));
    EXPECT_EQ(type, IssueType::Bug);
    EXPECT_TRUE(IssueType::fromInt(4, &type));
    EXPECT_EQ(type, IssueType::Epic);
}

TEST(IssueStatusTest, FromInt)
{
    test_support::LogCapture log;
    EXPECT_EQ(IssueStatus::fromInt(6), IssueStatus::Backlog);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 6")), 1);
    IssueStatus status = IssueStatus::Done;
    EXPECT_FALSE(IssueStatus::fromInt(6, &status));
    EXPECT_EQ(status, IssueStatus::Done);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 6")), 2);
    EXPECT_TRUE(IssueStatus::fromInt(7, &status));
    EXPECT_EQ(status, IssueStatus::Declined);
}

TEST(IssueStatusTest, AllHoldsSixValuesInOrderAndIsBuiltOnce)
{
    QList<int> numbers;
    QStringList names;
    for (const IssueStatus& status : IssueStatus::all()) {
        numbers.append(status.value());
        names.append(status.name());
    }
    EXPECT_EQ(numbers, QList<int>({ 1, 2, 3, 4, 5, 7 }));
    EXPECT_EQ(names,
        QStringList(
            { QStringLiteral("Backlog"), QStringLiteral("ToDo"), QStringLiteral("InProgress"),
                QStringLiteral("ToVerify"), QStringLiteral("Done"), QStringLiteral("Declined") }));
    EXPECT_EQ(&IssueStatus::all(), &IssueStatus::all());

    numbers.clear();
    names.clear();
    for (const IssueType& type : IssueType::all()) {
        numbers.append(type.value());
        names.append(type.name());
    }
    EXPECT_EQ(numbers, QList<int>({ 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Task"), QStringLiteral("Subtask"), QStringLiteral("Bug"),
            QStringLiteral("Epic"), QStringLiteral("Story"), QStringLiteral("FeatureRequest"),
            QStringLiteral("MergeRequest") }));
    EXPECT_EQ(&IssueType::all(), &IssueType::all());
}

TEST(IssueStatusTest, NameOfANumberOutsideTheTable)
{
    test_support::LogCapture log;
    EXPECT_EQ(IssueStatus(static_cast<IssueStatus::Value>(6)).name(), QStringLiteral("6"));
    EXPECT_EQ(IssueType(static_cast<IssueType::Value>(-2)).displayName(), QStringLiteral("-2"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value:")), 2);
}

struct DisplayNameCase
{
    Tr::LanguageId language;
    const char* types[7];
    const char* statuses[6];
};

class IssueDisplayNameTest : public ::testing::TestWithParam<DisplayNameCase>
{
};

TEST_P(IssueDisplayNameTest, GivesTheTextOfTheDisplayLanguage)
{
    const DisplayNameCase c = GetParam();
    DisplayLanguageGuard guard(c.language);
    int i = 0;
    for (const IssueType& type : IssueType::all()) {
        EXPECT_EQ(type.displayName(), QString::fromUtf8(c.types[i++])) << type.name().toStdString();
    }
    i = 0;
    for (const IssueStatus& status : IssueStatus::all()) {
        EXPECT_EQ(status.displayName(), QString::fromUtf8(c.statuses[i++]))
            << status.name().toStdString();
    }
}

#define ENGLISH_TYPES                                                                              \
    {                                                                                              \
        "Task", "Subtask", "Bug", "Epic", "Story", "Feature Request", "Merge Request"              \
    }
#define ENGLISH_STATUSES                                                                           \
    {                                                                                              \
        "Backlog", "To Do", "In Progress", "To Verify", "Done", "Declined"                         \
    }

INSTANTIATE_TEST_SUITE_P(Languages, IssueDisplayNameTest,
    ::testing::Values(DisplayNameCase { Tr::LanguageId::German,
                          { "Aufgabe", "Teilaufgabe", "Fehler", "Epic", "Geschichte",
                              "Funktionsanfrage", "Merge-Anfrage" },
                          { "Aufgabenliste", "Zu erledigen", "In Bearbeitung", "Zu überprüfen",
                              "Fertig", "Abgelehnt" } },
        DisplayNameCase { Tr::LanguageId::English, ENGLISH_TYPES, ENGLISH_STATUSES },
        DisplayNameCase { Tr::LanguageId::Spanish, ENGLISH_TYPES, ENGLISH_STATUSES },
        DisplayNameCase { Tr::LanguageId::French, ENGLISH_TYPES, ENGLISH_STATUSES },
        DisplayNameCase { Tr::LanguageId::Romanian, ENGLISH_TYPES, ENGLISH_STATUSES },
        DisplayNameCase { Tr::LanguageId::Chinese, ENGLISH_TYPES, ENGLISH_STATUSES },
        DisplayNameCase { Tr::LanguageId::Hungarian,
            { "Feladat", "Alfeladat", "Hiba", "Epikus", "Történet", "Funkciókérés",
                "Összevonási kérelem" },
            { "Várakozás", "Tennivaló", "Folyamatban", "Ellenőrzésre vár", "Kész", "Elutasítva" } },
        DisplayNameCase { Tr::LanguageId::Russian,
            { "Задача", "Подзадача", "Ошибка", "Эпик", "История", "Запрос на улучшение",
                "Запрос на слияние" },
            { "Бэклог", "Сделать", "В работе", "На проверку", "Готово", "Отклонено" } },
        DisplayNameCase { Tr::LanguageId::Turkish,
            { "Görev", "Alt görev", "Hata", "Epik", "Hikaye", "Özellik talebi",
                "Birleştirme talebi" },
            { "İş listesi", "Yapılacak", "Devam ediyor", "Doğrulamak", "Tamamlandı",
                "Reddedildi" } },
        DisplayNameCase { Tr::LanguageId::Ukrainian,
            { "Задача", "Підзадача", "Помилка", "Епік", "Історія", "Запит на вдосконалення",
                "Запит на об'єднання" },
            { "Беклог", "Зробити", "Опрацьовується", "Перевірити", "Зроблено", "Відхилено" } }),
    [](const ::testing::TestParamInfo<DisplayNameCase>& info) {
        return test_support::testName(Tr::toLanguageCode(info.param.language));
    });

TextMessageProperties issueProperties(const FlatSet<qint64>& assignees,
    IssueType type = IssueType::Task, IssueStatus status = IssueStatus::Backlog,
    TextMessagePriority priority = TextMessagePriority::Normal)
{
    TextMessageProperties properties;
    properties.setIssueAssignees(assignees);
    properties.setIssueType(type);
    properties.setIssueStatus(status);
    properties.setPriority(priority);
    return properties;
}

TextMessage messageOfType(TextMessageType type)
{
    return TextMessage(1, 2, 3, 0, type, TextMarkupType::TextPlain, QStringLiteral("x"),
        issueProperties({ 4 }), 0, 0);
}

TEST(IssueFilterTest, DefaultFilterMatchesEveryIssueAndNothingElse)
{
    const IssueFilter filter;
    EXPECT_TRUE(filter.matches(messageOfType(TextMessageType::Issue)));
    EXPECT_FALSE(filter.matches(messageOfType(TextMessageType::Regular)));
    EXPECT_FALSE(filter.matches(messageOfType(TextMessageType::Meeting)));
    EXPECT_TRUE(filter.matches(9, 9, issueProperties({})));
}

struct AssigneeCase
{
    const char* name;
    FlatSet<qint64> filterAssignees;
    bool isUnassignedIncluded;
    FlatSet<qint64> issueAssignees;
    bool matches;
};

class IssueFilterAssigneeTest : public ::testing::TestWithParam<AssigneeCase>
{
};

TEST_P(IssueFilterAssigneeTest, AppliesTheAssigneeRule)
{
    const AssigneeCase c = GetParam();
    const IssueFilter filter({}, {}, c.filterAssignees, {}, {}, {}, c.isUnassignedIncluded);
    EXPECT_EQ(filter.matchesAssignees(c.issueAssignees), c.matches);
    EXPECT_EQ(filter.matches(1, 1, issueProperties(c.issueAssignees)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Rule, IssueFilterAssigneeTest,
    ::testing::Values(AssigneeCase { "flag_no_ids_unassigned", {}, true, {}, true },
        AssigneeCase { "flag_no_ids_assigned", {}, true, { 5 }, false },
        AssigneeCase { "flag_ids_unassigned", { 5 }, true, {}, true },
        AssigneeCase { "flag_ids_assigned_to_one", { 5 }, true, { 3, 5 }, true },
        AssigneeCase { "flag_ids_assigned_to_other", { 5 }, true, { 6 }, false },
        AssigneeCase { "no_flag_no_ids_unassigned", {}, false, {}, true },
        AssigneeCase { "no_flag_no_ids_assigned", {}, false, { 6 }, true },
        AssigneeCase { "no_flag_ids_unassigned", { 5 }, false, {}, false },
        AssigneeCase { "no_flag_ids_assigned_to_one", { 5, 7 }, false, { 7 }, true },
        AssigneeCase { "no_flag_ids_assigned_to_other", { 5 }, false, { 6 }, false }),
    [](const ::testing::TestParamInfo<AssigneeCase>& info) {
        return std::string(info.param.name);
    });

TEST(IssueFilterTest, EveryConditionMustHold)
{
    const IssueFilter filter({ 1 }, { 2 }, {}, { IssueType::Bug }, { IssueStatus::Done },
        { TextMessagePriority::High }, false);
    const TextMessageProperties good
        = issueProperties({}, IssueType::Bug, IssueStatus::Done, TextMessagePriority::High);
    EXPECT_TRUE(filter.matches(1, 2, good));
    EXPECT_FALSE(filter.matches(9, 2, good));
    EXPECT_FALSE(filter.matches(1, 9, good));
    EXPECT_FALSE(filter.matches(
        1, 2, issueProperties({}, IssueType::Epic, IssueStatus::Done, TextMessagePriority::High)));
    EXPECT_FALSE(filter.matches(
        1, 2, issueProperties({}, IssueType::Bug, IssueStatus::ToDo, TextMessagePriority::High)));
    EXPECT_FALSE(filter.matches(
        1, 2, issueProperties({}, IssueType::Bug, IssueStatus::Done, TextMessagePriority::Low)));
}

TEST(IssueFilterTest, EqualityAndHash)
{
    const IssueFilter a({ 1, 2 }, { 3 }, { 4 }, { IssueType::Bug }, { IssueStatus::Done },
        { TextMessagePriority::High }, false);
    const IssueFilter b({ 2, 1 }, { 3 }, { 4 }, { IssueType::Bug }, { IssueStatus::Done },
        { TextMessagePriority::High }, false);
    const IssueFilter c({ 1, 2 }, { 3 }, { 4 }, { IssueType::Bug }, { IssueStatus::Done },
        { TextMessagePriority::High }, true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 17), qHash(b, 17));
    EXPECT_NE(a, c);
    EXPECT_NE(qHash(a, 17), qHash(c, 17));
    EXPECT_EQ(a.hashCode(5), qHash(a, 5));

    // The sum of the seven field hashes, each seeded alike.
    const size_t seed = 3;
    const QList<qint8> typeNumbers { IssueType::Bug };
    const QList<qint8> priorityNumbers { TextMessagePriority::High };
    const size_t expected = qHashRange(a.userIds().begin(), a.userIds().end(), seed)
        + qHashRange(a.roomIds().begin(), a.roomIds().end(), seed)
        + qHashRange(a.assigneesUserIds().begin(), a.assigneesUserIds().end(), seed)
        + qHashRange(typeNumbers.cbegin(), typeNumbers.cend(), seed)
        + qHashRange(a.issueStatuses().begin(), a.issueStatuses().end(), seed)
        + qHashRange(priorityNumbers.cbegin(), priorityNumbers.cend(), seed)
        + qHash(quint32(0x55555555), seed);
    EXPECT_EQ(a.hashCode(seed), expected);

    QHash<IssueFilter, int> charts;
    charts.insert(a, 1);
    charts.insert(c, 2);
    EXPECT_EQ(charts.value(b), 1);
    EXPECT_EQ(charts.size(), 2);
}

TEST(IssueFilterTest, LogForm)
{
    EXPECT_EQ(IssueFilter().toString(),
        QStringLiteral("IssueFilter[m_userIds={}, m_roomIds={}, m_assigneesUserIds={}, "
                       "m_issueTypes={}, m_issueStatuses={}, m_priorities={}, "
                       "m_isUnassignedIssuesIncluded=false]"));
    const IssueFilter filter({ 2, 1 }, { 3 }, { 4, 5 }, { IssueType::Bug, IssueType::Task },
        { IssueStatus::Done }, { TextMessagePriority::High, TextMessagePriority::Blocker }, true);
    EXPECT_EQ(filter.toString(),
        QStringLiteral("IssueFilter[m_userIds={1,2}, m_roomIds={3}, m_assigneesUserIds={4,5}, "
                       "m_issueTypes={Task, Bug}, m_issueStatuses={Done}, "
                       "m_priorities={Blocker, High}, m_isUnassignedIssuesIncluded=true]"));
}

TEST(IssueChartTest, StatusesWithoutIssuesGiveEmptySets)
{
    const IssueChart empty;
    for (const IssueStatus& status : IssueStatus::all()) {
        EXPECT_TRUE(empty.textMessageIdsByIssueStatus(status).isEmpty());
    }
    QHash<IssueStatus, FlatSet<qint64>> byStatus;
    byStatus.insert(IssueStatus::Done, FlatSet<qint64>({ 10, 11 }));
    const IssueChart chart(byStatus, { 1 }, { 2 }, { 3, 4 });
    EXPECT_EQ(chart.textMessageIdsByIssueStatus(IssueStatus::Done), FlatSet<qint64>({ 10, 11 }));
    EXPECT_TRUE(chart.textMessageIdsByIssueStatus(IssueStatus::ToDo).isEmpty());
    EXPECT_EQ(chart.issueRoomIds(), FlatSet<qint64>({ 1 }));
    EXPECT_EQ(chart.issueUserIds(), FlatSet<qint64>({ 2 }));
    EXPECT_EQ(chart.issueAssigneesUserIds(), FlatSet<qint64>({ 3, 4 }));
}

} // namespace
