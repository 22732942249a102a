/*
 * Fixes the stored form of the message property bag, a map from small integer keys to typed
 * values, and how tolerant reading it is. Bags are written with toByteArray and read with
 * fromByteArray, starting from defaults that a readable key replaces. Bytes that are no such map
 * give the default bag without a log, whereas a bad value under a known key keeps that field's
 * default and may log. The parameterized cases put damaged or unusual values under single keys and
 * compare both the resulting bag and the number of critical logs.
 */
#include "model/text_messages/src/TextMessageProperties.h"

#include "serialization/src/ArgList.h"
#include "serialization/src/ArgMap.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

// Compared with the output of toHex, which uses lowercase digits, so this text must stay
// lowercase. A change to the default values or their encoding breaks the comparison.
const QByteArray kDefaultBagHex(
    "0401001802000000020304020018090000000800000000000000000403001805000000180000000004040018"
    "020000000201040500180200000002010406001805000000120000000004070018050000001800000000040800"
    "180900000008ffffffffffffffff04090018050000001800000000");

// Each value set here differs from its default, so a field lost in writing or reading would come
// back visibly changed.
TextMessageProperties fullBag()
{
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    properties.setLastEditedUtcMillis(1234);
    TextMessageReadTimestamps readTimestamps;
    readTimestamps.insert(3, 30);
    readTimestamps.insert(4, 40);
    properties.setTextMessageReadTimestamps(readTimestamps);
    properties.setIssueType(IssueType::Bug);
    properties.setIssueStatus(IssueStatus::Declined);
    properties.setIssueAssignees(FlatSet<qint64>({ 9, 2 }));
    properties.setDateTimeDuration(DateTimeDuration(1, 1800000));
    properties.setRepliedToTextMessageId(77);
    TextMessageUserReactions reactions;
    reactions.insertReaction(TextMessageUserReaction(QStringLiteral("x"), 5, 6));
    properties.setTextMessageUserReactions(reactions);
    return properties;
}

TEST(TextMessagePropertiesTest, DefaultBagEncodesTo116BytesAndBack)
{
    const TextMessageProperties defaults;
    EXPECT_EQ(defaults.priority(), TextMessagePriority::Normal);
    EXPECT_EQ(defaults.lastEditedUtcMillis(), 0);
    EXPECT_EQ(defaults.issueType(), IssueType::Task);
    EXPECT_EQ(defaults.issueStatus(), IssueStatus::Backlog);
    EXPECT_TRUE(defaults.issueAssignees().isEmpty());
    EXPECT_TRUE(defaults.dateTimeDuration().isNull());
    EXPECT_EQ(defaults.repliedToTextMessageId(), -1);
    const QByteArray bytes = defaults.toByteArray();
    EXPECT_EQ(bytes.size(), 116);
    EXPECT_EQ(bytes.toHex(), kDefaultBagHex);
    // Comparing the bytes alone would not show that they can be read, so the default bag also has
    // to survive the way back.
    EXPECT_EQ(TextMessageProperties::fromByteArray(bytes), defaults);
}

TEST(TextMessagePropertiesTest, EveryFieldRoundTrips)
{
    const TextMessageProperties properties = fullBag();
    // Created after the bag is built, so only messages from encoding and decoding count.
    test_support::LogCapture log;
    EXPECT_EQ(TextMessageProperties::fromByteArray(properties.toByteArray()), properties);
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(TextMessagePropertiesTest, OnlyKeyOneGivesDefaultsForTheRest)
{
    ArgMap map;
    // The stored 0 must be taken as Blocker and not as a missing value. The absent keys must give
    // the real defaults, such as -1 for the replied-to id, and not zeros.
    map.insertInt8(1, 0);
    const TextMessageProperties read = TextMessageProperties::fromByteArray(map.toByteArray());
    TextMessageProperties expected;
    expected.setPriority(TextMessagePriority::Blocker);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.repliedToTextMessageId(), -1);
    EXPECT_EQ(read.issueType(), IssueType::Task);
    EXPECT_EQ(read.issueStatus(), IssueStatus::Backlog);
}

struct KeyCase
{
    const char* name;
    ArgMap map;
    // Exact number of critical logs expected; 0 means the input is accepted or passed over
    // silently.
    int criticalLogs;
    TextMessageProperties expected;
};

// Lets a map be filled inside the case list, where only expressions fit. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
ArgMap mapWith(void (*fill)(ArgMap*))
{
    ArgMap map;
    fill(&map);
    return map;
}

// Starts from the defaults, so a case states only the field in which its result differs.
TextMessageProperties propertiesWith(void (*change)(TextMessageProperties*))
{
    TextMessageProperties properties;
    change(&properties);
    return properties;
}

class TextMessagePropertiesKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(TextMessagePropertiesKeyTest, ReadsEachKeyOnItsOwn)
{
    const KeyCase& c = GetParam();
    test_support::LogCapture log;
    EXPECT_EQ(TextMessageProperties::fromByteArray(c.map.toByteArray()), c.expected);
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), c.criticalLogs)
        << log.texts().join(QLatin1Char('\n')).toStdString();
}

