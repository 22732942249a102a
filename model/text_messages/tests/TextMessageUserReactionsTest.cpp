#include "model/text_messages/src/TextMessageUserReactions.h"

#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QDateTime>
#include <QDebug>

#include <gtest/gtest.h>

namespace {

const QString kThumbsUp = QString::fromUcs4(U"\U0001F44D");
const QString kJoy = QString::fromUcs4(U"\U0001F602");
const QString kHeart = QString::fromUcs4(U"\u2764");

// Two groups: thumbs up by user 5 at 1000 and user 7 at 2000, then joy by user 9 at 1500.
TextMessageUserReactions exampleReactions()
{
    TextMessageUserReactions reactions;
    reactions.insertReaction(TextMessageUserReaction(kThumbsUp, 5, 1000));
    reactions.insertReaction(TextMessageUserReaction(kThumbsUp, 7, 2000));
    reactions.insertReaction(TextMessageUserReaction(kJoy, 9, 1500));
    return reactions;
}

const QByteArray kExampleBytes = QByteArray::fromHex(
    "06020000001a04000000f09f918d060200000008050000000000000008e80300000000000008070000000000"
    "000008d0070000000000001a04000000f09f9882060100000008090000000000000008dc05000000000000");

TEST(TextMessageUserReactionTest, NullReactions)
{
    const TextMessageUserReaction null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.userId(), -1);
    EXPECT_EQ(null.reactionTimestampUtc(), 0);
    EXPECT_TRUE(TextMessageUserReaction(QString(), 4, 10).isNull());
    EXPECT_TRUE(TextMessageUserReaction(kJoy, -2, 10).isNull());
    EXPECT_FALSE(TextMessageUserReaction(QLatin1String(""), 4, 10).isNull());
    // Two null reactions are equal whatever their other fields hold.
    EXPECT_EQ(TextMessageUserReaction(QString(), 4, 10), TextMessageUserReaction(kJoy, -2, 99));
    EXPECT_NE(TextMessageUserReaction(kJoy, 4, 10), TextMessageUserReaction(kJoy, 4, 11));
    EXPECT_NE(TextMessageUserReaction(kJoy, 4, 10), null);
}

TEST(TextMessageUserReactionTest, TextFormPrintsCodePoints)
{
    EXPECT_EQ(TextMessageUserReaction(kThumbsUp, 5, 1000).toString(),
        QStringLiteral("TextMessageReaction[emoticonUnicodeText=\"U0001f44d\", userId=5, "
                       "m_reactionTimestampUtc=1000]"));
    const QString withSelector = kHeart + QChar(0xFE0F);
    EXPECT_EQ(TextMessageUserReaction(withSelector, 1, 2).toString(),
        QStringLiteral("TextMessageReaction[emoticonUnicodeText=\"U00002764U0000fe0f\", "
                       "userId=1, m_reactionTimestampUtc=2]"));
    EXPECT_EQ(TextMessageUserReaction().toString(), QStringLiteral("TextMessageReaction[Null]"));
}

TEST(TextMessageUserReactionTest, StreamsWithoutQuotesAndKeepsTheStreamState)
{
    QString text;
    {
        QDebug debug(&text);
        debug << TextMessageUserReaction(kJoy, 9, 1500) << QStringLiteral("after");
    }
    EXPECT_EQ(text,
        QStringLiteral("TextMessageReaction[emoticonUnicodeText=\"U0001f602\", userId=9, "
                       "m_reactionTimestampUtc=1500] \"after\" "));
}

