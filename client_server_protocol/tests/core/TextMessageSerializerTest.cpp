/*
 * Checks how single text messages and sets of them are turned into bytes, including the writer
 * that stops at a size limit. A message is a list of ten typed elements, and a set is a list whose
 * elements are the byte forms of its messages. The helpers build messages of an exact size, so the
 * budget cases can place the limit right on an element boundary or one byte below it. Failure
 * tests capture the log and start from a filled output, which must stay unchanged.
 */
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using client_server_protocol_impl::TextMessageSerializer;

namespace {

// Derives both timestamps from the id, so messages with different ids also differ there and
// swapped time fields would show: id 11 gives 1011 and 2011.
TextMessage makeTextMessage(qint64 id, const QString& text = QStringLiteral("hello"))
{
    return TextMessage(id, 2, 3, 0, TextMessageType(TextMessageType::Issue),
        TextMarkupType(TextMarkupType::TextMarkdown), text, TextMessageProperties(), 1000 + id,
        2000 + id);
}

/// A message whose own byte form takes exactly `size` bytes.
TextMessage textMessageOfSize(qint64 id, int size)
{
    // Measures the same message with empty text, then fills the difference with ASCII letters,
    // which take one byte each. The requested size must therefore not be below this fixed part.
    const int fixedSize
        = int(TextMessageSerializer::toByteArray(makeTextMessage(id, QString())).size());
    const TextMessage message = makeTextMessage(id, QString(size - fixedSize, QLatin1Char('t')));
    // Guards the helper itself: if text were stored with another width per letter, the budget
    // cases would rest on wrong sizes.
    EXPECT_EQ(TextMessageSerializer::toByteArray(message).size(), size);
    return message;
}

/// Messages whose set elements take the given sizes (each 5 bytes more than the message).
TextMessageSet setOfElementSizes(const QList<int>& elementSizes)
{
    QList<TextMessage> messages;
    for (int i = 0; i < elementSizes.size(); ++i) {
        // Ids count up from 1, so the sorted set keeps the order of the given sizes. An element of
        // 300 bytes needs a message of 295.
        messages.append(textMessageOfSize(i + 1, elementSizes.at(i) - 5));
    }
    return TextMessageSet(messages);
}

// Writes the type and markup as raw numbers, so a test can send values that the enumerations do
// not have.
ArgList textMessageArgs(qint16 type, qint8 markup)
{
    ArgList args;
    args.appendInt64(1);
    args.appendInt64(2);
    args.appendInt64(3);
    args.appendInt64(0);
    args.appendInt16(type);
    args.appendInt8(markup);
    args.appendString(QStringLiteral("x"));
    args.appendByteArray(TextMessageProperties().toByteArray());
    args.appendInt64(4);
    args.appendInt64(5);
    return args;
}

} // namespace

TEST(TextMessageSerializerTest, MessageRoundTripsWithItsTenElements)
{
    // The text mixes ASCII, two-byte letters and an emoji that is a surrogate pair in QString, so
    // a loss in the text encoding would show.
    const TextMessage message = makeTextMessage(11, QStringLiteral("Grüße 👋"));
    const QByteArray bytes = TextMessageSerializer::toByteArray(message);
    ArgList expected;
    expected.appendInt64(11);
    expected.appendInt64(2);
    expected.appendInt64(3);
    expected.appendInt64(0);
    expected.appendInt16(256);
    expected.appendInt8(3);
    expected.appendString(QStringLiteral("Grüße 👋"));
    expected.appendByteArray(TextMessageProperties().toByteArray());
    expected.appendInt64(1011);
    expected.appendInt64(2011);
    EXPECT_EQ(bytes, expected.data());
    TextMessage read;
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(bytes, &read));
    EXPECT_EQ(read, message);
}

