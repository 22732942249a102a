/*
 * Pins down the byte layouts that NetworkMessageUtil writes and reads for id maps, presence
 * records, relations, pages, attachment file infos and charts. Expected bytes are either spelled
 * out in hex, for the packed fixed-width records, or built element by element in an ArgList, for
 * the typed layouts. Most readers are also given malformed input while a LogCapture is active, and
 * the checks then cover the return value, the exact critical messages in order and, in many cases,
 * the output variable, which a refused read must leave as it was. Rules for repeated keys differ
 * between the formats, so each has its own test.
 */
#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "model/media_attachments/src/AttachmentFileInfo.h"
#include "model/users_rooms/src/EntityPage.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "model/users_rooms/src/PresenceStatus.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using client_server_protocol_impl::NetworkMessageUtil;

namespace {

// Builds the message a reader logs when an argument list has the wrong shape. The quotes are part
// of the captured text, so they have to be added here.
QString wrongArgs(const ArgList& args)
{
    return QStringLiteral("Wrong args: \"") + args.toString() + QLatin1Char('"');
}

// Sets the pinned flag on each relation, so the properties are not merely the defaults and a round
// trip that lost them would show.
UserToRoomRelation makeRelation(qint64 userId, qint64 roomId, bool isModerator = false)
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(isModerator);
    properties.setIsPinned(true);
    return UserToRoomRelation(userId, roomId, properties);
}

} // namespace

TEST(NetworkMessageUtilTest, IdPairsWorkedExample)
{
    // The keys are given as 9, 3, but QMap iterates in ascending order, so the record for 3 comes
    // first. Each pair takes 16 bytes, two little-endian 64-bit words: 100 is 0x64 and 250 is
    // 0xfa.
    const QMap<qint64, qint64> map { { 9, 250 }, { 3, 100 } };
    const QByteArray bytes = NetworkMessageUtil::toByteArray(map);
    EXPECT_EQ(bytes.toHex(),
        QByteArray("0300000000000000"
                   "6400000000000000"
                   "0900000000000000"
                   "fa00000000000000"));
    // Starts with a foreign entry, so equality with the source also shows that the reader replaces
    // the old content and does not merge into it.
    QMap<qint64, qint64> read { { 1, 1 } };
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    EXPECT_EQ(read, map);

    // 32 zero bytes are two pairs with the same key 0, which collapse into one entry.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(32, '\0'), &read));
    EXPECT_EQ(read, (QMap<qint64, qint64> { { 0, 0 } }));
    // Zero bytes are a valid empty map, not an error, and they clear what the previous read left
    // behind.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(NetworkMessageUtil::toByteArray(QMap<qint64, qint64>()).isEmpty());
}

TEST(NetworkMessageUtilTest, IdPairsFirstOccurrenceOfAKeyWins)
{
    // Two pairs share the key 5, with the values 1 and 2. The reader keeps 1, the opposite of the
    // presence and id-to-bytes readers, where the later value wins.
    const QByteArray bytes = QByteArray::fromHex("0500000000000000"
                                                 "0100000000000000"
                                                 "0500000000000000"
                                                 "0200000000000000");
    QMap<qint64, qint64> read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    EXPECT_EQ(read, (QMap<qint64, qint64> { { 5, 1 } }));
}

TEST(NetworkMessageUtilTest, IdPairsWithBadLengthAreRefused)
{
    // 20 is not a multiple of 8 at all, while 8 and 24 hold whole words but leave a key without
    // its value. Only multiples of 16 are whole pairs.
    for (const int length : { 20, 8, 24 }) {
        QMap<qint64, qint64> read { { 7, 7 } };
        test_support::LogCapture log;
        EXPECT_FALSE(NetworkMessageUtil::fromByteArray(QByteArray(length, '\1'), &read)) << length;
        EXPECT_EQ(log.texts(QtCriticalMsg),
            QStringList {
                QStringLiteral("Invalid byteArray.length(): ") + QString::number(length) });
        // The length is refused before anything reaches the output, so the old entry survives.
        EXPECT_EQ(read, (QMap<qint64, qint64> { { 7, 7 } }));
    }
}