TEST(TextMessageUserReactionListTest, ConstructorDropsNullReactionsAndSortsStably)
{
    const TextMessageUserReactionList group({ TextMessageUserReaction(kJoy, 3, 30),
        TextMessageUserReaction(kJoy, -2, 10), TextMessageUserReaction(kJoy, 4, 20),
        TextMessageUserReaction(kJoy, 6, 20), TextMessageUserReaction(kJoy, 4, 40) });
    ASSERT_EQ(group.reactionCount(), 4);
    EXPECT_EQ(group.reactionAt(0).userId(), 4);
    EXPECT_EQ(group.reactionAt(1).userId(), 6);
    EXPECT_EQ(group.reactionAt(2).userId(), 3);
    // Duplicate users survive the constructor.
    EXPECT_EQ(group.reactionAt(3).userId(), 4);
    EXPECT_EQ(group.reactionIndexBy(4), 0);
}

TEST(TextMessageUserReactionListTest, ConstructorKeepsUsersFourAndThree)
{
    const TextMessageUserReactionList group({ TextMessageUserReaction(kJoy, 3, 30),
        TextMessageUserReaction(kJoy, -2, 10), TextMessageUserReaction(kJoy, 4, 20) });
    ASSERT_EQ(group.reactionCount(), 2);
    EXPECT_EQ(group.reactionAt(0).userId(), 4);
    EXPECT_EQ(group.reactionAt(1).userId(), 3);
}

TEST(TextMessageUserReactionListTest, InsertGoesBeforeEqualTimestampsAndReplacesTheUser)
{
    TextMessageUserReactionList group;
    group.insertReaction(TextMessageUserReaction(kJoy, 1, 100));
    group.insertReaction(TextMessageUserReaction(kJoy, 2, 300));
    group.insertReaction(TextMessageUserReaction(kJoy, 3, 100));
    ASSERT_EQ(group.reactionCount(), 3);
    EXPECT_EQ(group.reactionAt(0).userId(), 3);
    EXPECT_EQ(group.reactionAt(1).userId(), 1);
    EXPECT_EQ(group.reactionAt(2).userId(), 2);

    group.insertReaction(TextMessageUserReaction(kJoy, 2, 50));
    ASSERT_EQ(group.reactionCount(), 3);
    EXPECT_EQ(group.reactionAt(0), TextMessageUserReaction(kJoy, 2, 50));

    group.insertReaction(TextMessageUserReaction());
    EXPECT_EQ(group.reactionCount(), 3);
}

TEST(TextMessageUserReactionListTest, LookupsOutOfRangeGiveTheSharedNullReaction)
{
    TextMessageUserReactionList group({ TextMessageUserReaction(kJoy, 1, 100) });
    EXPECT_EQ(&group.reactionAt(-1), &TextMessageUserReaction::sharedNull());
    EXPECT_EQ(&group.reactionAt(1), &TextMessageUserReaction::sharedNull());
    EXPECT_EQ(&group[5], &TextMessageUserReaction::sharedNull());
    EXPECT_EQ(group.reactionBy(42).userId(), -1);
    EXPECT_EQ(group.reactionBy(42).reactionTimestampUtc(), 0);
    EXPECT_EQ(group.reactionIndexBy(42), -1);
    EXPECT_FALSE(group.containsUserReaction(42));
    EXPECT_TRUE(group.takeReactionAt(3).isNull());
    group.removeReactionAt(-1);
    EXPECT_FALSE(group.removeUserReaction(42));
    EXPECT_EQ(group.reactionCount(), 1);

    EXPECT_EQ(group.takeReactionAt(0), TextMessageUserReaction(kJoy, 1, 100));
    EXPECT_TRUE(group.isEmpty());
    EXPECT_EQ(group.toString(), QStringLiteral("TextMessageUserReactionList[empty]"));
}

