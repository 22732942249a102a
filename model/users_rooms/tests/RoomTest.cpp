/*
 * Pins the behaviour of the room value types, the sorted set that holds them and the picture
 * records. Two local helpers build rooms with fixed timestamps and turn a set into its id list, so
 * the set tests compare contents and order in one step. Byte forms are checked by round trip, by
 * reading the written map back key by key, and by feeding partial or unreadable input. Where a bad
 * value should be reported or passed over in silence, a log capture counts the messages.
 */
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserPicture.h"
#include "serialization/src/ArgMap.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

// The timestamps 10 and 20 are fixed and reappear in the expected log text of a room. The default
// type Public matters as well: the filter test relies on it for room 2.
Room makeRoom(
    qint64 id, RoomType::Value type = RoomType::Public, const QString& name = QStringLiteral("r"))
{
    return Room(id, type, name, RoomProperties(), 10, 20);
}

// Keeps the iteration order of the set, so comparing with a plain list checks the sorting as well
// as the membership.
QList<qint64> idsOf(const RoomSet& set)
{
    QList<qint64> ids;
    for (const Room& room : set.rooms())
        ids.append(room.roomId());
    return ids;
}

} // namespace

TEST(RoomTypeTest, FromIntNameAll)
{
    test_support::LogCapture log;
    EXPECT_EQ(RoomType::fromInt(1), RoomType(RoomType::Public));
    EXPECT_EQ(RoomType::fromInt(0), RoomType(RoomType::Private));
    EXPECT_EQ(log.texts().size(), 0);
    // An unknown number becomes Private and leaves one critical message that names the number. The
    // two valid conversions before it must log nothing.
    EXPECT_EQ(RoomType::fromInt(2), RoomType(RoomType::Private));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 2")), 1);

    log.clear();
    // The cast gets past the check in fromInt and puts -3 straight into the object. name() then
    // has no text for it and returns the number itself, with a critical message.
    EXPECT_EQ(RoomType(static_cast<RoomType::Value>(-3)).name(), QStringLiteral("-3"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value: -3")), 1);
    EXPECT_EQ(RoomType(RoomType::Public).name(), QStringLiteral("Public"));

    const FlatSet<RoomType>& all = RoomType::all();
    EXPECT_EQ(all.list(), (QList<RoomType> { RoomType::Private, RoomType::Public }));
    // Equal addresses show that both calls hand out the same set object, not a fresh copy.
    EXPECT_EQ(&all, &RoomType::all());
}

TEST(RoomPropertiesTest, DefaultsAndRoundTrip)
{
    const RoomProperties defaults;
    EXPECT_FALSE(defaults.autoAddNewUsersToThisRoom());
    EXPECT_FALSE(defaults.canUserSelfAddToThisRoom());
    EXPECT_TRUE(defaults.canUserSelfRemoveFromThisRoom());
    EXPECT_EQ(defaults.specificRoomPermissions(), RoomPermissions());

    EXPECT_EQ(RoomProperties::fromByteArray(QByteArray()), defaults);

    RoomProperties p;
    // The three flags are set to the opposite of their defaults, so a flag lost in writing or
    // reading would come back as its default and break the equality.
    p.setSpecificRoomPermissions(RoomPermissions::allDenied());
    p.setAutoAddNewUsersToThisRoom(true);
    p.setCanUserSelfAddToThisRoom(true);
    p.setCanUserSelfRemoveFromThisRoom(false);
    EXPECT_NE(p, defaults);
    EXPECT_EQ(RoomProperties::fromByteArray(p.toByteArray()), p);

    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(defaults.toByteArray(), &map));
    // Default values are written out too, so the map has four entries even for an untouched
    // object. The permissions are nested under key 1 as their own byte form.
    EXPECT_EQ(map.size(), 4);
    EXPECT_EQ(map.getByteArray(1, QByteArray()), RoomPermissions().toByteArray());
    // The fallback false is the opposite of the expected value, so a missing key 4 would fail
    // here.
    EXPECT_TRUE(map.getBool(4, false));
}

TEST(RoomPropertiesTest, ReadsKeyByKey)
{
    ArgMap onlySelfRemoval;
    // With key 4 alone in the map, the other three properties take their defaults; a partial map
    // is valid input.
    onlySelfRemoval.insertBool(4, false);
    RoomProperties expected;
    expected.setCanUserSelfRemoveFromThisRoom(false);
    EXPECT_EQ(RoomProperties::fromByteArray(onlySelfRemoval.toByteArray()), expected);

    // A mistyped flag reads its default.
    ArgMap mistyped;
    // Both numbers would flip a default if they were converted to Bool: 0 would turn self-removal
    // off, and 1 would turn automatic adding on. Equality with the defaults shows that no
    // conversion takes place.
    mistyped.insertInt32(4, 0);
    mistyped.insertInt8(2, 1);
    EXPECT_EQ(RoomProperties::fromByteArray(mistyped.toByteArray()), RoomProperties());

    // Bytes that are no map read silently as the defaults.
    test_support::LogCapture log;
    EXPECT_EQ(RoomProperties::fromByteArray(QByteArray::fromHex("ff")), RoomProperties());
    EXPECT_EQ(log.texts().size(), 0);

    // Unreadable permissions under key 1: their reader complains, the flags are still read.
    ArgMap badPermissions;
    badPermissions.insertByteArray(1, QByteArray::fromHex("ff"));
    badPermissions.insertBool(2, true);
    const RoomProperties read = RoomProperties::fromByteArray(badPermissions.toByteArray());
    EXPECT_EQ(read.specificRoomPermissions(), RoomPermissions());
    EXPECT_TRUE(read.autoAddNewUsersToThisRoom());
    // The same capture was still empty after the unreadable map above, so this one message comes
    // from reading the nested permissions.
    EXPECT_EQ(log.criticalCount(QStringLiteral("ArgMap::fromByteArray failed")), 1);
}

TEST(RoomTest, NullEqualityAndLogForm)
{
    EXPECT_TRUE(Room().isNull());
    EXPECT_EQ(Room(), Room());
    EXPECT_EQ(Room().roomType(), RoomType(RoomType::Private));
    // Zero ids, an empty name and default properties do not make a room null. Code must ask
    // isNull() and not test the id for 0.
    const Room zero(0, RoomType::Private, QString(), RoomProperties(), 0, 0);
    EXPECT_NE(zero, Room());
    EXPECT_NE(makeRoom(1, RoomType::Public, QStringLiteral("a")),
        makeRoom(1, RoomType::Public, QStringLiteral("b")));

    EXPECT_EQ(Room().toString(), QStringLiteral("QString Room[Null]"));
    // The nested properties text is taken from the object itself, so this expectation fixes the
    // labels and order of the room's own fields without repeating the format of the nested one.
    EXPECT_EQ(makeRoom(12, RoomType::Public, QStringLiteral("Team")).toString(),
        QStringLiteral(
            "QString Room[m_roomId=12, m_roomType.name()=Public, m_roomName=Team, m_properties=")
            + RoomProperties().toString()
            + QStringLiteral(", m_createdUtcMillis=10, m_lastModifiedUtcMillis=20]"));
    EXPECT_EQ(RoomProperties().toString(),
        QStringLiteral("QString RoomProperties[m_specificRoomPermissions=")
            + RoomPermissions().toString()
            + QStringLiteral(
                ", m_autoAddNewUsersToThisRoom=false, m_canUserSelfAddToThisRoom=false, "
                "m_canUserSelfRemoveFromThisRoom=true]"));
}

TEST(RoomSetTest, OrderInsertFindRemove)
{
    // Four rooms go in and three remain, because id 5 occurs twice. Ids are ordered as signed
    // numbers, which puts -1 first.
    RoomSet set(QList<Room> { makeRoom(5), makeRoom(2), makeRoom(5), makeRoom(-1) });
    EXPECT_EQ(idsOf(set), (QList<qint64> { -1, 2, 5 }));

    RoomProperties properties;
    properties.setAutoAddNewUsersToThisRoom(true);
    // Shares just the id with the stored room 2; type, name, properties and times differ. Finding
    // exactly this object afterwards shows that insert replaces the whole room.
    const Room renamed(2, RoomType::Private, QStringLiteral("renamed"), properties, 30, 40);
    set.insert(renamed);
    set.insert(makeRoom(3));
    EXPECT_EQ(idsOf(set), (QList<qint64> { -1, 2, 3, 5 }));
    EXPECT_EQ(set.findByRoomId(2), renamed);
    EXPECT_TRUE(set.findByRoomId(4).isNull());

    // Removing an unknown id changes nothing: the set still holds -1, 2, 3 and 5.
    set.removeByRoomId(4);
    EXPECT_EQ(set.rooms().size(), 4);
    set.removeByRoomId(-1);
    EXPECT_EQ(set.roomIds(), (FlatSet<qint64> { 2, 3, 5 }));
}

TEST(RoomSetTest, Filters)
{
    const RoomSet set(QList<Room> {
        makeRoom(1, RoomType::Private), makeRoom(2), makeRoom(3, RoomType::Private) });
    // Id 9 has no room and is skipped without a placeholder, so asking for 3 and 9 yields room 3
    // alone.
    EXPECT_EQ(idsOf(set.roomsByRoomIds(FlatSet<qint64> { 3, 9 })), (QList<qint64> { 3 }));
    EXPECT_TRUE(set.roomsByRoomIds(FlatSet<qint64> { 7, 9 }).rooms().isEmpty());
    EXPECT_EQ(idsOf(set.roomsByRoomType(RoomType::Private)), (QList<qint64> { 1, 3 }));
    // An empty type filter selects nothing; it does not mean "no restriction".
    EXPECT_TRUE(set.roomsByRoomTypes(FlatSet<RoomType>()).rooms().isEmpty());
    EXPECT_EQ(idsOf(set.roomsByRoomTypes(RoomType::all())), (QList<qint64> { 1, 2, 3 }));
    EXPECT_EQ(
        idsOf(set.roomsByRoomTypes(FlatSet<RoomType> { RoomType::Public })), (QList<qint64> { 2 }));
}

TEST(RoomSetTest, LogForm)
{
    EXPECT_EQ(RoomSet().toString(), QStringLiteral("QString RoomSet[]"));
    const Room a = makeRoom(1);
    const Room b = makeRoom(2);
    // The rooms are passed as b, a but printed as a, b, since the log text follows the id order of
    // the set.
    EXPECT_EQ(RoomSet(QList<Room> { b, a }).toString(),
        QStringLiteral("QString RoomSet[") + a.toString() + QStringLiteral(", ") + b.toString()
            + QLatin1Char(']'));
}

TEST(PictureTest, PropertiesAreEmptyRecords)
{
    EXPECT_TRUE(UserPictureProperties().toByteArray().isEmpty());
    EXPECT_TRUE(RoomPictureProperties().toByteArray().isEmpty());
    // These records have no stored fields, so whatever bytes arrive, reading gives a value equal
    // to the default one.
    for (const QByteArray& bytes :
        { QByteArray(), QByteArray("garbage"), QByteArray::fromHex("0401") }) {
        EXPECT_EQ(UserPictureProperties::fromByteArray(bytes), UserPictureProperties());
        // EXPECT_EQ goes through operator==, so operator!= needs this check of its own.
        EXPECT_FALSE(UserPictureProperties::fromByteArray(bytes) != UserPictureProperties());
        EXPECT_EQ(RoomPictureProperties::fromByteArray(bytes), RoomPictureProperties());
    }
    EXPECT_EQ(
        UserPictureProperties().toString(), QStringLiteral("QString UserPictureProperties[]"));
    EXPECT_EQ(
        RoomPictureProperties().toString(), QStringLiteral("QString RoomPictureProperties[]"));
}

TEST(PictureTest, LogFormsShowImageLengthOnly)
{
    // One repeated letter makes a leak easy to spot: any two neighbouring image bytes in the log
    // text would show up as "ZZ" in the search below.
    const QByteArray image(1000, 'Z');
    const UserPicture userPicture(4, image, UserPictureProperties(), 1, 2);
    EXPECT_EQ(userPicture.toString(),
        QStringLiteral("QString UserPicture[m_userId=4, m_imageData.length()=1000, "
                       "m_properties=QString UserPictureProperties[], m_createdUtcMillis=1, "
                       "m_lastModifiedUtcMillis=2]"));
    // The label here is m_imageData.size(), while the user picture prints m_imageData.length().
    // The two literals differ on purpose of the comparison and must not be merged.
    const RoomPicture roomPicture(5, image, RoomPictureProperties(), 1, 2);
    EXPECT_EQ(roomPicture.toString(),
        QStringLiteral("QString RoomPicture[m_roomId=5, m_imageData.size()=1000, "
                       "m_properties=QString RoomPictureProperties[], m_createdUtcMillis=1, "
                       "m_lastModifiedUtcMillis=2]"));
    EXPECT_FALSE(userPicture.toString().contains(QStringLiteral("ZZ")));
    EXPECT_EQ(UserPicture().toString(), QStringLiteral("QString UserPicture[Null]"));
    EXPECT_EQ(RoomPicture().toString(), QStringLiteral("QString RoomPicture[Null]"));
    EXPECT_TRUE(RoomPicture().isNull());
    EXPECT_FALSE(roomPicture.isNull());
}
