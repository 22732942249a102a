#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"

#include "test_support/src/Printers.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

TextMessage message(qint64 id, const QString& text = QStringLiteral("hello"), qint64 roomId = 3)
{
    return TextMessage(id, 7, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain, text,
        TextMessageProperties(), 100, 200);
}

QList<qint64> idsOf(const TextMessageSet& set)
{
    QList<qint64> ids;
    for (const TextMessage& textMessage : set) {
        ids.append(textMessage.textMessageId());
    }
    return ids;
}

TEST(TextMessageTest, NullMessage)
{
    const TextMessage null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.textMessageId(), 0);
    EXPECT_EQ(null.userId(), 0);
    EXPECT_EQ(null.roomId(), 0);
    EXPECT_EQ(null.parentTextMessageId(), 0);
    EXPECT_EQ(null.textMessageType(), TextMessageType::Regular);
    EXPECT_EQ(null.textMarkupType(), TextMarkupType::TextPlain);
    EXPECT_TRUE(null.text().isNull());
    EXPECT_EQ(null.properties(), TextMessageProperties());
    EXPECT_EQ(null.createdUtcMillis(), 0);
    EXPECT_EQ(null.lastModifiedUtcMillis(), 0);
    EXPECT_EQ(null.toString(), QStringLiteral("QString TextMessage[Null]"));
    EXPECT_FALSE(message(1).isNull());
}

TEST(TextMessageTest, CommentsHaveAPositiveParent)
{
    EXPECT_FALSE(TextMessage::isParentTextMessageIdDefined(0));
    EXPECT_FALSE(TextMessage::isParentTextMessageIdDefined(-1));
    EXPECT_TRUE(TextMessage::isParentTextMessageIdDefined(1));
    for (const qint64 parent : { 0LL, -1LL, 1LL }) {
        const TextMessage m(1, 2, 3, parent, TextMessageType::Regular, TextMarkupType::TextPlain,
            QString(), TextMessageProperties(), 0, 0);
        EXPECT_EQ(m.isComment(), parent > 0) << parent;
    }
}

TEST(TextMessageTest, EqualityComparesEveryField)
{
    TextMessage a = message(1);
    TextMessage b = a;
    EXPECT_EQ(a, b);
    b.setLastModifiedUtcMillis(201);
    EXPECT_NE(a, b);
    b = a;
    b.properties().setPriority(TextMessagePriority::Low);
    EXPECT_NE(a, b);
    b = a;
    b.setText(QStringLiteral("other"));
    EXPECT_NE(a, b);
    b = a;
    b.setTextMarkupType(TextMarkupType::TextHtml);
    EXPECT_NE(a, b);
    b = a;
    b.setTextMessageType(TextMessageType::Meeting);
    EXPECT_NE(a, b);
    EXPECT_EQ(b.lastModifiedUtcMillis(), a.lastModifiedUtcMillis());
}

TEST(TextMessageTest, EqualByDatabaseKeysAndParentIgnoresTheRest)
{
    const TextMessage a(1, 2, 3, 4, TextMessageType::Regular, TextMarkupType::TextPlain,
        QStringLiteral("a"), TextMessageProperties(), 10, 20);
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::Blocker);
    const TextMessage b(1, 2, 3, 4, TextMessageType::Issue, TextMarkupType::TextCode,
        QStringLiteral("b"), properties, 11, 21);
    EXPECT_TRUE(TextMessage::isEqualByDatabaseKeysAndParent(a, b));
    for (int field = 0; field < 4; ++field) {
        qint64 keys[4] = { 1, 2, 3, 4 };
        keys[field] += 10;
        const TextMessage c(keys[0], keys[1], keys[2], keys[3], TextMessageType::Regular,
            TextMarkupType::TextPlain, QStringLiteral("a"), TextMessageProperties(), 10, 20);
        EXPECT_FALSE(TextMessage::isEqualByDatabaseKeysAndParent(a, c)) << field;
    }
}

TEST(TextMessageTest, MakeUnreadLeavesTheChangingUserAloneAtTheNewModificationTime)
{
    TextMessage m = message(1);
    m.properties().textMessageReadTimestamps().insert(3, 1);
    m.properties().textMessageReadTimestamps().insert(7, 2);
    m.properties().textMessageReadTimestamps().insert(9, 3);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    m.makeUnread(7);
    EXPECT_GE(m.lastModifiedUtcMillis(), before);
    TextMessageReadTimestamps expected;
    expected.insert(7, m.lastModifiedUtcMillis());
    EXPECT_EQ(m.properties().textMessageReadTimestamps(), expected);
    EXPECT_EQ(m.createdUtcMillis(), 100);
}