TEST(TextMessageUserReactionsTest, LookupsThatFindNothingGiveTheSharedValues)
{
    const TextMessageUserReactions reactions = exampleReactions();
    EXPECT_EQ(&reactions.reactionGroupAt(2), &TextMessageUserReactionList::sharedEmpty());
    EXPECT_EQ(&reactions.reactionGroupAt(-1), &TextMessageUserReactionList::sharedEmpty());
    EXPECT_EQ(&reactions.reactionGroupBy(QString()), &TextMessageUserReactionList::sharedEmpty());
    EXPECT_EQ(
        &reactions.reactionGroupBy(QLatin1String("")), &TextMessageUserReactionList::sharedEmpty());
    EXPECT_EQ(&reactions.reactionGroupBy(kHeart), &TextMessageUserReactionList::sharedEmpty());
    EXPECT_EQ(&reactions.reactionBy(4), &TextMessageUserReaction::sharedNull());
    EXPECT_TRUE(reactions.emoticonUnicodeTextOfGroupAt(2).isNull());
    EXPECT_EQ(reactions.emoticonUnicodeTextOfGroupAt(1), kJoy);
    EXPECT_EQ(reactions.reactionGroupBy(kJoy).reactionAt(0).userId(), 9);
    EXPECT_EQ(reactions.reactionBy(7), TextMessageUserReaction(kThumbsUp, 7, 2000));
}

TEST(TextMessageUserReactionsTest, ToggleAddsAndTheSameEmoticonAgainRemoves)
{
    TextMessageUserReactions reactions;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    reactions.toggleUserReaction(5, kThumbsUp);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(reactions.reactionGroupCount(), 1);
    ASSERT_EQ(reactions.reactionGroupAt(0).reactionCount(), 1);
    const TextMessageUserReaction& reaction = reactions.reactionBy(5);
    EXPECT_EQ(reaction.emoticonUnicodeText(), kThumbsUp);
    EXPECT_GE(reaction.reactionTimestampUtc(), before);
    EXPECT_LE(reaction.reactionTimestampUtc(), after);

    reactions.toggleUserReaction(5, kThumbsUp);
    EXPECT_TRUE(reactions.isEmpty());
    EXPECT_TRUE(reactions.toByteArray().isEmpty());
}

TEST(TextMessageUserReactionsTest, ToggleAnotherEmoticonMovesTheUser)
{
    TextMessageUserReactions reactions;
    reactions.insertReaction(TextMessageUserReaction(kThumbsUp, 5, 10));
    reactions.toggleUserReaction(5, kHeart);
    ASSERT_EQ(reactions.reactionGroupCount(), 1);
    EXPECT_TRUE(reactions.reactionGroupBy(kThumbsUp).isEmpty());
    EXPECT_EQ(reactions.emoticonUnicodeTextOfGroupAt(0), kHeart);
    EXPECT_EQ(reactions.reactionBy(5).emoticonUnicodeText(), kHeart);
    EXPECT_GT(reactions.reactionBy(5).reactionTimestampUtc(), 10);
}

TEST(TextMessageUserReactionsTest, ToggleWithAnEmptyTextRemovesOnlyAnExistingReaction)
{
    TextMessageUserReactions reactions = exampleReactions();
    reactions.toggleUserReaction(4, QString());
    EXPECT_EQ(reactions, exampleReactions());
    reactions.toggleUserReaction(9, QLatin1String(""));
    ASSERT_EQ(reactions.reactionGroupCount(), 1);
    EXPECT_EQ(reactions.emoticonUnicodeTextOfGroupAt(0), kThumbsUp);
}

TEST(TextMessageUserReactionsTest, ToggleWithANegativeUserChangesNothing)
{
    TextMessageUserReactions reactions = exampleReactions();
    reactions.toggleUserReaction(-1, kHeart);
    reactions.toggleUserReaction(-1, kThumbsUp);
    reactions.toggleUserReaction(-1, QString());
    EXPECT_EQ(reactions, exampleReactions());
}

