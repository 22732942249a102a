#include "storage_cache/src/impl/text_message_cache/UserIdsByRoomIdCache.h"

#include "foundation/misc/src/DataLayerException.h"
#include "storage_cache/tests/TextMessageDerivedCacheTest.h"
#include "test_support/src/Printers.h"

#include <functional>

namespace storage_cache_test {

namespace {

class UserIdsByRoomIdCacheTest : public TextMessageDerivedCacheTest
{
protected:
    UserIdsByRoomIdCacheTest()
        : m_cache(storageDao())
    { }

    QList<qint64> authors(qint64 roomId) { return m_cache.userIdsByRoomId(roomId).list(); }

    void insert(const TextMessage& textMessage) { insertAndNotify(&m_cache, textMessage); }
    void remove(qint64 textMessageId) { deleteAndNotify(&m_cache, textMessageId); }

    storage_cache_impl::UserIdsByRoomIdCache m_cache;
};

TEST_F(UserIdsByRoomIdCacheTest, LoadsARoomOnceAndKeepsItThroughKnownAuthors)
{
    store(message(1, 4, 10));
    store(message(2, 2, 10, 1));
    store(message(3, 4, 10));
    store(message(4, 7, 20));
    EXPECT_EQ(authors(10), QList<qint64>({ 2, 4 }));
    EXPECT_EQ(m_cache.size(), 1);

    // Rows the cache was not told of show that neither the request nor the insertion of a
    // known author's message went back to the storage.
    store(message(5, 9, 10));
    EXPECT_EQ(authors(10), QList<qint64>({ 2, 4 }));
    insert(message(6, 2, 10));
    EXPECT_EQ(authors(10), QList<qint64>({ 2, 4 }));

    m_cache.clear();
    EXPECT_EQ(m_cache.size(), 0);
    EXPECT_EQ(authors(10), QList<qint64>({ 2, 4, 9 }));
}

TEST_F(UserIdsByRoomIdCacheTest, ANewAuthorTakesItsSortedPlace)
{
    store(message(1, 2, 10));
    store(message(2, 8, 10));
    authors(10);

    insert(message(3, 5, 10, 1));
    EXPECT_EQ(authors(10), QList<qint64>({ 2, 5, 8 }));
    insert(message(4, 1, 10));
    EXPECT_EQ(authors(10), QList<qint64>({ 1, 2, 5, 8 }));
}

TEST_F(UserIdsByRoomIdCacheTest, AnInsertionIntoARoomNotCachedLoadsIt)
{
    store(message(1, 3, 10));
    insert(message(2, 6, 10));
    EXPECT_EQ(m_cache.size(), 1);

    // Loaded then, so a later row behind its back does not show.
    store(message(3, 9, 10));
    EXPECT_EQ(authors(10), QList<qint64>({ 3, 6 }));
}

TEST_F(UserIdsByRoomIdCacheTest, ADeletionDropsTheRoomAndTheStorageDecidesAgain)
{
    store(message(1, 3, 10));
    store(message(2, 6, 10));
    store(message(3, 3, 10));
    store(message(4, 5, 20));
    authors(10);
    authors(20);

    remove(2);
    EXPECT_EQ(m_cache.size(), 1);
    EXPECT_EQ(authors(10), QList<qint64>({ 3 }));

    // The author has another message left: still listed after the reload.
    remove(1);
    EXPECT_EQ(authors(10), QList<qint64>({ 3 }));
    EXPECT_EQ(authors(20), QList<qint64>({ 5 }));
}

TEST_F(UserIdsByRoomIdCacheTest, AnEmptyRoomIsCachedAsAnEmptySet)
{
    ensureRoom(10);
    EXPECT_EQ(authors(10), QList<qint64>());
    EXPECT_EQ(m_cache.size(), 1);
    store(message(1, 3, 10));
    EXPECT_EQ(authors(10), QList<qint64>());
}

TEST_F(UserIdsByRoomIdCacheTest, AFailedLoadCachesNothingAndRaisesOutOfTheNotice)
{
    store(message(1, 3, 10));
    renameTable(QStringLiteral("TEXT_MESSAGE"), QStringLiteral("AWAY"));
    EXPECT_THROW(m_cache.onTextMessageInserted(message(1, 3, 10)), DataLayerException);
    EXPECT_EQ(m_cache.size(), 0);

    renameTable(QStringLiteral("AWAY"), QStringLiteral("TEXT_MESSAGE"));
    EXPECT_EQ(authors(10), QList<qint64>({ 3 }));
}

struct UpdateCase
{
    const char* name;
    std::function<TextMessage(TextMessage)> change;
    QList<qint64> authorsOfRoom10;
    QList<qint64> authorsOfRoom20;
};

void PrintTo(const UpdateCase& row, std::ostream* os) { *os << row.name; }

class UserIdsByRoomIdCacheUpdateTest : public UserIdsByRoomIdCacheTest,
                                       public testing::WithParamInterface<UpdateCase>
{
};

TEST_P(UserIdsByRoomIdCacheUpdateTest, DropsTheOldRoomOnlyWhenKeysOrParentChange)
{
    store(message(1, 3, 10));
    store(message(2, 4, 10));
    store(message(3, 5, 20));
    authors(10);
    authors(20);
    // Behind the cache's back: visible only where a room is read again.
    store(message(4, 8, 10));

    const TextMessage old = storageDao()->findTextMessageByTextMessageId(2);
    const TextMessage changed = GetParam().change(old);
    m_cache.onTextMessageUpdated(storeUpdate(changed), old);

    EXPECT_EQ(authors(10), GetParam().authorsOfRoom10);
    EXPECT_EQ(authors(20), GetParam().authorsOfRoom20);
}

TextMessage withText(TextMessage textMessage)
{
    textMessage.setText(QStringLiteral("edited"));
    textMessage.properties().setRepliedToTextMessageId(1);
    return textMessage;
}

TextMessage rebuilt(const TextMessage& textMessage, qint64 userId, qint64 roomId, qint64 parentId)
{
    return TextMessage(textMessage.textMessageId(), userId, roomId, parentId,
        textMessage.textMessageType(), textMessage.textMarkupType(), textMessage.text(),
        textMessage.properties(), textMessage.createdUtcMillis(),
        textMessage.lastModifiedUtcMillis());
}

INSTANTIATE_TEST_SUITE_P(Rows, UserIdsByRoomIdCacheUpdateTest,
    testing::Values(UpdateCase { "TextAndProperties", withText, { 3, 4 }, { 5 } },
        UpdateCase { "Author",
            [](TextMessage m) { return rebuilt(m, 6, m.roomId(), m.parentTextMessageId()); },
            { 3, 6, 8 }, { 5 } },
        UpdateCase { "Parent", [](TextMessage m) { return rebuilt(m, m.userId(), m.roomId(), 1); },
            { 3, 4, 8 }, { 5 } },
        // The new room stays cached and gains the author in place.
        UpdateCase { "Room",
            [](TextMessage m) { return rebuilt(m, m.userId(), 20, m.parentTextMessageId()); },
            { 3, 8 }, { 4, 5 } }),
    [](const testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace storage_cache_test
