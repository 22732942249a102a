/*
 * Pins the byte forms of users, rooms and their pictures, and of user lists and room sets. Bodies
 * built by hand with ArgList are compared with the serializers' output and fed to them, so a
 * changed element order or type shows even when writing and reading agree with each other. Zero
 * bytes stand for null or empty, an unknown enumeration value falls back to a fixed one with a
 * critical log line, and a failed read leaves the output untouched. User lists keep order and
 * repeats, while room sets sort by id and drop duplicates.
 */
#include "client_server_protocol/src/impl/RoomPictureSerializer.h"
#include "client_server_protocol/src/impl/RoomSerializer.h"
#include "client_server_protocol/src/impl/UserPictureSerializer.h"
#include "client_server_protocol/src/impl/UserSerializer.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using client_server_protocol_impl::RoomPictureSerializer;
using client_server_protocol_impl::RoomSerializer;
using client_server_protocol_impl::UserPictureSerializer;
using client_server_protocol_impl::UserSerializer;

namespace {

// userArgs() repeats this user's status, flag and two times as literals, so they have to change
// together.
User makeUser(qint64 userId, const QString& userName = QStringLiteral("alice"))
{
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Alice"));
    properties.setLastName(QStringLiteral("Ärger"));
    return User(userId, userName, QStringLiteral("5e884898da28047151d0e56f8dc62927"),
        UserStatus(UserStatus::Active), true, properties, 1000, 2000);
}

Room makeRoom(qint64 roomId, const QString& roomName = QStringLiteral("General"))
{
    return Room(roomId, RoomType(RoomType::Public), roomName, RoomProperties(), 10, 20);
}

/// The eight elements of a user body, with one of them replaced when asked.
ArgList userArgs(int replacedIndex = -1, bool dropLast = false)
{
    const User user = makeUser(3);
    ArgList args;
    args.appendInt64(3);
    // An Int64 in the name's place makes the read stop at index 1.
    if (replacedIndex == 1) {
        args.appendInt64(1);
    } else {
        args.appendString(user.userName());
    }
    args.appendString(user.passwordHash());
    // 0 is how Active is written. 9 is no known status but still a valid Int8, so it tests the
    // value and not the element type.
    args.appendInt8(replacedIndex == 3 ? 9 : 0);
    args.appendBool(true);
    args.appendByteArray(user.properties().toByteArray());
    args.appendInt64(1000);
    // Without this element indexes 0 to 6 remain, and index 7 is reported as unreadable.
    if (!dropLast) {
        args.appendInt64(2000);
    }
    return args;
}

} // namespace

TEST(UserSerializerTest, UserRoundTripsWithItsEightElements)
{
    const User user = makeUser(3);
    const QByteArray bytes = UserSerializer::toByteArray(user);
    EXPECT_EQ(bytes, userArgs().data());
    User read;
    ASSERT_TRUE(UserSerializer::fromByteArray(bytes, &read));
    EXPECT_EQ(read, user);
    EXPECT_FALSE(read.isNull());
}

