/*
 * Pins down id ranges, the cutting of an id-to-time map into pages with digests, the entity type
 * conversions, and the checksum and log forms of the chart. Expected digests come from sha1() over
 * bytes written out by hand, so a change of the byte layout shows up here. mapOfIds() and
 * makeChart() supply predictable data, and the conversion tests count log messages as well as
 * results.
 */
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityType.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace {

QByteArray sha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Both ends are included, and each id gets the time 1000 + id, so id 4 has 1004. The map is empty
// if last is below first.
EntityIdToLastModifiedMap mapOfIds(qint64 first, qint64 last)
{
    EntityIdToLastModifiedMap map;
    for (qint64 id = first; id <= last; ++id)
        map.insert(id, 1000 + id);
    return map;
}

} // namespace

TEST(EntityIdRangeTest, BoundsAndLogForm)
{
    const EntityIdRange null;
    EXPECT_TRUE(null.isNull());
    // The null range still contains 0, so only isNull() tells a caller that no range was set.
    EXPECT_TRUE(null.isInRange(0));
    EXPECT_FALSE(null.isInRange(1));
    const EntityIdRange range(3, 7);
    EXPECT_FALSE(range.isNull());
    // Both bounds belong to the range; 2 and 8 are the nearest ids outside it.
    EXPECT_TRUE(range.isInRange(3));
    EXPECT_TRUE(range.isInRange(7));
    EXPECT_FALSE(range.isInRange(2));
    EXPECT_FALSE(range.isInRange(8));
    EXPECT_EQ(null.toString(), QStringLiteral("QString EntityIdRange[Null]"));
    EXPECT_EQ(EntityIdRange(-3, 7).toString(), QStringLiteral("QString EntityIdRange[-3..7]"));
}

TEST(EntityIdToLastModifiedMapTest, PaginateWorkedExample)
{
    EntityIdToLastModifiedMap map;
    map.insert(5, 1000);
    const EntityPageList pages = map.paginate(10);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.at(0).minEntityId(), 5);
    EXPECT_EQ(pages.at(0).maxEntityId(), 5);
    // Id 5 and time 1000 (0x3e8) take 8 bytes each with the lowest byte first, hence 05 followed
    // by zeros and e8 03 followed by zeros.
    EXPECT_EQ(
        pages.at(0).checksum(), sha1(QByteArray::fromHex("0500000000000000e803000000000000")));
    // The checksum of the list hashes the raw page digests, not the entries, so with one page it
    // is the digest of a digest.
    EXPECT_EQ(pages.calculateChecksum(), sha1(pages.at(0).checksum()));
    EXPECT_EQ(pages.toString(),
        QStringLiteral("EntityPageList[{5-5:") + QString::fromLatin1(pages.at(0).checksum().toHex())
            + QStringLiteral("}]"));
    EXPECT_EQ(pages.at(0).toString(),
        QStringLiteral("QString EntityPage[m_minEntityId=5, m_maxEntityId=5, m_checksum=")
            + QString::fromLatin1(pages.at(0).checksum().toHex()) + QLatin1Char(']'));
}