TEST(TextMessageUserReactionsTest, AdjustOrdersGroupsLargestFirstAndStably)
{
    // Sizes 1 and 3, in that order as read from bytes.
    TextMessageUserReactions reactions;
    reactions.insertReaction(TextMessageUserReaction(kJoy, 1, 10));
    reactions.insertReaction(TextMessageUserReaction(kHeart, 2, 10));
    reactions.insertReaction(TextMessageUserReaction(kHeart, 3, 11));
    reactions.insertReaction(TextMessageUserReaction(kHeart, 4, 12));
    const TextMessageUserReactions read
        = TextMessageUserReactions::fromByteArray(reactions.toByteArray());
    ASSERT_EQ(read.emoticonUnicodeTextOfGroupAt(0), kJoy);
    TextMessageUserReactions adjusted = read;
    adjusted.adjust();
    EXPECT_EQ(adjusted.emoticonUnicodeTextOfGroupAt(0), kHeart);
    EXPECT_EQ(adjusted.emoticonUnicodeTextOfGroupAt(1), kJoy);

    // Sizes 2 and 1, then a new group of size 1 appended by a toggle stays behind the older one.
    TextMessageUserReactions three;
    three.insertReaction(TextMessageUserReaction(kThumbsUp, 1, 10));
    three.insertReaction(TextMessageUserReaction(kThumbsUp, 2, 11));
    three.insertReaction(TextMessageUserReaction(kJoy, 3, 12));
    three.toggleUserReaction(4, kHeart);
    ASSERT_EQ(three.reactionGroupCount(), 3);
    EXPECT_EQ(three.emoticonUnicodeTextOfGroupAt(0), kThumbsUp);
    EXPECT_EQ(three.emoticonUnicodeTextOfGroupAt(1), kJoy);
    EXPECT_EQ(three.emoticonUnicodeTextOfGroupAt(2), kHeart);
}

TEST(TextMessageUserReactionsTest, TakeLeavesTheEmptiedGroupAndRemoveAdjusts)
{
    TextMessageUserReactions reactions = exampleReactions();
    EXPECT_EQ(reactions.takeReactionBy(9), TextMessageUserReaction(kJoy, 9, 1500));
    EXPECT_EQ(reactions.reactionGroupCount(), 2);
    EXPECT_TRUE(reactions.reactionGroupAt(1).isEmpty());
    EXPECT_TRUE(reactions.takeReactionBy(9).isNull());

    EXPECT_FALSE(reactions.removeUserReaction(9));
    EXPECT_EQ(reactions.reactionGroupCount(), 2);
    EXPECT_TRUE(reactions.removeUserReaction(7));
    EXPECT_EQ(reactions.reactionGroupCount(), 1);
}

TEST(TextMessageUserReactionsTest, ByteFormOfTheWorkedExample)
{
    const TextMessageUserReactions reactions = exampleReactions();
    EXPECT_EQ(reactions.toByteArray().toHex(), kExampleBytes.toHex());
    EXPECT_EQ(TextMessageUserReactions::fromByteArray(kExampleBytes), reactions);
}

