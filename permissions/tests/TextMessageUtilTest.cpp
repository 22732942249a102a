/*
 * Checks how message text and meeting times are worked out against an engine that holds three
 * known users. Mentions are turned into stored tags and back, messages are reduced to plain text,
 * and a room's next meeting is guessed from its earlier ones. SetUp must create the users first,
 * because a mention becomes a tag only if its name belongs to a user in the engine. The case
 * tables feed parameterized tests, one body per table, while the plain tests cover the out lists,
 * the lookup by message id and the logged failure.
 */
#include "permissions/src/TextMessageUtil.h"

#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

using engine_test::UsersRoomsTestFixture;

// Both lengths are in milliseconds, the unit of the meeting starts and durations compared below.
constexpr qint64 kHour = 3600000;
constexpr qint64 kDay = 86400000;
// 2026-12-17 00:00 UTC, a UTC midnight.
constexpr qint64 kToday = 20439 * kDay;

// Users with fixed ids, so that the stored forms can be written out in full.
class TextMessageUtilTest : public UsersRoomsTestFixture
{
protected:
    void SetUp() override
    {
        // The ids don't follow the order of creation, so a list sorted by id differs from one in
        // order of mention. The dot in one name and the @ in another test where a typed name ends.
        createUser(7, QStringLiteral("dana"));
        createUser(3, QStringLiteral("bob.smith"));
        createUser(12, QStringLiteral("eve@corp.example"));
    }

    void createUser(qint64 userId, const QString& userName)
    {
        engine()->userEngine()->createUser(makeUser(userId, userName));
    }

    // Builds a new object for each call, so nothing but the engine's data carries over from one
    // conversion to the next.
    TextMessageUtil util() const { return TextMessageUtil(engine()); }
};

// One round trip: typed text becomes stored text, which is then shown again. In these rows the
// shown text equals the typed one, since doubling a literal @ is undone on the way back.
struct MentionCase
{
    // Becomes part of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* typed;
    const char* stored;
    const char* shown;
    // Index in the shown text of the first character after the @ of each mention. In "mail me @
    // home, @dana" the second @ is at 16, so the position is 17.
    QList<qint32> positions;
    // Ascending and without duplicates, whatever the order of mention; both directions must report
    // the same list.
    QList<qint64> userIds;
};

// The fixture already is a gtest test class, so only the parameter interface is added here;
// TestWithParam would bring in a second test base.
class TextMessageUtilMentionTest : public TextMessageUtilTest,
                                   public ::testing::WithParamInterface<MentionCase>
{
};

TEST_P(TextMessageUtilMentionTest, ConvertsTypedToStoredAndBack)
{
    const MentionCase& c = GetParam();
    QList<qint64> typedIds;
    const QString stored = util().convertUserTagsToUserIds(QString::fromUtf8(c.typed), &typedIds);
    EXPECT_EQ(stored, QString::fromUtf8(c.stored));
    EXPECT_EQ(typedIds, c.userIds);

    QList<qint32> positions;
    QList<qint64> shownIds;
    // Takes the result of the first conversion, not the expected text of the row, so this is a
    // true round trip; a wrong first step can make these checks fail too.
    EXPECT_EQ(util().convertUserTagsToUserNames(stored, &positions, &shownIds),
        QString::fromUtf8(c.shown));
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(shownIds, c.userIds);
}

INSTANTIATE_TEST_SUITE_P(Mentions, TextMessageUtilMentionTest,
    ::testing::Values(MentionCase { "LiteralAtAndMention", "mail me @ home, @dana",
                          "mail me @@ home, @user#7", "mail me @ home, @dana", { 17 }, { 7 } },
        MentionCase { "TypedTagOfNoUserStaysLiteral", "@user#5", "@@user#5", "@user#5", {}, {} },
        MentionCase { "SameUserTwice", "@dana and @dana", "@user#7 and @user#7", "@dana and @dana",
            { 1, 11 }, { 7 } },
        MentionCase { "IdsSortedWithoutDuplicates", "@dana @bob.smith @dana",
            "@user#7 @user#3 @user#7", "@dana @bob.smith @dana", { 1, 7, 18 }, { 3, 7 } },
        MentionCase {
            "TrailingDotIsNoPartOfName", "see @dana.", "see @user#7.", "see @dana.", { 5 }, { 7 } },
        MentionCase { "EmailShapedNeedsWholeName", "ask @dana@corp.example",
            "ask @@dana@@corp.example", "ask @dana@corp.example", {}, {} },
        MentionCase { "EmailShapedUserName", "ask @eve@corp.example", "ask @user#12",
            "ask @eve@corp.example", { 5 }, { 12 } },
        MentionCase {
            "UnknownNameStaysLiteral", "hi @nobody", "hi @@nobody", "hi @nobody", {}, {} }),
    [](const ::testing::TestParamInfo<MentionCase>& info) { return info.param.name; });

// Starts from stored text, which allows forms that the typed direction doesn't give here, such as
// a tag whose user doesn't exist.
struct StoredCase
{
    const char* name;
    const char* stored;
    const char* shown;
    QList<qint32> positions;
    QList<qint64> userIds;
};