TEST(EntityIdToLastModifiedMapTest, PaginateCutsByCount)
{
    // An empty map gives no page at all rather than one empty page, and the list checksum is then
    // the digest of zero bytes.
    const EntityPageList empty = EntityIdToLastModifiedMap().paginate(10);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.calculateChecksum(), sha1(QByteArray()));
    EXPECT_EQ(empty.toString(), QStringLiteral("EntityPageList[]"));

    struct Case
    {
        qint64 count;
        qint64 pageSize;
        // The expected number of entries on each page, in order; its length is the expected number
        // of pages.
        QList<qint64> pageSizes;
    };
    // 25 entries at 10 per page leave a last page of 5, while 20 entries leave no empty third
    // page. The page sizes 0 and -4 act like 1.
    const Case cases[] = { { 25, 10, { 10, 10, 5 } }, { 20, 10, { 10, 10 } }, { 3, 0, { 1, 1, 1 } },
        { 3, -4, { 1, 1, 1 } }, { 3, 1, { 1, 1, 1 } }, { 3, 100, { 3 } } };
    for (const Case& c : cases) {
        const EntityIdToLastModifiedMap map = mapOfIds(1, c.count);
        const EntityPageList pages = map.paginate(c.pageSize);
        // This has to be an ASSERT, because the loop below uses the page number as an index into
        // c.pageSizes. The message tells which case failed.
        ASSERT_EQ(pages.size(), c.pageSizes.size()) << c.count << "/" << c.pageSize;
        // The ids run from 1 without gaps, so each page must start right after the previous one:
        // 25 entries at 10 per page give 1-10, 11-20 and 21-25.
        qint64 nextId = 1;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages.at(i).minEntityId(), nextId);
            EXPECT_EQ(pages.at(i).maxEntityId(), nextId + c.pageSizes.at(i) - 1);
            nextId += c.pageSizes.at(i);
        }
    }

    // A page's digest covers exactly its entries, 16 bytes each.
    const EntityPageList pages = mapOfIds(1, 2).paginate(10);
    // The times 1001 and 1002 are 0x3e9 and 0x3ea, which gives e903 and ea03 with the low byte
    // first.
    EXPECT_EQ(pages.at(0).checksum(),
        sha1(QByteArray::fromHex("0100000000000000e903000000000000"
                                 "0200000000000000ea03000000000000")));
}

TEST(EntityIdToLastModifiedMapTest, ChangingOneTimeChangesOnePage)
{
    EntityIdToLastModifiedMap map = mapOfIds(1, 25);
    const EntityPageList before = map.paginate(10);
    // Id 15 is already there, so its time changes from 1015 to 7 and the count stays 25. Pages are
    // cut by id order and count, not by time, so 15 remains on the second page, 11-20, and the
    // bounds of that page hold while its digest changes.
    map.insert(15, 7);
    const EntityPageList after = map.paginate(10);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.at(0), before.at(0));
    EXPECT_NE(after.at(1), before.at(1));
    EXPECT_EQ(after.at(1).minEntityId(), before.at(1).minEntityId());
    EXPECT_EQ(after.at(1).maxEntityId(), before.at(1).maxEntityId());
    EXPECT_EQ(after.at(2), before.at(2));
    EXPECT_NE(after.calculateChecksum(), before.calculateChecksum());

    // Rebuilds the list checksum by hand; the page digests must be joined in page order.
    QByteArray concatenated;
    for (const EntityPage& page : after)
        concatenated += page.checksum();
    EXPECT_EQ(after.calculateChecksum(), sha1(concatenated));
}

TEST(EntityIdToLastModifiedMapTest, SubmapLatestIdsAndLogForm)
{
    const EntityIdToLastModifiedMap map = mapOfIds(1, 10);
    EXPECT_EQ(map.submap(EntityIdRange(3, 7)).entityIds(), (FlatSet<qint64> { 3, 4, 5, 6, 7 }));
    EXPECT_EQ(map.submap(EntityIdRange(3, 7)).value(4), 1004);
    // A range whose start lies above its end selects nothing and is not turned around.
    EXPECT_TRUE(map.submap(EntityIdRange(7, 3)).isEmpty());
    EXPECT_TRUE(EntityIdToLastModifiedMap().submap(EntityIdRange(1, 3)).isEmpty());
    // The bounds need not be ids of the map: of -5 to 1 only id 1 exists.
    EXPECT_EQ(map.submap(EntityIdRange(-5, 1)).entityIds(), (FlatSet<qint64> { 1 }));

    // Takes the ids strictly above the first argument and keeps at most the given number of the
    // highest. Above 5 lie 6 to 10, and a limit of 2 leaves 9 and 10. A limit of -1 keeps them
    // all, and 0 keeps none.
    EXPECT_EQ(map.latestEntityIds(5, 2), (FlatSet<qint64> { 9, 10 }));
    EXPECT_EQ(map.latestEntityIds(5, -1), (FlatSet<qint64> { 6, 7, 8, 9, 10 }));
    EXPECT_TRUE(map.latestEntityIds(10, 3).isEmpty());
    EXPECT_TRUE(map.latestEntityIds(0, 0).isEmpty());
    EXPECT_EQ(map.latestEntityIds(-100, -1), map.entityIds());

    // Id 2 is inserted first, yet the log form lists -1 first, because it follows ascending ids.
    EntityIdToLastModifiedMap small;
    small.insert(2, 20);
    small.insert(-1, 10);
    EXPECT_EQ(small.toString(), QStringLiteral("EntityIdToLastModifiedMap[-1:10, 2:20]"));
    EXPECT_EQ(
        EntityIdToLastModifiedMap().toString(), QStringLiteral("EntityIdToLastModifiedMap[]"));
}

