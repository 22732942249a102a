/*
 * Checks the profile record of a user and the enum that names its properties. A helper fills all
 * sixteen fields for the round trip, and other tests open the written map to pin key numbers and
 * value types. Much of the rest concerns the date of birth, which is stored as a Julian day number
 * and gives different results for a null date, a missing key and unreadable bytes. Text clean-up,
 * the single e-mail accessor and the log text are covered as well.
 */
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserPropertyKey.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgMap.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

UserProperties fullProperties()
{
    UserProperties p;
    p.setTitle(QStringLiteral("Dr."));
    p.setFirstName(QStringLiteral("Anna"));
    p.setMiddleName(QStringLiteral("Maria"));
    p.setLastName(QStringLiteral("Lee"));
    p.setNickname(QStringLiteral("Nan"));
    p.setDateOfBirth(QDate(1990, 5, 20));
    p.setJobTitle(QStringLiteral("Engineer"));
    p.setJobDepartment(QStringLiteral("R&D"));
    // The last character is a check mark outside Latin-1, so the text survives the round trip only
    // if it is stored in a Unicode encoding.
    p.setJobDescription(QString::fromUtf8("Builds things \xe2\x9c\x93"));
    p.setPhoneNumbers({ QStringLiteral("+1 555"), QStringLiteral("+1 556") });
    p.setEmailAddresses({ QStringLiteral("anna@example.com") });
    p.setSocialProfileUrls({ QStringLiteral("https://example.com/anna") });
    // The second address is an empty string. It must stay as a list entry, because a reader that
    // dropped it would return one address instead of two.
    p.setPostalAddresses({ QStringLiteral("Main St 1"), QString() });
    p.setPersonalGlobalPermissions(GlobalPermissions::allDenied());
    p.setIsUserForcedToChangeItsPassword(true);
    p.setIsUserFromDirectoryServer(true);
    return p;
}

} // namespace

TEST(UserPropertiesTest, RoundTripsEveryField)
{
    const UserProperties p = fullProperties();
    const UserProperties back = UserProperties::fromByteArray(p.toByteArray());
    EXPECT_EQ(back, p);
    // The getters are compared with literal values too, so a field that operator== left out would
    // still be noticed here.
    EXPECT_EQ(back.dateOfBirth(), QDate(1990, 5, 20));
    EXPECT_EQ(back.personalGlobalPermissions(), GlobalPermissions::allDenied());
    EXPECT_EQ(UserProperties::fromByteArray(UserProperties().toByteArray()), UserProperties());
}

TEST(UserPropertiesTest, WritesAllSixteenKeysAndDateAsJulianDay)
{
    UserProperties withDate;
    withDate.setDateOfBirth(QDate(2000, 1, 1));
    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(withDate.toByteArray(), &map));
    EXPECT_EQ(map.size(), 16);
    // 1 January 2000 is Julian day 2451545, stored as an Int32 under key 6.
    EXPECT_EQ(map.getInt32(6, 0), 2451545);
    // The fallback "x" tells an empty title that was written from a key that is absent.
    EXPECT_EQ(map.getString(1, QStringLiteral("x")), QString());
    EXPECT_EQ(map.getByteArray(14, QByteArray("x")), GlobalPermissions().toByteArray());

    ASSERT_TRUE(ArgMap::fromByteArray(UserProperties().toByteArray(), &map));
    EXPECT_EQ(map.size(), 16);
    // A null date is written as -1, because 0 is itself a valid Julian day. Reading -1 gives the
    // null date back.
    EXPECT_EQ(map.getInt32(6, 0), -1);
    EXPECT_TRUE(
        UserProperties::fromByteArray(UserProperties().toByteArray()).dateOfBirth().isNull());
}

TEST(UserPropertiesTest, EmptyBytesReadJulianDayZeroAndInvalidBytesReadDefaults)
{
    test_support::LogCapture log;
    const UserProperties empty = UserProperties::fromByteArray(QByteArray());
    // Empty bytes count as a map without entries. The missing date key then reads as 0, which
    // QDate accepts as a real day, so the result is not null and differs from a default object.
    EXPECT_FALSE(empty.dateOfBirth().isNull());
    EXPECT_EQ(empty.dateOfBirth().toJulianDay(), 0);
    EXPECT_TRUE(empty.firstName().isEmpty());
    EXPECT_TRUE(empty.phoneNumbers().isEmpty());
    EXPECT_FALSE(empty.isUserForcedToChangeItsPassword());
    EXPECT_EQ(empty.personalGlobalPermissions(), GlobalPermissions());

    // One Bool element: an odd element count is no property map.
    ArgList notAMap;
    notAMap.appendBool(true);
    const UserProperties invalid = UserProperties::fromByteArray(notAMap.data());
    // Unreadable bytes take another path than empty ones: the result is a plain default object,
    // with a null date and no log message.
    EXPECT_EQ(invalid, UserProperties());
    EXPECT_TRUE(invalid.dateOfBirth().isNull());
    EXPECT_EQ(log.texts().size(), 0);
}