TEST(NetworkMessageUtilTest, PresenceRecordsWorkedExample)
{
    // Each record takes 9 bytes, the 64-bit little-endian id followed by one status byte: 3 for
    // Away and 1 for Offline. There is no count or separator, so the reader relies on the fixed
    // width alone.
    const QMap<qint64, PresenceStatus> map { { 3, PresenceStatus(PresenceStatus::Away) },
        { 9, PresenceStatus(PresenceStatus::Offline) } };
    const QByteArray bytes = NetworkMessageUtil::toByteArray(map);
    EXPECT_EQ(bytes.toHex(),
        QByteArray("030000000000000003"
                   "090000000000000001"));
    QMap<qint64, PresenceStatus> read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    EXPECT_EQ(read, map);
    // A ragged tail is dropped without a word.
    test_support::LogCapture log;
    // 18 valid bytes plus 2 give 20, which still holds two whole records. Unlike the id pairs, a
    // bad length is no failure here.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes + QByteArray(2, '\7'), &read));
    EXPECT_EQ(read, map);
    // Eight bytes are one short of a record, so the read succeeds with no entries and empties the
    // map.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(8, '\1'), &read));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(NetworkMessageUtilTest, PresenceRecordsLaterKeyWinsAndUnknownStatusIsUndefined)
{
    QMap<qint64, PresenceStatus> read;
    // The same id comes first as Away (3) and then as Offline (1), and the second record
    // overwrites the first.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray::fromHex("050000000000000003"
                                                                      "050000000000000001"),
        &read));
    EXPECT_EQ(
        read, (QMap<qint64, PresenceStatus> { { 5, PresenceStatus(PresenceStatus::Offline) } }));

    test_support::LogCapture log;
    ASSERT_TRUE(
        NetworkMessageUtil::fromByteArray(QByteArray::fromHex("010000000000000004"), &read));
    // The fallback is Away on purpose: if the entry were missing, value() would return Away and
    // the check would fail, so Undefined must really be stored under key 1.
    EXPECT_EQ(read.value(1, PresenceStatus(PresenceStatus::Away)),
        PresenceStatus(PresenceStatus::Undefined));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
}

TEST(NetworkMessageUtilTest, IdToBytesRoundTrips)
{
    const QMap<qint64, QByteArray> map { { 2, QByteArray("b") }, { 1, QByteArray("a") } };
    const QByteArray bytes = NetworkMessageUtil::toByteArray(map);
    // The layout is a flat argument list that alternates key and value in ascending key order,
    // without a leading count, whatever order the map was written in.
    ArgList expected;
    expected.appendInt64(1);
    expected.appendByteArray("a");
    expected.appendInt64(2);
    expected.appendByteArray("b");
    EXPECT_EQ(bytes, expected.data());
    // The byte form and the argument form must stay the same list, because the two readers below
    // take one each and have to agree.
    EXPECT_EQ(NetworkMessageUtil::toArgs(map), expected);
    QMap<qint64, QByteArray> read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    EXPECT_EQ(read, map);
    ASSERT_TRUE(NetworkMessageUtil::fromArgs(expected, &read));
    EXPECT_EQ(read, map);
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(NetworkMessageUtilTest, IdToBytesRepeatedKeyTakesTheLaterValue)
{
    // Key 1 appears twice, first with A and then with B. The later pair overwrites the earlier one
    // and the read still succeeds.
    ArgList args;
    args.appendInt64(1);
    args.appendByteArray("A");
    args.appendInt64(1);
    args.appendByteArray("B");
    QMap<qint64, QByteArray> read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(args.data(), &read));
    EXPECT_EQ(read, (QMap<qint64, QByteArray> { { 1, QByteArray("B") } }));
}

TEST(NetworkMessageUtilTest, IdToBytesRefusals)
{
    // Three elements leave the key 2 without a value, so the list cannot be split into pairs.
    ArgList oddSize;
    oddSize.appendInt64(1);
    oddSize.appendByteArray("A");
    oddSize.appendInt64(2);
    // The number of elements is right here, but the value is a string where a byte array is
    // required. Elements carry their type, and the reader does not convert between the two.
    ArgList valueIsString;
    valueIsString.appendInt64(1);
    valueIsString.appendString(QStringLiteral("A"));

    const QMap<qint64, QByteArray> before { { 9, QByteArray("keep") } };
    QMap<qint64, QByteArray> read = before;
    test_support::LogCapture log;
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(oddSize.data(), &read));
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(valueIsString.data(), &read));
    // A single 0xff byte does not parse as an argument list, so it gives a different message from
    // a list that parses but has the wrong shape.
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(QByteArray::fromHex("ff"), &read));
    EXPECT_FALSE(NetworkMessageUtil::fromArgs(oddSize, &read));
    // The messages follow the order of the four calls. The last one equals the first, because
    // fromArgs reports the same faulty list as fromByteArray does.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList { wrongArgs(oddSize), wrongArgs(valueIsString),
            QStringLiteral("Cannot create args"), wrongArgs(oddSize) }));
    EXPECT_EQ(read, before);
}