TEST(EntityTypeTest, FromIntNameDisplayNameAll)
{
    test_support::LogCapture log;
    // 4 is a gap in the numbering, since 5 and 6 are valid, while -1 and 7 lie outside it. Each
    // failure logs one critical message, and the prefix without a number counts all three.
    EXPECT_EQ(EntityType::fromInt(4), EntityType(EntityType::Unknown));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 4")), 1);
    EXPECT_EQ(EntityType::fromInt(-1), EntityType(EntityType::Unknown));
    EXPECT_EQ(EntityType::fromInt(7), EntityType(EntityType::Unknown));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 3);

    log.clear();
    // Starts as Room, so a failed conversion that overwrote the output with Unknown would be
    // noticed.
    EntityType out(EntityType::Room);
    EXPECT_FALSE(EntityType::fromInt(4, &out));
    EXPECT_EQ(out, EntityType(EntityType::Room));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 4")), 1);
    EXPECT_TRUE(EntityType::fromInt(6, &out));
    EXPECT_EQ(out, EntityType(EntityType::LocalDataItem));
    EXPECT_EQ(EntityType::fromInt(5), EntityType(EntityType::Attachment));
    // Only the failed conversion of 4 has logged since the clear; the valid 6 and 5 add nothing.
    EXPECT_EQ(log.texts().size(), 1);

    EXPECT_EQ(EntityType(EntityType::TextMessage).displayName(), QStringLiteral("Text Message"));
    EXPECT_EQ(
        EntityType(EntityType::LocalDataItem).displayName(), QStringLiteral("Local Data Item"));
    EXPECT_EQ(EntityType(EntityType::User).name(), QStringLiteral("User"));

    log.clear();
    // The cast goes around fromInt(), which would have turned 4 into Unknown. displayName() then
    // falls back to the number as text and logs it.
    EXPECT_EQ(EntityType(static_cast<EntityType::Value>(4)).displayName(), QStringLiteral("4"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value: 4")), 1);

    const QList<EntityType>& all = EntityType::all();
    EXPECT_EQ(all,
        (QList<EntityType> { EntityType::Unknown, EntityType::User, EntityType::Room,
            EntityType::TextMessage, EntityType::Attachment, EntityType::LocalDataItem }));
    // Equal addresses show that all() hands out one shared list instead of building a new one per
    // call.
    EXPECT_EQ(&all, &EntityType::all());
}

namespace {

// The defaults form the baseline. Each argument changes a single detail, the time of user 1 or the
// pinned flag of relation (1,10), to show whether the checksum notices it.
UsersToRoomsChart makeChart(qint64 userOneModified = 100, bool isPinned = false)
{
    EntityIdToLastModifiedMap users;
    users.insert(1, userOneModified);
    users.insert(2, 200);
    users.insert(3, 300);
    EntityIdToLastModifiedMap rooms;
    rooms.insert(10, 1000);
    rooms.insert(20, 2000);
    UserToRoomRelationProperties pinned;
    pinned.setIsPinned(isPinned);
    // Listed here by room, but the set sorts them by user: (1,10), (1,20), (2,10), (3,20).
    const UserToRoomRelationSet relations(
        QList<UserToRoomRelation> { UserToRoomRelation(1, 10, pinned),
            UserToRoomRelation(2, 10, UserToRoomRelationProperties()),
            UserToRoomRelation(1, 20, UserToRoomRelationProperties()),
            UserToRoomRelation(3, 20, UserToRoomRelationProperties()) });
    return UsersToRoomsChart(1, users, rooms, relations);
}

} // namespace

TEST(UsersToRoomsChartTest, ChecksumBytes)
{
    // With empty maps and no relations, only the flag byte and the 8-byte user id are hashed, nine
    // bytes in all.
    EXPECT_EQ(UsersToRoomsChart().checksum(), sha1(QByteArray::fromHex("010000000000000000")));
    const EntityIdToLastModifiedMap none;
    EXPECT_EQ(UsersToRoomsChart(0, none, none, UserToRoomRelationSet()).checksum(),
        sha1(QByteArray::fromHex("000000000000000000")));

    EntityIdToLastModifiedMap users;
    users.insert(2, 3);
    EntityIdToLastModifiedMap rooms;
    rooms.insert(4, 5);
    const UserToRoomRelationProperties properties;
    const UsersToRoomsChart chart(7, users, rooms,
        UserToRoomRelationSet(QList<UserToRoomRelation> { UserToRoomRelation(2, 4, properties) }));
    // In order: the flag, target user 7, the user entry 2:3, the room entry 4:5 and the relation
    // of user 2 and room 4. That makes 57 bytes before the properties. Id and time differ in each
    // entry, so writing them in the wrong order would be caught.
    const QByteArray expected = QByteArray::fromHex("00"
                                                    "0700000000000000"
                                                    "0200000000000000"
                                                    "0300000000000000"
                                                    "0400000000000000"
                                                    "0500000000000000"
                                                    "0200000000000000"
                                                    "0400000000000000")
        + properties.toByteArray();
    EXPECT_EQ(chart.checksum(), sha1(expected));
    EXPECT_EQ(chart.checksum().size(), 20);
}

TEST(UsersToRoomsChartTest, ChecksumFollowsContent)
{
    // The two charts are built separately, so the digest must depend on content alone and not on
    // the object.
    EXPECT_EQ(makeChart().checksum(), makeChart().checksum());
    EXPECT_NE(makeChart(101).checksum(), makeChart().checksum());
    EXPECT_NE(makeChart(100, true).checksum(), makeChart().checksum());
}

TEST(UsersToRoomsChartTest, LogForms)
{
    const UsersToRoomsChart chart = makeChart();
    EXPECT_EQ(chart.toString(),
        QStringLiteral(
            "QString UsersToRoomsChart[m_targetUserId=1, m_userIdToLastModifiedPairs.size()=3, "
            "m_roomIdToLastModifiedPairs.size()=2, m_userToRoomRelations.size()=4]"));
    EXPECT_EQ(UsersToRoomsChart().toString(), QStringLiteral("QString UsersToRoomsChart[Null]"));
    // The expected text is put together from the toString() results of the parts, so this checks
    // how they are joined and leaves their own formats to other tests.
    EXPECT_EQ(chart.toDetailedString(),
        QStringLiteral("QString UsersToRoomsChart[m_targetUserId=1, m_userIdToLastModifiedPairs=")
            + chart.userIdToLastModifiedPairs().toString()
            + QStringLiteral(", m_roomIdToLastModifiedPairs=")
            + chart.roomIdToLastModifiedPairs().toString()
            + QStringLiteral(", m_userToRoomRelations=") + chart.userToRoomRelations().toString()
            + QLatin1Char(']'));
}