TEST(TextMessageTest, LogForm)
{
    TextMessageProperties properties;
    const TextMessage m(5, 7, 3, 2, TextMessageType::Issue, TextMarkupType::TextMarkdown,
        QStringLiteral("hi"), properties, 100, 200);
    EXPECT_EQ(m.toString(),
        QStringLiteral("QString TextMessage[m_textMessageId=5, m_userId=7, m_roomId=3, "
                       "m_parentTextMessageId=2, m_textMessageType.name()=Issue, "
                       "m_textMarkupType.name()=TextMarkdown, m_text=hi, m_properties=")
            + properties.toString()
            + QStringLiteral(", m_createdUtcMillis=100, m_lastModifiedUtcMillis=200]"));
}

TEST(TextMessageSetTest, BuildsSortedWithoutDuplicateIds)
{
    const TextMessageSet set(QList<TextMessage> {
        message(5, QStringLiteral("a")), message(3), message(5, QStringLiteral("b")), message(1) });
    EXPECT_EQ(idsOf(set), QList<qint64>({ 1, 3, 5 }));
    const QString text = set.findByTextMessageId(5).text();
    EXPECT_TRUE(text == QStringLiteral("a") || text == QStringLiteral("b"));
    EXPECT_EQ(set.textMessageIds(), FlatSet<qint64>({ 1, 3, 5 }));
}

TEST(TextMessageSetTest, InsertPlacesOrReplaces)
{
    TextMessageSet set;
    set.insert(message(3));
    EXPECT_EQ(idsOf(set), QList<qint64>({ 3 }));
    set.insert(message(1));
    set.insert(message(5));
    set.insert(message(4));
    EXPECT_EQ(idsOf(set), QList<qint64>({ 1, 3, 4, 5 }));

    TextMessage replacement(4, 9, 8, 0, TextMessageType::Meeting, TextMarkupType::TextHtml,
        QStringLiteral("new"), TextMessageProperties(), 1, 2);
    set.insert(replacement);
    EXPECT_EQ(set.size(), 4);
    EXPECT_EQ(set.findByTextMessageId(4), replacement);
    set.insert(message(5, QStringLiteral("last")));
    EXPECT_EQ(set.size(), 4);
    EXPECT_EQ(set.at(3).text(), QStringLiteral("last"));
}

TEST(TextMessageSetTest, LookupsOfMissingIdsAndRooms)
{
    const TextMessageSet set(
        QList<TextMessage> { message(1, QStringLiteral("x"), 10), message(3) });
    EXPECT_TRUE(set.findByTextMessageId(2).isNull());
    EXPECT_FALSE(set.containsByTextMessageId(2));
    EXPECT_TRUE(set.containsByTextMessageId(3));
    EXPECT_TRUE(set.containsTextMessagesFromRoom(10));
    EXPECT_FALSE(set.containsTextMessagesFromRoom(11));
    EXPECT_FALSE(TextMessageSet().containsTextMessagesFromRoom(0));
}

TEST(TextMessageSetTest, SingleMessageConstructorKeepsEvenTheNullMessage)
{
    const TextMessageSet set { TextMessage() };
    ASSERT_EQ(set.size(), 1);
    EXPECT_TRUE(set.at(0).isNull());
}

struct MidCase
{
    qint64 position;
    qint64 length;
    QList<qint64> expected;
};

class TextMessageSetMidTest : public ::testing::TestWithParam<MidCase>
{
};

TEST_P(TextMessageSetMidTest, SelectsAClippedWindow)
{
    const MidCase c = GetParam();
    const TextMessageSet set(QList<TextMessage> { message(1), message(2), message(3), message(4) });
    EXPECT_EQ(idsOf(set.mid(c.position, c.length)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextMessageSetMidTest,
    ::testing::Values(MidCase { 0, 4, { 1, 2, 3, 4 } }, MidCase { 0, 10, { 1, 2, 3, 4 } },
        MidCase { 0, 2, { 1, 2 } }, MidCase { 2, -1, { 3, 4 } }, MidCase { 5, 1, {} },
        MidCase { 4, 1, {} }),
    [](const ::testing::TestParamInfo<MidCase>& info) {
        const qint64 length = info.param.length;
        return "from_" + std::to_string(info.param.position) + "_length_"
            + (length < 0 ? "all" : std::to_string(length));
    });

TEST(TextMessageSetTest, LogForm)
{
    EXPECT_EQ(TextMessageSet().toString(), QStringLiteral("QString TextMessageSet[]"));
    const TextMessageSet set(QList<TextMessage> { message(2), message(1) });
    EXPECT_EQ(set.toString(),
        QStringLiteral("QString TextMessageSet[") + message(1).toString() + QStringLiteral(", ")
            + message(2).toString() + QStringLiteral("]"));
}

} // namespace