TEST(UserSerializerTest, NullUserIsZeroBytes)
{
    EXPECT_TRUE(UserSerializer::toByteArray(User()).isEmpty());
    // Starts filled, so the null result proves that zero bytes overwrite the output; the empty log
    // shows that they count as normal input.
    User read = makeUser(1);
    test_support::LogCapture log;
    ASSERT_TRUE(UserSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(UserSerializerTest, StatusOutsideTheEnumerationReadsAsSuspended)
{
    test_support::LogCapture log;
    User read;
    // Suspended differs from the Active that makeUser sets, so the fallback can't be mistaken for
    // the original status.
    ASSERT_TRUE(UserSerializer::fromByteArray(userArgs(3).data(), &read));
    EXPECT_EQ(read.status(), UserStatus(UserStatus::Suspended));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
}

TEST(UserSerializerTest, NinthElementIsIgnored)
{
    ArgList args = userArgs();
    // The reader takes the eight elements it knows and ignores what follows, so a sender can
    // append an element without breaking it.
    args.appendString(QStringLiteral("future"));
    User read;
    ASSERT_TRUE(UserSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(read, makeUser(3));
}

// An input that must fail, with the one critical text expected. The text is written without the
// quotes that QDebug puts around a QString.
struct BadBytesCase
{
    const char* name;
    QByteArray bytes;
    QString criticalText;
};

// Empty fixture that only gives TEST_P its parameter type.
class UserSerializerBadBytesTest : public ::testing::TestWithParam<BadBytesCase>
{
};

TEST_P(UserSerializerBadBytesTest, FailsWithTheReadersTextAndKeepsTheOutput)
{
    const BadBytesCase& c = GetParam();
    // Shares neither id nor name with the user in the bad bodies, so a partly written output would
    // show in the comparison.
    const User before = makeUser(42, QStringLiteral("before"));
    User read = before;
    test_support::LogCapture log;
    EXPECT_FALSE(UserSerializer::fromByteArray(c.bytes, &read));
    EXPECT_EQ(read, before);
    // Comparing the whole list also rules out a second critical line.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QLatin1Char('"') + c.criticalText + QLatin1Char('"') });
}

// The three inputs fail at different depths: at the last element, at the second, and before there
// is an argument list.
INSTANTIATE_TEST_SUITE_P(Users, UserSerializerBadBytesTest,
    ::testing::Values(BadBytesCase { "SevenElements", userArgs(-1, true).data(),
                          QStringLiteral("Cannot read qint64 by index 7") },
        BadBytesCase {
            "NameIsInt64", userArgs(1).data(), QStringLiteral("Cannot read QString by index 1") },
        BadBytesCase { "NoArgList", QByteArray::fromHex("ff0102"),
            QStringLiteral("Cannot create ArgList from QByteArray") }),
    [](const ::testing::TestParamInfo<BadBytesCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so the case names must do
        // without spaces.
        return std::string(info.param.name);
    });

TEST(UserSerializerTest, ListKeepsOrderRepeatsAndNullUsers)
{
    // User 5 occurs twice under different names, out of id order and with a null user in between;
    // a list that sorted, merged or skipped users would not compare equal.
    const QList<User> users { makeUser(5), makeUser(3), User(),
        makeUser(5, QStringLiteral("again")) };
    const QByteArray bytes = UserSerializer::toByteArray(users);
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(bytes, &args));
    EXPECT_EQ(args.size(), 4);
    // Starts non-empty, so that isEmpty() proves the element was really read. The null user keeps
    // its place in the list as a byte array of length zero.
    QByteArray nullElement("x");
    ASSERT_TRUE(args.getByteArray(2, &nullElement));
    EXPECT_TRUE(nullElement.isEmpty());

    QList<User> read;
    ASSERT_TRUE(UserSerializer::fromByteArray(bytes, &read));
    EXPECT_EQ(read, users);

    // The four users read above must be gone afterwards: zero bytes are a valid empty list.
    ASSERT_TRUE(UserSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(UserSerializerTest, ListWithOneBadUserGivesNothing)
{
    // Two good users come first, so a reader that filled its output as it went would leave them
    // behind.
    ArgList args;
    args.appendByteArray(UserSerializer::toByteArray(makeUser(1)));
    args.appendByteArray(UserSerializer::toByteArray(makeUser(2)));
    args.appendByteArray(userArgs(1).data());
    const QList<User> before { makeUser(9) };
    QList<User> read = before;
    test_support::LogCapture log;
    EXPECT_FALSE(UserSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(read, before);
    // The list adds no message of its own to the user's.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("\"Cannot read QString by index 1\"") });

    ArgList notByteArrays;
    // Here the list itself fails, at index 0, since its elements must be byte arrays that each
    // hold a user.
    notByteArrays.appendInt64(1);
    // Drops the line of the first failure, or the exact comparison below would see two.
    log.clear();
    EXPECT_FALSE(UserSerializer::fromByteArray(notByteArrays.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("\"Cannot read QByteArray by index 0\"") });
}

TEST(RoomSerializerTest, RoomRoundTripsWithItsSixElements)
{
    const Room room = makeRoom(8);
    ArgList expected;
    expected.appendInt64(8);
    // 1 is how RoomType::Public is written.
    expected.appendInt8(1);
    expected.appendString(QStringLiteral("General"));
    expected.appendByteArray(RoomProperties().toByteArray());
    expected.appendInt64(10);
    expected.appendInt64(20);
    EXPECT_EQ(RoomSerializer::toByteArray(room), expected.data());
    Room read;
    ASSERT_TRUE(RoomSerializer::fromByteArray(expected.data(), &read));
    EXPECT_EQ(read, room);
    EXPECT_TRUE(RoomSerializer::toByteArray(Room()).isEmpty());
    ASSERT_TRUE(RoomSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
}

TEST(RoomSerializerTest, RoomTypeOutsideTheEnumerationReadsAsPrivate)
{
    ArgList args;
    args.appendInt64(8);
    // 5 is no known room type, yet the read succeeds. The log text is "Unexpected value:", unlike
    // the "Unexpected intValue:" of the user status.
    args.appendInt8(5);
    args.appendString(QStringLiteral("x"));
    args.appendByteArray(QByteArray());
    args.appendInt64(1);
    args.appendInt64(2);
    test_support::LogCapture log;
    Room read;
    ASSERT_TRUE(RoomSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(read.roomType(), RoomType(RoomType::Private));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 1);
}

TEST(RoomSerializerTest, SetIsSortedByIdWithoutDuplicates)
{
    ArgList args;
    // Ids 5, 3, 5 become 3, 5. Only ids are compared, so the test leaves open which of the two
    // rooms with id 5 is kept.
    args.appendByteArray(RoomSerializer::toByteArray(makeRoom(5, QStringLiteral("first five"))));
    args.appendByteArray(RoomSerializer::toByteArray(makeRoom(3)));
    args.appendByteArray(RoomSerializer::toByteArray(makeRoom(5, QStringLiteral("second five"))));
    RoomSet read;
    ASSERT_TRUE(RoomSerializer::fromByteArray(args.data(), &read));
    ASSERT_EQ(read.rooms().size(), 2);
    EXPECT_EQ(read.rooms().at(0).roomId(), 3);
    EXPECT_EQ(read.rooms().at(1).roomId(), 5);

    // Writing the sorted set and reading it again must change nothing.
    const QByteArray written = RoomSerializer::toByteArray(read);
    RoomSet again;
    ASSERT_TRUE(RoomSerializer::fromByteArray(written, &again));
    EXPECT_EQ(again.rooms(), read.rooms());

    // The users of the same pattern keep all three.
    QList<User> users;
    ArgList userList;
    userList.appendByteArray(UserSerializer::toByteArray(makeUser(5)));
    userList.appendByteArray(UserSerializer::toByteArray(makeUser(3)));
    userList.appendByteArray(UserSerializer::toByteArray(makeUser(5)));
    ASSERT_TRUE(UserSerializer::fromByteArray(userList.data(), &users));
    EXPECT_EQ(users.size(), 3);
}

TEST(RoomSerializerTest, SetWithBadRoomKeepsThePreviousSet)
{
    ArgList args;
    args.appendByteArray(RoomSerializer::toByteArray(makeRoom(1)));
    // 08 announces an Int64 but a single value byte follows, so the second room fails after a
    // first one that reads well.
    args.appendByteArray(QByteArray::fromHex("0801"));
    const RoomSet before(QList<Room> { makeRoom(77) });
    RoomSet read = before;
    test_support::LogCapture log;
    EXPECT_FALSE(RoomSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(read.rooms(), before.rooms());
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1);
}

TEST(RoomPictureSerializerTest, WorkedExampleIsTheFortyBytes)
{
    const RoomPicture picture(7, QByteArray::fromHex("ffd8ff"), RoomPictureProperties(), 100, 200);
    // Each literal is one element. An Int64 is 08 and eight bytes, lowest first, so 64 is 100 and
    // c8 is 200; a byte array is 18, a four-byte length and the data. The empty properties still
    // take five bytes, which gives 9 + 8 + 5 + 9 + 9 = 40.
    const QByteArray expected = QByteArray::fromHex("080700000000000000"
                                                    "1803000000ffd8ff"
                                                    "1800000000"
                                                    "086400000000000000"
                                                    "08c800000000000000");
    // Checks the literal itself for a lost or extra digit before it serves as the yardstick.
    ASSERT_EQ(expected.size(), 40);
    EXPECT_EQ(RoomPictureSerializer::toByteArray(picture), expected);
    RoomPicture read;
    ASSERT_TRUE(RoomPictureSerializer::fromByteArray(expected, &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.roomId(), 7);
    EXPECT_EQ(read.imageData(), QByteArray::fromHex("ffd8ff"));
    EXPECT_EQ(read.createdUtcMillis(), 100);
    EXPECT_EQ(read.lastModifiedUtcMillis(), 200);
    EXPECT_EQ(RoomPictureSerializer::toByteArray(read), expected);
}

TEST(RoomPictureSerializerTest, MissingPropertiesElementFails)
{
    // Holds the id and the image only. Empty properties still need their element, as in the
    // 40-byte example; leaving it out is an error at index 2.
    ArgList args;
    args.appendInt64(7);
    args.appendByteArray("img");
    RoomPicture read(1, "keep", RoomPictureProperties(), 1, 1);
    test_support::LogCapture log;
    EXPECT_FALSE(RoomPictureSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("\"Cannot read QByteArray by index 2\"") });
    EXPECT_EQ(read.imageData(), QByteArray("keep"));
    EXPECT_TRUE(RoomPictureSerializer::toByteArray(RoomPicture()).isEmpty());
}

TEST(UserPictureSerializerTest, SameFormWithTheUserId)
{
    const UserPicture picture(7, QByteArray::fromHex("ffd8ff"), UserPictureProperties(), 100, 200);
    // Id, image and times equal those of the user picture, so equal bytes show that the form
    // doesn't say whose picture it is; the reader has to know that from elsewhere.
    const RoomPicture roomPicture(
        7, QByteArray::fromHex("ffd8ff"), RoomPictureProperties(), 100, 200);
    const QByteArray bytes = UserPictureSerializer::toByteArray(picture);
    EXPECT_EQ(bytes, RoomPictureSerializer::toByteArray(roomPicture));
    UserPicture read;
    ASSERT_TRUE(UserPictureSerializer::fromByteArray(bytes, &read));
    EXPECT_EQ(read.userId(), 7);
    EXPECT_EQ(read.imageData(), picture.imageData());
    EXPECT_TRUE(UserPictureSerializer::toByteArray(UserPicture()).isEmpty());
    // The output holds the picture of user 7 at this point, so the null result shows that zero
    // bytes replace it.
    ASSERT_TRUE(UserPictureSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
}