TEST(UserPropertiesTest, MistypedKeysFallBackToDefaults)
{
    ArgMap map;
    map.insertInt32(2, 5); // first name as a number
    map.insertString(6, QStringLiteral("1990")); // date as a text
    map.insertString(15, QStringLiteral("true")); // flag as a text
    map.insertString(4, QStringLiteral("Lee"));
    const UserProperties p = UserProperties::fromByteArray(map.toByteArray());
    EXPECT_TRUE(p.firstName().isNull());
    // A value of the wrong type is treated like a missing key, so the date becomes Julian day 0
    // and not a null date.
    EXPECT_EQ(p.dateOfBirth().toJulianDay(), 0);
    EXPECT_FALSE(p.isUserForcedToChangeItsPassword());
    // One wrong type does not stop the reading: the last name in the same map still arrives.
    EXPECT_EQ(p.lastName(), QStringLiteral("Lee"));
}

TEST(UserPropertiesTest, EmailAddress)
{
    UserProperties p;
    EXPECT_TRUE(p.emailAddress().isEmpty());
    p.setEmailAddresses({ QStringLiteral("a@x.org"), QStringLiteral("b@x.org") });
    EXPECT_EQ(p.emailAddress(), QStringLiteral("a@x.org"));
    // Setting the single address replaces the whole list. Two entries become one empty entry, not
    // an empty list, so a test on the list and a test on emailAddress() can disagree.
    p.setEmailAddress(QString());
    EXPECT_EQ(p.emailAddresses(), QStringList { QString() });
    EXPECT_TRUE(p.emailAddress().isEmpty());
}

TEST(UserPropertiesTest, Simplified)
{
    EXPECT_EQ(
        UserProperties::simplified(QStringLiteral("  Anna \t  Lee ")), QStringLiteral("Anna Lee"));
    // Text made of blanks alone becomes a null string, which is stricter than empty.
    EXPECT_TRUE(UserProperties::simplified(QStringLiteral("   ")).isNull());
    // Entries are simplified before they are compared: the first two become the same "Anna Lee"
    // and merge, and the blank third one is dropped.
    EXPECT_EQ(UserProperties::simplified(QStringList { QStringLiteral("  Anna   Lee  "),
                  QStringLiteral("Anna Lee"), QStringLiteral(" ") }),
        QStringList { QStringLiteral("Anna Lee") });
    // The first occurrence keeps its place and nothing is sorted, so b, a, " b" gives b, a.
    EXPECT_EQ(UserProperties::simplified(
                  QStringList { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral(" b") }),
        (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
}

TEST(UserPropertiesTest, LogForm)
{
    UserProperties p;
    p.setFirstName(QStringLiteral("Anna"));
    p.setPhoneNumbers({ QStringLiteral("1"), QStringLiteral("2") });
    p.setDateOfBirth(QDate(1990, 5, 20));
    const QString text = p.toString();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("QString UserProperties[m_title=, m_firstName=Anna, m_middleName=, "
                       "m_lastName=, m_nickname=, m_dateOfBirth=")
        + QDate(1990, 5, 20).toString() + QStringLiteral(", m_jobTitle=")))
        << text.toStdString();
    // Lists are printed in braces, with nothing between them when they are empty.
    EXPECT_TRUE(text.contains(QStringLiteral(", m_phoneNumbers={1, 2}, m_emailAddresses={}, ")));
    EXPECT_TRUE(text.contains(QStringLiteral(", m_personalGlobalPermissions=")
        + GlobalPermissions().toString() + QStringLiteral(", m_isUserForcedToChangeItsPassword=")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        ", m_isUserForcedToChangeItsPassword=false, m_isUserFromDirectoryServer=false]")));
}

TEST(UserPropertyKeyTest, FromIntNameDisplayNameAll)
{
    test_support::LogCapture log;
    EXPECT_EQ(UserPropertyKey::fromInt(17), UserPropertyKey(UserPropertyKey::UserAvatar));
    EXPECT_EQ(log.texts().size(), 0);
    // 17 is the highest valid number, so 18 is the first one past the end. Such numbers become
    // Undefined and are logged.
    EXPECT_EQ(UserPropertyKey::fromInt(18), UserPropertyKey(UserPropertyKey::Undefined));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: 18")), 1);
    EXPECT_EQ(UserPropertyKey::fromInt(-1), UserPropertyKey(UserPropertyKey::Undefined));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: -1")), 1);

    log.clear();
    EXPECT_EQ(
        UserPropertyKey(static_cast<UserPropertyKey::Value>(300)).name(), QStringLiteral("300"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value: 300")), 1);

    // The display name separates the words of the enumerator with blanks, while name() returns it
    // unchanged.
    EXPECT_EQ(
        UserPropertyKey(UserPropertyKey::FirstName).displayName(), QStringLiteral("First Name"));
    EXPECT_EQ(UserPropertyKey(UserPropertyKey::SocialProfileUrls).displayName(),
        QStringLiteral("Social Profile Urls"));
    EXPECT_EQ(UserPropertyKey(UserPropertyKey::IsUserForcedToChangeItsPassword).name(),
        QStringLiteral("IsUserForcedToChangeItsPassword"));

    const QList<UserPropertyKey>& all = UserPropertyKey::all();
    ASSERT_EQ(all.size(), 18);
    // Position and number agree from 0 to 17, so a new key has to continue the numbering without a
    // gap and raise the count here.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(all.at(i).value(), i);
    EXPECT_EQ(&all, &UserPropertyKey::all());
}