// A value of the wrong width is passed over silently: the int16 0 would mean Blocker if it were
// accepted, but the priority stays Normal. A number of the right width outside the table logs once
// and also leaves the default, as do eight bytes of meeting time and unreadable reactions.
INSTANTIATE_TEST_SUITE_P(Keys, TextMessagePropertiesKeyTest,
    ::testing::Values(
        KeyCase { "priority_as_int16", mapWith([](ArgMap* m) { m->insertInt16(1, 0); }), 0,
            TextMessageProperties() },
        KeyCase { "priority_out_of_table", mapWith([](ArgMap* m) { m->insertInt8(1, 9); }), 1,
            TextMessageProperties() },
        KeyCase { "issue_type_out_of_table", mapWith([](ArgMap* m) { m->insertInt8(4, 0); }), 1,
            TextMessageProperties() },
        KeyCase { "issue_status_six", mapWith([](ArgMap* m) { m->insertInt8(5, 6); }), 1,
            TextMessageProperties() },
        KeyCase { "assignees_normalised", mapWith([](ArgMap* m) {
                     // The stored list is unsorted and repeats 5; reading it into a set gives
                     // {2,5} without a log.
                     m->insertInt64List(6, { 5, 2, 5 });
                 }),
            0, propertiesWith([](TextMessageProperties* p) {
                p->setIssueAssignees(FlatSet<qint64>({ 2, 5 }));
            }) },
        KeyCase { "meeting_time_of_wrong_length",
            mapWith([](ArgMap* m) { m->insertByteArray(7, QByteArray(8, '\0')); }), 1,
            TextMessageProperties() },
        KeyCase { "unreadable_reactions",
            mapWith([](ArgMap* m) { m->insertByteArray(9, QByteArray::fromHex("ffffff")); }), 1,
            TextMessageProperties() },
        KeyCase { "read_timestamps_with_trailing_bytes", mapWith([](ArgMap* m) {
                     // These are 17 bytes: one pair of 8-byte numbers, 1 and 2, and a single byte
                     // left over. The pair is kept and the remainder dropped without a log.
                     m->insertByteArray(
                         3, QByteArray::fromHex("0100000000000000020000000000000003"));
                 }),
            0, propertiesWith([](TextMessageProperties* p) {
                // The accessor returns a reference into the bag, so the insert changes the bag
                // itself.
                p->textMessageReadTimestamps().insert(1, 2);
            }) },
        KeyCase { "unknown_key_ignored", mapWith([](ArgMap* m) {
                     // Key 8 is known and key 10 is not. Storing both shows that the unknown one
                     // does not stop the known one from being read.
                     m->insertInt64(8, 12);
                     m->insertInt64(10, 99);
                 }),
            0,
            propertiesWith([](TextMessageProperties* p) { p->setRepliedToTextMessageId(12); }) }),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The bag has no place for unknown keys, so reading and writing back loses the value under key 10,
// and the result equals a default bag byte for byte.
TEST(TextMessagePropertiesTest, UnknownKeyIsDroppedOnRewrite)
{
    ArgMap map;
    map.insertInt64(10, 99);
    const TextMessageProperties read = TextMessageProperties::fromByteArray(map.toByteArray());
    EXPECT_EQ(read.toByteArray(), TextMessageProperties().toByteArray());
}

TEST(TextMessagePropertiesTest, BytesThatAreNoPropertyMapGiveTheDefaultBagSilently)
{
    test_support::LogCapture log;
    const QByteArray garbage = QByteArray::fromHex("ffffff");
    EXPECT_EQ(TextMessageProperties::fromByteArray(garbage), TextMessageProperties());
    EXPECT_EQ(TextMessageProperties::extractTextMessageReadTimestamps(garbage).countRead(), 0);
    EXPECT_EQ(TextMessageProperties::fromByteArray(QByteArray()), TextMessageProperties());
    // A well-formed argument list with a single entry is readable data but still no property map,
    // so it is treated like the garbage above.
    ArgList odd;
    odd.appendInt16(1);
    EXPECT_EQ(TextMessageProperties::fromByteArray(odd.data()), TextMessageProperties());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(TextMessagePropertiesTest, ExtractsOnlyTheReadTimestamps)
{
    const TextMessageProperties properties = fullBag();
    EXPECT_EQ(TextMessageProperties::extractTextMessageReadTimestamps(properties.toByteArray()),
        properties.textMessageReadTimestamps());
    // The map is valid but has no key 3, which must give an empty result just as a freshly
    // constructed object does.
    ArgMap withoutKey3;
    withoutKey3.insertInt64(2, 5);
    EXPECT_EQ(TextMessageProperties::extractTextMessageReadTimestamps(withoutKey3.toByteArray()),
        TextMessageReadTimestamps());
}

// Two bags that differ only in reactions are unequal yet print the same text, so equal log output
// does not prove equal bags.
TEST(TextMessagePropertiesTest, ReactionsCountForEqualityButNotForTheLogForm)
{
    TextMessageProperties a;
    TextMessageProperties b;
    b.textMessageUserReactions().insertReaction(TextMessageUserReaction(QStringLiteral("y"), 1, 2));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.toString(), b.toString());
}

TEST(TextMessagePropertiesTest, LogForm)
{
    EXPECT_EQ(TextMessageProperties().toString(),
        QStringLiteral(
            "QString TextMessageProperties[m_priority.name()=Normal, "
            "m_lastEditedUtcMillis=0, "
            "m_textMessageReadTimestamps=TextMessageReadTimestamps[], "
            "m_issueType.name()=Task, m_issueStatus.name()=Backlog, m_issueAssignees={}, "
            "m_dateTimeDuration.toDebugString()=DateTimeDuration[Null], "
            "m_repliedToTextMessageId=-1]"));
    // Assignees print in sorted order, so 9 and 2 appear as {2,9}, and a read time prints as
    // id:time, here 3:10.
    TextMessageProperties properties;
    properties.setIssueAssignees(FlatSet<qint64>({ 9, 2 }));
    properties.textMessageReadTimestamps().insert(3, 10);
    EXPECT_TRUE(properties.toString().contains(
        QStringLiteral("m_textMessageReadTimestamps=TextMessageReadTimestamps[3:10]")));
    EXPECT_TRUE(properties.toString().contains(QStringLiteral("m_issueAssignees={2,9}")));
}

} // namespace
