/*
 * Checks the user record: password hashing, equality, log text and the names shown to others,
 * together with the status enum and its permitted changes. A helper builds users with a fixed id
 * and fixed times, so that tests vary just the names and the hash. The display names are driven by
 * a table of cases, and the status changes by a matrix of current and new status.
 */
#include "model/users_rooms/src/User.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace {

// Id 7 and the times 100 and 200 are fixed; the log text test expects exactly these numbers.
User makeUser(const QString& userName, const QString& nickname, const QString& firstName,
    const QString& lastName, const QString& passwordHash = QStringLiteral("hash"))
{
    UserProperties properties;
    properties.setNickname(nickname);
    properties.setFirstName(firstName);
    properties.setLastName(lastName);
    return User(7, userName, passwordHash, UserStatus::Active, false, properties, 100, 200);
}

} // namespace

TEST(UserTest, PasswordHashIsLowerCaseHexSha1OfUtf8)
{
    EXPECT_EQ(
        User::passwordHash(QString()), QStringLiteral("da65b2d789c8e4755ffccaefdd482ef14ac16e40"));
    EXPECT_EQ(User::passwordHash(QStringLiteral("password")),
        QStringLiteral("5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8"));
    // Equal passwords give equal hashes on repeated calls, so a stored hash can be compared as a
    // string.
    EXPECT_EQ(User::passwordHash(QStringLiteral("password")),
        User::passwordHash(QStringLiteral("password")));
    // Case counts: the password is hashed as typed, without folding.
    EXPECT_NE(User::passwordHash(QStringLiteral("Password")),
        User::passwordHash(QStringLiteral("password")));
    // No trimming: surrounding blanks are part of the password.
    EXPECT_NE(User::passwordHash(QStringLiteral(" password")),
        User::passwordHash(QStringLiteral("password")));
    // UTF-8 bytes of "ü" (c3 bc).
    EXPECT_EQ(User::passwordHash(QString::fromUtf8("\xc3\xbc")),
        QString::fromLatin1(
            QCryptographicHash::hash(QByteArray("\xc3\xbc"), QCryptographicHash::Sha1).toHex()));
}

TEST(UserTest, NullAndEquality)
{
    const User null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.userId(), 0);
    EXPECT_TRUE(null.userName().isNull());
    EXPECT_TRUE(null.passwordHash().isNull());
    // A null user reports the status Active, so the status cannot tell whether there is a user at
    // all. Ask isNull() first.
    EXPECT_EQ(null.status(), UserStatus(UserStatus::Active));
    EXPECT_EQ(null, User());

    const User user
        = makeUser(QStringLiteral("anna"), QString(), QString(), QString(), QStringLiteral("a"));
    EXPECT_FALSE(user.isNull());
    EXPECT_NE(user, null);
    // The two users differ in the password hash alone, so the hash is part of equality even though
    // toString() leaves it out.
    EXPECT_NE(user,
        makeUser(QStringLiteral("anna"), QString(), QString(), QString(), QStringLiteral("b")));
    EXPECT_EQ(user,
        makeUser(QStringLiteral("anna"), QString(), QString(), QString(), QStringLiteral("a")));
}

TEST(UserTest, LogFormNeverShowsPasswordHash)
{
    const QString hash = User::passwordHash(QStringLiteral("secret"));
    const User user = makeUser(QStringLiteral("anna"), QString(), QString(), QString(), hash);
    const QString text = user.toString();
    EXPECT_FALSE(text.contains(hash));
    // The field label is missing too, so the log does not even hint that a value was left out.
    EXPECT_FALSE(text.contains(QStringLiteral("m_passwordHash")));
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("QString User[m_userId=7, m_userName=anna, m_status.name()=Active, "
                       "m_isAdmin=false, m_properties=QString UserProperties[")))
        << text.toStdString();
    EXPECT_TRUE(
        text.endsWith(QStringLiteral(", m_createdUtcMillis=100, m_lastModifiedUtcMillis=200]")));
    test_support::LogCapture log;
    // The text is also sent through the Qt message system and checked as captured, which covers
    // the path a real log line takes.
    qInfo() << user.toString();
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_FALSE(log.texts().first().contains(hash));
    EXPECT_EQ(User().toString(), QStringLiteral("QString User[Null]"));
}

// One row of the display name table. The texts are plain UTF-8 literals, which the test converts
// to QString before it builds the user.
struct DisplayNameCase
{
    const char* name;
    const char* userName;
    const char* nickname;
    const char* firstName;
    const char* lastName;
    const char* displayName;
    const char* displayNameWithUserName;
};