TEST(NetworkMessageUtilTest, IdToStringsIsWrittenAsPairs)
{
    // Key 2 has an empty list and must still be written as a pair, so a key without strings does
    // not vanish from the bytes.
    const QMap<qint64, QList<QString>> map { { 4, { QStringLiteral("x"), QStringLiteral("y") } },
        { 2, {} } };
    ArgList expected;
    expected.appendInt64(2);
    expected.appendStringList({});
    expected.appendInt64(4);
    expected.appendStringList({ QStringLiteral("x"), QStringLiteral("y") });
    EXPECT_EQ(NetworkMessageUtil::toByteArray(map), expected.data());
    EXPECT_TRUE(NetworkMessageUtil::toByteArray(QMap<qint64, QList<QString>>()).isEmpty());
}

TEST(NetworkMessageUtilTest, RelationRoundTripsWithItsFields)
{
    const UserToRoomRelation relation = makeRelation(4, 9, true);
    const QByteArray bytes = NetworkMessageUtil::toByteArray(relation);
    // A relation is three elements: user id, room id, and the properties in their own byte form,
    // nested as one byte array.
    ArgList expected;
    expected.appendInt64(4);
    expected.appendInt64(9);
    expected.appendByteArray(relation.properties().toByteArray());
    EXPECT_EQ(bytes, expected.data());
    UserToRoomRelation read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    EXPECT_EQ(read, relation);

    // The null relation is written with its fields and reads back as a relation.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(
        NetworkMessageUtil::toByteArray(UserToRoomRelation()), &read));
    // The null state has no mark of its own in the bytes: ids 0 and 0 with default properties come
    // back as an ordinary relation, so isNull() does not survive the trip.
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.userId(), 0);
    EXPECT_EQ(read.roomId(), 0);
}

TEST(NetworkMessageUtilTest, SingleItemReadersRefuseZeroBytes)
{
    test_support::LogCapture log;
    UserToRoomRelation relation;
    EntityPage page(1, 2, "c");
    AttachmentFileInfo info;
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(QByteArray(), &relation));
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(QByteArray(), &page));
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(QByteArray(), &info));
    // Zero bytes parse as an argument list without elements, so the failure is reported as wrong
    // arguments of an empty list and not as a list that cannot be created.
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList(3, wrongArgs(ArgList())));
    EXPECT_EQ(page, EntityPage(1, 2, "c"));

    // Both containers start with one item, so an empty result shows that the reader cleared them.
    // For lists, zero bytes simply mean no items.
    QList<UserToRoomRelation> relations { makeRelation(1, 1) };
    EntityPageList pages(QList<EntityPage> { page });
    log.clear();
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &relations));
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &pages));
    EXPECT_TRUE(relations.isEmpty());
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(NetworkMessageUtilTest, PageListRoundTripsAndReportsBadItems)
{
    const EntityPageList pages(QList<EntityPage> { EntityPage(1, 50, QByteArray::fromHex("aa")),
        EntityPage(51, 90, QByteArray::fromHex("bb")) });
    EntityPageList read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(NetworkMessageUtil::toByteArray(pages), &read));
    EXPECT_EQ(read, pages);

    // The first item is valid and the second has the wrong element type. A reader that stored
    // items as it went would leave one page in the output, which the last check of this test rules
    // out.
    ArgList secondIsInt64;
    secondIsInt64.appendByteArray(NetworkMessageUtil::toByteArray(pages.at(0)));
    secondIsInt64.appendInt64(5);
    test_support::LogCapture log;
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(secondIsInt64.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { wrongArgs(secondIsInt64) });

    // Here the second item is a byte array, as required, but its content is no valid page.
    ArgList badPage;
    badPage.appendInt64(1);
    badPage.appendString(QStringLiteral("no"));
    ArgList secondIsBadPage;
    secondIsBadPage.appendByteArray(NetworkMessageUtil::toByteArray(pages.at(0)));
    secondIsBadPage.appendByteArray(badPage.data());
    log.clear();
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(secondIsBadPage.data(), &read));
    // The inner reader logs its own list first, then the outer reader reports the whole list, so
    // one bad page gives two messages.
    EXPECT_EQ(
        log.texts(QtCriticalMsg), (QStringList { wrongArgs(badPage), wrongArgs(secondIsBadPage) }));
    EXPECT_EQ(read, pages);
}