class TextMessageUtilStoredTest : public TextMessageUtilTest,
                                  public ::testing::WithParamInterface<StoredCase>
{
};

TEST_P(TextMessageUtilStoredTest, ShowsStoredText)
{
    const StoredCase& c = GetParam();
    QList<qint32> positions;
    QList<qint64> userIds;
    EXPECT_EQ(util().convertUserTagsToUserNames(QString::fromUtf8(c.stored), &positions, &userIds),
        QString::fromUtf8(c.shown));
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(userIds, c.userIds);
}

// Pairs of @ are read as literals first, and an @ left over starts a tag. In "@@@user#3" the pair
// gives one @ and the third opens the tag, so the name starts at 2. An id too large for 64 bits
// leaves its tag as text, yet "@@a" before it is still reduced. An accented letter counts as one
// UTF-16 unit and the emoji as two, which puts the last name at 5.
INSTANTIATE_TEST_SUITE_P(StoredTexts, TextMessageUtilStoredTest,
    ::testing::Values(
        StoredCase { "OddRunKeepsLiteralAts", "@@@user#3", "@@bob.smith", { 2 }, { 3 } },
        StoredCase { "DeletedUserReadsUnknown", "@@@user#4", "@@unknown4", {}, {} },
        StoredCase { "EvenRunIsLiteral", "@@user#3 x@@y", "@user#3 x@y", {}, {} },
        StoredCase { "OverflowingIdIsLiteral", "@@a @user#99999999999999999999",
            "@a @user#99999999999999999999", {}, {} },
        StoredCase { "PositionsCountUtf16Units", "\xc3\xa9\xf0\x9f\x98\x80 @user#7",
            "\xc3\xa9\xf0\x9f\x98\x80 @dana", { 5 }, { 7 } }),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

TEST_F(TextMessageUtilTest, TypedIdListIsEmptiedButShownListsAreAppendedTo)
{
    // Starts with stale ids to show that the list is emptied even when the text holds no mention.
    QList<qint64> typedIds { 99, 100 };
    util().convertUserTagsToUserIds(QStringLiteral("no mention"), &typedIds);
    EXPECT_TRUE(typedIds.isEmpty());

    // These lists keep what they held. The new position goes to the end, giving 40 then 1, but the
    // new id 7 is placed before 99, so the id list stays sorted. A caller who wants the result of
    // one text alone must pass empty lists.
    QList<qint32> positions { 40 };
    QList<qint64> shownIds { 99 };
    util().convertUserTagsToUserNames(QStringLiteral("@user#7"), &positions, &shownIds);
    EXPECT_EQ(positions, (QList<qint32> { 40, 1 }));
    EXPECT_EQ(shownIds, (QList<qint64> { 7, 99 }));
}

TEST_F(TextMessageUtilTest, ConvertsWithoutOutLists)
{
    // The out lists are optional in both directions.
    EXPECT_EQ(util().convertUserTagsToUserIds(QStringLiteral("@dana")), QStringLiteral("@user#7"));
    EXPECT_EQ(
        util().convertUserTagsToUserNames(QStringLiteral("@user#7")), QStringLiteral("@dana"));
}

struct PlainTextCase
{
    const char* name;
    TextMarkupType::Value markup;
    const char* text;
    bool removeEmptyLines;
    bool simplifySpaces;
    bool singleLine;
    const char* expected;
};

class TextMessageUtilPlainTextTest : public TextMessageUtilTest,
                                     public ::testing::WithParamInterface<PlainTextCase>
{
};

TEST_P(TextMessageUtilPlainTextTest, MakesPlainText)
{
    const PlainTextCase& c = GetParam();
    // The message is passed directly and never added to the engine, so this overload works without
    // a lookup.
    const TextMessage message(1, 7, 1, 0, TextMessageType::Regular, c.markup,
        QString::fromUtf8(c.text), TextMessageProperties(), 0, 0);
    EXPECT_EQ(
        util().textMessagePlainText(message, c.removeEmptyLines, c.simplifySpaces, c.singleLine),
        QString::fromUtf8(c.expected));
}

// A line of blanks counts as empty, so "a\n  \n\nb\n" becomes "a\nb\n" and keeps its last line
// break. For a single line, \r and \n each turn into a space, hence two spaces after the "a".
// Simplifying spaces trims each line but keeps the break between lines. User tags stay in stored
// form here.
INSTANTIATE_TEST_SUITE_P(PlainTexts, TextMessageUtilPlainTextTest,
    ::testing::Values(PlainTextCase { "PlainAsItIs", TextMarkupType::TextPlain,
                          " a \n\n b @user#7 ", false, false, false, " a \n\n b @user#7 " },
        PlainTextCase { "Html", TextMarkupType::TextHtml, "<p>Hello <b>world</b></p>", false, false,
            false, "Hello world" },
        PlainTextCase { "Markdown", TextMarkupType::TextMarkdown, "**bold** text", false, false,
            false, "bold text" },
        PlainTextCase {
            "CodeAsItIs", TextMarkupType::TextCode, "<b>x</b>", false, false, false, "<b>x</b>" },
        PlainTextCase { "RemoveEmptyLines", TextMarkupType::TextPlain, "a\n  \n\nb\n", true, false,
            false, "a\nb\n" },
        PlainTextCase {
            "SingleLine", TextMarkupType::TextPlain, "a\r\nb\nc", false, false, true, "a  b c" },
        PlainTextCase { "SimplifySpaces", TextMarkupType::TextPlain, "  a \t b  \n c ", false, true,
            false, "a b\nc" },
        PlainTextCase { "AllFlags", TextMarkupType::TextPlain, " a\n\n  \n b\t\tc ", true, true,
            true, "a b c" }),
    [](const ::testing::TestParamInfo<PlainTextCase>& info) { return info.param.name; });

TEST_F(TextMessageUtilTest, PlainTextById)
{
    const qint64 roomId = addPublicRoom({ 7 });
    const qint64 textMessageId = addTextMessage(7, roomId);
    EXPECT_EQ(util().textMessagePlainText(textMessageId, false, false, false),
        QStringLiteral("text %1").arg(textMessageId));

    // Created after the successful lookup, so it captures only what the failing one logs.
    test_support::LogCapture log;
    // An unknown id gives an empty text and one critical log entry; it doesn't throw.
    EXPECT_EQ(util().textMessagePlainText(textMessageId + 100, false, false, false), QString());
    EXPECT_EQ(
        log.criticalCount(
            QStringLiteral("TextMessage not found by textMessageId=%1.").arg(textMessageId + 100)),
        1);
}

struct MeetingCase
{
    const char* name;
    QList<qint64> meetingStarts; // in ascending id order; the last one is the highest id
    qint64 now;
    qint64 expectedStart;
    qint64 expectedDuration;
};

class TextMessageUtilMeetingTest : public TextMessageUtilTest,
                                   public ::testing::WithParamInterface<MeetingCase>
{
};

TEST_P(TextMessageUtilMeetingTest, GuessesNextMeeting)
{
    const MeetingCase& c = GetParam();
    const qint64 roomId = addPublicRoom({ 7 });
    // Gives the room a message before any meeting, so the cases without meetings don't run on an
    // empty room.
    addTextMessage(7, roomId);
    TextMessageEngine* textMessages = engine()->textMessageEngine();
    // Each meeting lasts ten minutes longer than the one before, so the guessed duration tells
    // which meeting it was taken from.
    qint64 duration = 600000;
    for (const qint64 start : c.meetingStarts) {
        TextMessageProperties properties;
        properties.setDateTimeDuration(DateTimeDuration(start, duration));
        textMessages->createTextMessage(
            TextMessage(textMessages->nextTextMessageId(), 7, roomId, 0, TextMessageType::Meeting,
                TextMarkupType::TextPlain, QStringLiteral("meeting"), properties, 1, 1));
        duration += 600000;
    }
    const DateTimeDuration guess = util().guessNextMeetingDateTimeDurationByRoomId(roomId, c.now);
    EXPECT_FALSE(guess.isNull());
    EXPECT_EQ(guess.dateTimeUtcMillis(), c.expectedStart);
    EXPECT_EQ(guess.durationMillis(), c.expectedDuration);
}

// Without a meeting the guess is the next full hour, strictly after now, for 30 minutes: 10:20 and
// 10:00 both give 11:00, and 23:40 gives midnight. Otherwise the meeting with the highest id lends
// its time of day and duration, and the day is the later of today and the day after that meeting.
// A meeting at 09:00 three days ago gives today at 09:00 even when now is 15:00, while one held
// today gives tomorrow.
INSTANTIATE_TEST_SUITE_P(Meetings, TextMessageUtilMeetingTest,
    ::testing::Values(MeetingCase { "NoneAt1020", {}, kToday + 10 * kHour + 20 * 60000,
                          kToday + 11 * kHour, 1800000 },
        MeetingCase { "NoneAt2340", {}, kToday + 23 * kHour + 40 * 60000, kToday + kDay, 1800000 },
        MeetingCase { "NoneOnTheHour", {}, kToday + 10 * kHour, kToday + 11 * kHour, 1800000 },
        MeetingCase { "ThreeDaysAgo", { kToday - 3 * kDay + 9 * kHour }, kToday + 15 * kHour,
            kToday + 9 * kHour, 600000 },
        MeetingCase { "EarlierToday", { kToday + 9 * kHour }, kToday + 15 * kHour,
            kToday + kDay + 9 * kHour, 600000 },
        MeetingCase { "InTheFuture", { kToday + 5 * kDay + 9 * kHour }, kToday + 8 * kHour,
            kToday + 6 * kDay + 9 * kHour, 600000 },
        MeetingCase { "HighestIdNotLatestTime",
            { kToday + 5 * kDay + 9 * kHour, kToday - 2 * kDay + 14 * kHour }, kToday + 8 * kHour,
            kToday + 14 * kHour, 1200000 }),
    [](const ::testing::TestParamInfo<MeetingCase>& info) { return info.param.name; });

} // namespace