// Has no members of its own; it exists to bind the table row type to the parameterised test.
class UserDisplayNameTest : public testing::TestWithParam<DisplayNameCase>
{
};

// The first name that is not blank wins, in the order nickname, first and last name joined, user
// name.
TEST_P(UserDisplayNameTest, FallsThroughNicknameNamesAndUserName)
{
    const DisplayNameCase& c = GetParam();
    const User user = makeUser(QString::fromUtf8(c.userName), QString::fromUtf8(c.nickname),
        QString::fromUtf8(c.firstName), QString::fromUtf8(c.lastName));
    EXPECT_EQ(user.displayName(), QString::fromUtf8(c.displayName));
    EXPECT_EQ(user.displayNameWithUserName(), QString::fromUtf8(c.displayNameWithUserName));
}

// Names are trimmed before use: " Nan " is shown as "Nan", and a nickname of three blanks counts
// as missing. With one of the two names empty, no stray blank remains. The user name follows in
// parentheses unless it equals the display name, so "anna" does not become "anna (anna)".
INSTANTIATE_TEST_SUITE_P(Cases, UserDisplayNameTest,
    testing::Values(
        DisplayNameCase { "trimmed_nickname", "anna", " Nan ", "Anna", "Lee", "Nan", "Nan (anna)" },
        DisplayNameCase { "full_name_when_nickname_blank", "anna", "   ", " Anna ", " Lee ",
            "Anna Lee", "Anna Lee (anna)" },
        DisplayNameCase { "last_name_only", "anna", "", "", "Lee", "Lee", "Lee (anna)" },
        DisplayNameCase { "first_name_only", "anna", "", "Anna", "", "Anna", "Anna (anna)" },
        DisplayNameCase { "user_name_when_all_blank", "anna", " ", " ", " ", "anna", "anna" },
        DisplayNameCase { "nickname_equal_to_user_name", "anna", "anna", "", "", "anna", "anna" }),
    test_support::CaseName());

TEST(UserStatusTest, FromIntNameAndAll)
{
    test_support::LogCapture log;
    EXPECT_EQ(UserStatus::fromInt(1), UserStatus(UserStatus::Suspended));
    EXPECT_EQ(UserStatus::fromInt(2), UserStatus(UserStatus::DeletionInProgress));
    EXPECT_EQ(log.texts().size(), 0);

    // An unknown number reads as Suspended and is logged. It does not fall back to Active, which
    // is the status of a default user.
    EXPECT_EQ(UserStatus::fromInt(7), UserStatus(UserStatus::Suspended));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: 7")), 1);
    EXPECT_EQ(UserStatus::fromInt(-1), UserStatus(UserStatus::Suspended));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: -1")), 1);

    log.clear();
    EXPECT_EQ(UserStatus(static_cast<UserStatus::Value>(9)).name(), QStringLiteral("9"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value: 9")), 1);

    EXPECT_EQ(
        UserStatus(UserStatus::DeletionInProgress).name(), QStringLiteral("DeletionInProgress"));
    const QList<UserStatus> expected { UserStatus::Active, UserStatus::Suspended,
        UserStatus::DeletionInProgress };
    EXPECT_EQ(UserStatus::all(), expected);
    // Both calls return the same list object.
    EXPECT_EQ(&UserStatus::all(), &UserStatus::all());
}

TEST(UserStatusTest, TransitionTable)
{
    using S = UserStatus;
    // The order here must match the rows and columns of the table below, since both are addressed
    // by the same index.
    const S::Value values[] = { S::Active, S::Suspended, S::DeletionInProgress };
    // Rows: current status; columns: new status.
    const bool allowed[3][3]
        = { { false, true, true }, { true, false, true }, { false, true, false } };
    // Goes through all nine pairs. The diagonal is false, so keeping the current status is not a
    // permitted change, and DeletionInProgress can go back to Suspended but not directly to
    // Active.
    for (int current = 0; current < 3; ++current) {
        for (int next = 0; next < 3; ++next) {
            EXPECT_EQ(S(values[current]).isTransitionAllowed(values[next]), allowed[current][next])
                << current << " -> " << next;
        }
    }
    test_support::LogCapture log;
    // A new status outside the enum is refused and logged, even from Active, which may change to
    // both other statuses.
    EXPECT_FALSE(S(S::Active).isTransitionAllowed(static_cast<S::Value>(5)));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected newValue: 5")), 1);
}