TEST(NetworkMessageUtilTest, AttachmentFileInfoRoundTripsAndWantsABool)
{
    const AttachmentFileInfo info(12, true, 4096, QByteArray::fromHex("beef"));
    AttachmentFileInfo read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(NetworkMessageUtil::toByteArray(info), &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.attachmentId(), 12);
    EXPECT_TRUE(read.isFileExistOnServer());
    EXPECT_EQ(read.uploadedPartSize(), 4096);
    EXPECT_EQ(read.uploadedPartChecksum(), QByteArray::fromHex("beef"));

    // An int8 holding 1 stands where the bool belongs. The reader goes by the element type, so a
    // number is not taken as true.
    ArgList int8InsteadOfBool;
    int8InsteadOfBool.appendInt64(12);
    int8InsteadOfBool.appendInt8(1);
    int8InsteadOfBool.appendInt64(4096);
    int8InsteadOfBool.appendByteArray("c");
    test_support::LogCapture log;
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(int8InsteadOfBool.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { wrongArgs(int8InsteadOfBool) });
    EXPECT_EQ(read.uploadedPartSize(), 4096);
}

TEST(NetworkMessageUtilTest, ChartRoundTripsAndDropsRepeatedMemberships)
{
    // The membership of user 2 in room 7 is listed twice. The chart is built from the first two
    // relations only, and the full list is used further down as raw input.
    const QList<UserToRoomRelation> relations { makeRelation(2, 7), makeRelation(1, 7),
        makeRelation(2, 7) };
    const UsersToRoomsChart chart(5,
        EntityIdToLastModifiedMap(QMap<qint64, qint64> { { 1, 100 }, { 2, 200 } }),
        EntityIdToLastModifiedMap(QMap<qint64, qint64> { { 7, 700 } }),
        UserToRoomRelationSet(QList<UserToRoomRelation> { relations.at(0), relations.at(1) }));
    UsersToRoomsChart read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(NetworkMessageUtil::toByteArray(chart), &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.targetUserId(), 5);
    EXPECT_EQ(read.userIdToLastModifiedPairs(), chart.userIdToLastModifiedPairs());
    EXPECT_EQ(read.roomIdToLastModifiedPairs(), chart.roomIdToLastModifiedPairs());
    EXPECT_EQ(read.userToRoomRelations().relations(), chart.userToRoomRelations().relations());

    ArgList withRepeat;
    withRepeat.appendInt64(5);
    // Empty byte arrays stand for empty id maps, so only the relations matter in this list.
    withRepeat.appendByteArray(QByteArray());
    withRepeat.appendByteArray(QByteArray());
    withRepeat.appendByteArray(NetworkMessageUtil::toByteArray(relations));
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(withRepeat.data(), &read));
    // Three relations are read but only two are kept. User 1 comes first although it was written
    // second, since the set orders its relations.
    ASSERT_EQ(read.userToRoomRelations().size(), 2);
    EXPECT_EQ(read.userToRoomRelations().relations().at(0).userId(), 1);
}

TEST(NetworkMessageUtilTest, NullChartIsWrittenAsTargetZeroAndEmptyParts)
{
    const QByteArray bytes = NetworkMessageUtil::toByteArray(UsersToRoomsChart());
    ArgList expected;
    expected.appendInt64(0);
    expected.appendByteArray(QByteArray());
    expected.appendByteArray(QByteArray());
    expected.appendByteArray(QByteArray());
    EXPECT_EQ(bytes, expected.data());
    UsersToRoomsChart read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    // As with a single relation, the null state is lost: target 0 with three empty parts reads
    // back as a chart that is not null.
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.targetUserId(), 0);
    EXPECT_TRUE(read.userIdToLastModifiedPairs().isEmpty());
    EXPECT_TRUE(read.userToRoomRelations().isEmpty());
}

TEST(NetworkMessageUtilTest, ChartWithBadPairsLogsTwice)
{
    ArgList args;
    args.appendInt64(5);
    // 20 bytes are no whole number of 16-byte pairs, so the id pair reader fails inside the chart
    // reader. Both log, the inner one first.
    args.appendByteArray(QByteArray(20, '\0'));
    args.appendByteArray(QByteArray());
    args.appendByteArray(QByteArray());
    const UsersToRoomsChart before(9, {}, {}, {});
    UsersToRoomsChart read = before;
    test_support::LogCapture log;
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(args.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("Invalid byteArray.length(): 20"), wrongArgs(args) }));
    // The target id 5 was readable before the bad part was met, yet the old target 9 stays, so the
    // output is assigned only after all parts were read.
    EXPECT_EQ(read.targetUserId(), 9);

    // With one element instead of four, the shape check of the chart itself fails and no inner
    // reader gets to log anything.
    ArgList missing;
    missing.appendInt64(5);
    log.clear();
    EXPECT_FALSE(NetworkMessageUtil::fromByteArray(missing.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { wrongArgs(missing) });
}