TEST(TextMessageSerializerTest, NullMessageIsZeroBytes)
{
    // A null message has a form of its own, zero bytes, so it reads back as null. Relations and
    // charts differ here, as their null state is lost.
    EXPECT_TRUE(TextMessageSerializer::toByteArray(TextMessage()).isEmpty());
    TextMessage read = makeTextMessage(1);
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());

    const TextMessageSet withNull(QList<TextMessage> { TextMessage() });
    ArgList args;
    ASSERT_TRUE(
        ArgList::fromByteArray(TextMessageSerializer::toByteArray(withNull, 1000, nullptr), &args));
    ASSERT_EQ(args.size(), 1);
    // Starts with a filler, so an empty result proves that getByteArray stored the element.
    QByteArray element("x");
    ASSERT_TRUE(args.getByteArray(0, &element));
    EXPECT_TRUE(element.isEmpty());
}

TEST(TextMessageSerializerTest, EnumerationsOutsideTheirTablesReadAsDefaults)
{
    test_support::LogCapture log;
    TextMessage read;
    // The type 300 is in no table, yet the read succeeds with Regular and one logged message. An
    // unknown number thus does not make the message unreadable.
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(textMessageArgs(300, 3).data(), &read));
    EXPECT_EQ(read.textMessageType().value(), TextMessageType::Regular);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 1);

    ASSERT_TRUE(TextMessageSerializer::fromByteArray(textMessageArgs(0, 9).data(), &read));
    EXPECT_EQ(read.textMarkupType().value(), TextMarkupType::TextPlain);
}

TEST(TextMessageSerializerTest, WrongElementTypeFailsAndKeepsTheOutput)
{
    ArgList args = textMessageArgs(0, 1);
    ArgList wrongType;
    // The first four elements are valid 64-bit ids. The fifth is an int32 where an int16 is
    // expected, which is why the message names index 4.
    for (int i = 0; i < 4; ++i) {
        wrongType.appendInt64(i);
    }
    wrongType.appendInt32(0);
    const TextMessage before = makeTextMessage(99);
    TextMessage read = before;
    test_support::LogCapture log;
    EXPECT_FALSE(TextMessageSerializer::fromByteArray(wrongType.data(), &read));
    EXPECT_FALSE(TextMessageSerializer::fromByteArray(QByteArray::fromHex("ee"), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("\"Cannot read qint16 by index 4\""),
            QStringLiteral("\"Cannot create ArgList from QByteArray\"") }));
    EXPECT_EQ(read, before);
}

// One row for the budget test: the sizes of the set elements, the limit in bytes, and how many
// leading elements must be written.
struct BudgetCase
{
    QList<int> elementSizes;
    int maxSize;
    int expectedCount;
};

class TextMessageSerializerBudgetTest : public ::testing::TestWithParam<BudgetCase>
{
};

// The writer takes elements from the front and stops at the first that does not fit. With sizes
// 300, 600, 200 and a limit of 850, the second would reach 900, so one is written, although the
// 200 after it would still fit. A total equal to the limit fits: 300 and 400 pass at 700 but not
// at 699.
TEST_P(TextMessageSerializerBudgetTest, WritesTheLongestPrefixThatFits)
{
    const BudgetCase& c = GetParam();
    const TextMessageSet set = setOfElementSizes(c.elementSizes);
    // No valid count is -1, so a writer that failed to store its result would be noticed.
    int count = -1;
    const QByteArray bytes = TextMessageSerializer::toByteArray(set, c.maxSize, &count);
    EXPECT_EQ(count, c.expectedCount);
    EXPECT_EQ(
        bytes, TextMessageSerializer::toByteArray(set.mid(0, c.expectedCount), INT_MAX, nullptr));
    // The count is optional, and asking for it must not change the bytes.
    EXPECT_EQ(TextMessageSerializer::toByteArray(set, c.maxSize, nullptr), bytes);
    // A negative limit acts like 0, so the result is empty and the bound has to be raised to 0.
    EXPECT_LE(bytes.size(), qMax(c.maxSize, 0));

    // Cropping a set must follow the same rule as the writer, or the two would disagree on how
    // many messages fit.
    TextMessageSet cropped = set;
    TextMessageSerializer::cropByMaxSerializedSize(c.maxSize, &cropped);
    EXPECT_EQ(cropped.list(), set.mid(0, c.expectedCount).list());
}