TEST(TextMessageUserReactionsTest, ToggledValuesRoundTrip)
{
    TextMessageUserReactions reactions;
    reactions.toggleUserReaction(1, kJoy);
    reactions.toggleUserReaction(2, kHeart);
    reactions.toggleUserReaction(3, kHeart);
    reactions.toggleUserReaction(1, kHeart);
    reactions.toggleUserReaction(4, kThumbsUp);
    test_support::LogCapture log;
    const TextMessageUserReactions read
        = TextMessageUserReactions::fromByteArray(reactions.toByteArray());
    EXPECT_EQ(read, reactions);
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(TextMessageUserReactionsTest, ReadingKeepsEmptyGroupsAndDropsNullReactions)
{
    ArgList args;
    args.appendInt32(2);
    args.appendString(kJoy);
    args.appendInt32(0);
    args.appendString(kHeart);
    args.appendInt32(2);
    args.appendInt64(-3);
    args.appendInt64(5);
    args.appendInt64(8);
    args.appendInt64(6);
    args.appendInt64(99); // after the last declared group: ignored
    const TextMessageUserReactions read = TextMessageUserReactions::fromByteArray(args.data());
    ASSERT_EQ(read.reactionGroupCount(), 2);
    EXPECT_TRUE(read.reactionGroupAt(0).isEmpty());
    ASSERT_EQ(read.reactionGroupAt(1).reactionCount(), 1);
    EXPECT_EQ(read.reactionGroupAt(1).reactionAt(0), TextMessageUserReaction(kHeart, 8, 6));
}

struct BadBytesCase
{
    const char* name;
    QByteArray bytes;
    const char* error;
};

class TextMessageUserReactionsBadBytesTest : public ::testing::TestWithParam<BadBytesCase>
{
};

TEST_P(TextMessageUserReactionsBadBytesTest, GivesAnEmptyValueAndLogsTheReaderError)
{
    const BadBytesCase c = GetParam();
    test_support::LogCapture log;
    const TextMessageUserReactions read = TextMessageUserReactions::fromByteArray(c.bytes);
    EXPECT_TRUE(read.isEmpty());
    ASSERT_EQ(log.texts(QtCriticalMsg).size(), 1);
    EXPECT_EQ(log.texts(QtCriticalMsg).at(0), QString::fromUtf8(c.error));
}

QByteArray firstNotInt32()
{
    ArgList args;
    args.appendInt64(1);
    return args.data();
}

QByteArray countExceedsElements()
{
    ArgList args;
    args.appendInt32(1);
    args.appendString(QStringLiteral("x"));
    args.appendInt32(2);
    args.appendInt64(5);
    args.appendInt64(10);
    return args.data();
}

QByteArray hugeGroupCount()
{
    ArgList args;
    args.appendInt32(0x7fffffff);
    args.appendString(QStringLiteral("x"));
    args.appendInt32(0x7fffffff);
    return args.data();
}

INSTANTIATE_TEST_SUITE_P(Inputs, TextMessageUserReactionsBadBytesTest,
    ::testing::Values(BadBytesCase { "not_an_arg_list", QByteArray::fromHex("ffffff"),
                          "Cannot create ArgList from QByteArray" },
        BadBytesCase { "first_not_int32", firstNotInt32(), "Cannot read qint32 by index 0" },
        BadBytesCase {
            "count_exceeds_elements", countExceedsElements(), "Cannot read qint64 by index 5" },
        BadBytesCase { "huge_counts", hugeGroupCount(), "Cannot read qint64 by index 3" }),
    [](const ::testing::TestParamInfo<BadBytesCase>& info) {
        return std::string(info.param.name);
    });

TEST(TextMessageUserReactionsTest, TextForms)
{
    EXPECT_EQ(
        TextMessageUserReactions().toString(), QStringLiteral("TextMessageUserReactions[empty]"));
    EXPECT_EQ(exampleReactions().toString(),
        QStringLiteral("TextMessageUserReactions[TextMessageUserReactionList["
                       "TextMessageReaction[emoticonUnicodeText=\"U0001f44d\", userId=5, "
                       "m_reactionTimestampUtc=1000],"
                       "TextMessageReaction[emoticonUnicodeText=\"U0001f44d\", userId=7, "
                       "m_reactionTimestampUtc=2000]],"
                       "TextMessageUserReactionList["
                       "TextMessageReaction[emoticonUnicodeText=\"U0001f602\", userId=9, "
                       "m_reactionTimestampUtc=1500]]]"));
}

TEST(TextMessageUserReactionsTest, EqualityIsOrderSensitive)
{
    TextMessageUserReactions a;
    a.insertReaction(TextMessageUserReaction(kJoy, 1, 10));
    a.insertReaction(TextMessageUserReaction(kHeart, 2, 10));
    TextMessageUserReactions b;
    b.insertReaction(TextMessageUserReaction(kHeart, 2, 10));
    b.insertReaction(TextMessageUserReaction(kJoy, 1, 10));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a);
}

} // namespace