// Sizes are set elements (message plus 5 bytes); a message with default properties takes at
// least 185 bytes, so the pattern 100, 200, 100 is shifted to 300, 400, 300.
INSTANTIATE_TEST_SUITE_P(Budgets, TextMessageSerializerBudgetTest,
    ::testing::Values(BudgetCase { { 300, 400, 300 }, 700, 2 },
        BudgetCase { { 300, 400, 300 }, 699, 1 }, BudgetCase { { 300, 400, 300 }, 999, 2 },
        BudgetCase { { 300, 400, 300 }, 1000, 3 }, BudgetCase { { 300, 400, 300 }, INT_MAX, 3 },
        BudgetCase { { 300, 600, 200 }, 850, 1 }, BudgetCase { { 300, 400, 300 }, 0, 0 },
        BudgetCase { { 300, 400, 300 }, -5, 0 }, BudgetCase { { 300 }, 299, 0 },
        BudgetCase { { 300 }, 300, 1 }, BudgetCase { {}, 100, 0 }, BudgetCase { {}, 0, 0 }),
    [](const ::testing::TestParamInfo<BudgetCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, and they must be
        // unique, so a negative limit is spelled out: sizes 300, 400, 300 with -5 give
        // sizes_300_400_300_max_minus_5.
        std::string name = "sizes";
        for (const int size : info.param.elementSizes) {
            name += "_" + std::to_string(size);
        }
        const int maxSize = info.param.maxSize;
        return name + "_max_"
            + (maxSize < 0 ? "minus_" + std::to_string(-maxSize) : std::to_string(maxSize));
    });

TEST(TextMessageSerializerTest, BudgetedWriterLeavesTheCallersSetAlone)
{
    const TextMessageSet set = setOfElementSizes({ 300, 400, 300 });
    TextMessageSet copy = set;
    int count = 0;
    // Only the first element of 300 bytes fits into 350, but the crop must not reach the set
    // passed in.
    TextMessageSerializer::toByteArray(copy, 350, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(copy.size(), 3);
}

TEST(TextMessageSerializerTest, SetIsSortedByIdWithoutDuplicates)
{
    // Ids arrive as 9, 4, 9. The read set is ordered 4, 9, and the repeat is dropped without
    // failing the read.
    ArgList args;
    args.appendByteArray(TextMessageSerializer::toByteArray(makeTextMessage(9)));
    args.appendByteArray(TextMessageSerializer::toByteArray(makeTextMessage(4)));
    args.appendByteArray(
        TextMessageSerializer::toByteArray(makeTextMessage(9, QStringLiteral("dup"))));
    TextMessageSet read;
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(args.data(), &read));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).textMessageId(), 4);
    EXPECT_EQ(read.at(1).textMessageId(), 9);

    ASSERT_TRUE(TextMessageSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(TextMessageSerializerTest, SetWithOneBadMessageGivesNothing)
{
    ArgList args;
    args.appendByteArray(TextMessageSerializer::toByteArray(makeTextMessage(1)));
    // Cuts a valid message after 20 bytes, so the outer list is intact and only the nested message
    // cannot be parsed.
    args.appendByteArray(textMessageArgs(0, 1).data().left(20));
    const TextMessageSet before(QList<TextMessage> { makeTextMessage(50) });
    TextMessageSet read = before;
    test_support::LogCapture log;
    EXPECT_FALSE(TextMessageSerializer::fromByteArray(args.data(), &read));
    // The first message was fine, but it must not show up in the output: a set is read as a whole
    // or not at all.
    EXPECT_EQ(read.list(), before.list());
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1);

    // The outer list parses, but its only element is a string, so the failure is reported for
    // index 0 before any message is read.
    ArgList notByteArray;
    notByteArray.appendString(QStringLiteral("x"));
    log.clear();
    EXPECT_FALSE(TextMessageSerializer::fromByteArray(notByteArray.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("\"Cannot read QByteArray by index 0\"") });
}
