/*
 * Runs DirectoryServerUserSynchronizerUtil against a real engine over a temporary database and
 * checks what one directory entry does to one user. Each test sets the directory options, builds
 * an entry, calls sync() and then reads back the stored user, the picture, the engine events or
 * the log. Options have to be set before sync(), because the mapping in them decides which
 * attributes are used. The only state shared between steps is the engine inside the fixture's
 * stack, so a second sync() in a test sees what the first one stored.
 */
#include "directory_sync/src/DirectoryServerUserSynchronizerUtil.h"

#include "directory_sync/tests/DirectorySyncTestStack.h"
#include "engine/src/EngineEventType.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/UserPictureEngine.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

namespace directory_sync_test {
namespace {

using engine_test::EngineEventRecorder;
using test_support::LogCapture;

// The value handed to sync(), not the one that ends up stored: the tests check a stored hash with
// PasswordHashing::matches() instead of comparing it to this for equality.
const QString kDirectoryPasswordHash = User::passwordHash(QStringLiteral("directory-password"));
const QByteArray kPhoto = QByteArray::fromHex("ffd8ffe000104a464946000101");

class DirectoryServerUserSynchronizerUtilTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each starts from the default options on
    // its own stack. A test that needs another mapping calls setOptions() again, which replaces
    // these.
    DirectoryServerUserSynchronizerUtilTest() { m_stack.setOptions(DirectoryOptions()); }

    // Builds a new synchronizer on each call, so whatever carries over from one sync to the next
    // has gone through the engine.
    bool sync(const QString& userName, const QList<LdapAttribute>& attributes,
        const QString& passwordHash = kDirectoryPasswordHash)
    {
        return DirectoryServerUserSynchronizerUtil(
            m_stack.engine(), userName, passwordHash, attributes)
            .sync();
    }

    // Pictures are keyed by user id, so the name is resolved to a user first.
    UserPicture picture(const QString& userName) const
    {
        return m_stack.engine()->userPictureEngine()->findUserPictureByUserId(
            m_stack.user(userName).userId());
    }

    // Positions matter here: tests replace index 0 (uid) and index 7 (telephoneNumber), and drop
    // the photo with removeLast(). Keep those three in place when adding attributes. The second
    // values of sn, mail and telephoneNumber show which fields take one value and which take them
    // all.
    static QList<LdapAttribute> fullEntry()
    {
        return { attribute(QStringLiteral("uid"), { "jsmith" }),
            attribute(QStringLiteral("givenName"), { "J\xc3\xa9r\xc3\xb4me" }),
            attribute(QStringLiteral("initials"), { "K" }),
            attribute(QStringLiteral("sn"), { "Smith", "Smythe" }),
            attribute(QStringLiteral("displayName"), { "Jay" }),
            attribute(QStringLiteral("title"), { "Engineer" }),
            attribute(QStringLiteral("departmentNumber"), { "R&D" }),
            attribute(QStringLiteral("telephoneNumber"), { "+1 555 0100", "+1 555 0199" }),
            attribute(QStringLiteral("mail"), { "jsmith@example.org", "j@example.org" }),
            attribute(QStringLiteral("streetAddress"), { "1 Main St" }),
            attribute(QStringLiteral("jpegPhoto"), { kPhoto }) };
    }

    DirectorySyncTestStack m_stack;
};

TEST_F(DirectoryServerUserSynchronizerUtilTest, AttributeNamesFollowTheMappingInKeyOrder)
{
    DirectoryOptions options;
    // The plain default differs from the fixture's mapping in its names: it asks for department
    // and thumbnailPhoto, where fullEntry() has departmentNumber and jpegPhoto.
    options.mapping = DirectoryFieldMapping::defaultValue();
    m_stack.setOptions(options);
    EXPECT_EQ(
        DirectoryServerUserSynchronizerUtil::directoryAttributeNamesToSynchronize(m_stack.engine()),
        QStringList({ "uid", "givenName", "initials", "sn", "displayName", "title", "department",
            "telephoneNumber", "mail", "streetAddress", "thumbnailPhoto" }));

    // The user-name attribute leads even when it is empty; repeated names stay.
    options.userNameAttribute.clear();
    // A default-constructed mapping adds no names of its own, so the expected list is the empty
    // user-name attribute plus the two inserted keys.
    options.mapping = DirectoryFieldMapping();
    options.mapping.insert(UserPropertyKey::FirstName, QStringLiteral("cn"));
    options.mapping.insert(UserPropertyKey::Nickname, QStringLiteral("cn"));
    m_stack.setOptions(options);
    EXPECT_EQ(
        DirectoryServerUserSynchronizerUtil::directoryAttributeNamesToSynchronize(m_stack.engine()),
        QStringList({ "", "cn", "cn" }));
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, NewUserIsCreatedFromTheMappedAttributes)
{
    // Every profile field mapped, the default's and the rest.
    DirectoryOptions options;
    // These are added on top of the default mapping, so the attributes of fullEntry() still apply
    // as well.
    options.mapping.insert(UserPropertyKey::Title, QStringLiteral("personalTitle"));
    options.mapping.insert(UserPropertyKey::JobDescription, QStringLiteral("description"));
    options.mapping.insert(UserPropertyKey::SocialProfileUrls, QStringLiteral("labeledURI"));
    m_stack.setOptions(options);
    QList<LdapAttribute> entry = fullEntry();
    entry.append(attribute(QStringLiteral("personalTitle"), { "Dr" }));
    // Two values for a field that holds one: only the first is expected in the job description,
    // while both labeledURI values below are kept.
    entry.append(attribute(QStringLiteral("description"), { "Builds things", "ignored" }));
    entry.append(
        attribute(QStringLiteral("labeledURI"), { "https://a.example", "https://b.example" }));

    // Has to exist before sync() runs, or the creation message would not be captured.
    LogCapture log;
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), entry));

    const User user = m_stack.user(QStringLiteral("jsmith"));
    ASSERT_FALSE(user.isNull());
    EXPECT_EQ(user.status(), UserStatus::Active);
    EXPECT_FALSE(user.isAdmin());
    // The stored hash is a salted stretch of the value passed in, so it is verified with matches()
    // rather than compared as text.
    EXPECT_TRUE(PasswordHashing::matches(user.passwordHash(), kDirectoryPasswordHash));
    // Creation uses the same time for both stamps; a difference would make a new user look already
    // modified.
    EXPECT_EQ(user.createdUtcMillis(), user.lastModifiedUtcMillis());
    const UserProperties& properties = user.properties();
    EXPECT_TRUE(properties.isUserFromDirectoryServer());
    // Attribute values are raw bytes read as UTF-8, so the two-byte sequences must come back as
    // single accented letters.
    EXPECT_EQ(properties.firstName(), QString::fromUtf8("J\xc3\xa9r\xc3\xb4me"));
    EXPECT_EQ(properties.middleName(), QStringLiteral("K"));
    EXPECT_EQ(properties.lastName(), QStringLiteral("Smith"));
    EXPECT_EQ(properties.nickname(), QStringLiteral("Jay"));
    EXPECT_EQ(properties.jobTitle(), QStringLiteral("Engineer"));
    EXPECT_EQ(properties.jobDepartment(), QStringLiteral("R&D"));
    EXPECT_EQ(properties.phoneNumbers(), QStringList({ "+1 555 0100", "+1 555 0199" }));
    // Although the field is a list, only the first of the two mail values is stored, unlike the
    // phone numbers above.
    EXPECT_EQ(properties.emailAddresses(), QStringList({ "jsmith@example.org" }));
    EXPECT_EQ(properties.postalAddresses(), QStringList({ "1 Main St" }));
    EXPECT_EQ(properties.title(), QStringLiteral("Dr"));
    EXPECT_EQ(properties.jobDescription(), QStringLiteral("Builds things"));
    EXPECT_EQ(
        properties.socialProfileUrls(), QStringList({ "https://a.example", "https://b.example" }));
    EXPECT_EQ(picture(QStringLiteral("jsmith")).imageData(), kPhoto);
    EXPECT_EQ(log.count(QtInfoMsg,
                  QStringLiteral("Creating User from Directory Server, userName: jsmith")),
        1);
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, MissingOrMisspelledAttributesClearTheirFields)
{
    // The user had a profile of his own; the directory is the authority for mapped fields.
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry()));
    // Attribute names match case-sensitively: "Mail" does not satisfy the mapped "mail", so the
    // address counts as missing. The phone attribute is present but has no values, and the other
    // mapped names are left out altogether.
    QList<LdapAttribute> entry = { attribute(QStringLiteral("uid"), { "jsmith" }),
        attribute(QStringLiteral("Mail"), { "jsmith@example.org" }),
        attribute(QStringLiteral("telephoneNumber"), {}),
        attribute(QStringLiteral("sn"), { "Smith" }) };
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), entry));

    const UserProperties properties = m_stack.user(QStringLiteral("jsmith")).properties();
    // A missing mail attribute leaves a list with one empty string, not an empty list; the phone
    // numbers below do end up as an empty list.
    EXPECT_EQ(properties.emailAddresses(), QStringList({ QString() }));
    EXPECT_TRUE(properties.phoneNumbers().isEmpty());
    EXPECT_TRUE(properties.firstName().isEmpty());
    EXPECT_TRUE(properties.nickname().isEmpty());
    EXPECT_TRUE(properties.jobDepartment().isEmpty());
    EXPECT_EQ(properties.lastName(), QStringLiteral("Smith"));
    EXPECT_TRUE(properties.isUserFromDirectoryServer());
    // A mapped photo that is missing removes the picture.
    EXPECT_TRUE(picture(QStringLiteral("jsmith")).isNull());
}

// One date-of-birth input and its result. Empty values mean the entry lacks the attribute, and a
// null expected date means none is stored.
struct DateCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    QList<QByteArray> values;
    QDate expected;
};

// Adds the parameter to the ordinary fixture, so the stack and sync() are available to each date
// case.
class DirectoryDateOfBirthTest : public DirectoryServerUserSynchronizerUtilTest,
                                 public ::testing::WithParamInterface<DateCase>
{
};

TEST_P(DirectoryDateOfBirthTest, StoresTheFirstReadingThatGivesADate)
{
    DirectoryOptions options;
    options.mapping.insert(UserPropertyKey::DateOfBirth, QStringLiteral("birthDate"));
    m_stack.setOptions(options);
    QList<LdapAttribute> entry = { attribute(QStringLiteral("uid"), { "anna" }) };
    // With no values the attribute is left out entirely, which tests a missing attribute rather
    // than an empty one.
    if (!GetParam().values.isEmpty())
        entry.append(LdapAttribute(
            QStringLiteral("birthDate"), LdapAttributeValueList::createFrom(GetParam().values)));
    // An unreadable date does not fail the sync: the user is still written, with a null date of
    // birth.
    ASSERT_TRUE(sync(QStringLiteral("anna"), entry));
    EXPECT_EQ(m_stack.user(QStringLiteral("anna")).properties().dateOfBirth(), GetParam().expected);
}

// The time of day is dropped, so 19800131120000Z gives 31 January 1980 just as midnight does. With
// two values the first decides, giving 5 May 1975. The dotted form 31.01.1980 matches no accepted
// reading and gives a null date.
INSTANTIATE_TEST_SUITE_P(Values, DirectoryDateOfBirthTest,
    ::testing::Values(DateCase { "Iso", { "1980-01-31" }, QDate(1980, 1, 31) },
        DateCase { "Rfc2822", { "31 Jan 1980" }, QDate(1980, 1, 31) },
        DateCase { "GeneralizedTime", { "19800131000000Z" }, QDate(1980, 1, 31) },
        DateCase { "GeneralizedTimeWithClock", { "19800131120000Z" }, QDate(1980, 1, 31) },
        DateCase { "FirstValueOnly", { "1975-05-05", "1980-01-31" }, QDate(1975, 5, 5) },
        DateCase { "DottedIsNoDate", { "31.01.1980" }, QDate() },
        DateCase { "Missing", {}, QDate() }),
    [](const ::testing::TestParamInfo<DateCase>& info) { return info.param.name; });

TEST_F(DirectoryServerUserSynchronizerUtilTest, UnacceptableUserNameWritesNothing)
{
    // One name per reason for refusal: 129 characters, one more than the 128 accepted at the end
    // of the test, then a space, an empty name and non-ASCII letters.
    const QStringList names = { QString(129, QLatin1Char('a')), QStringLiteral("john smith"),
        QString(), QString::fromUtf8("j\xc3\xa9r\xc3\xb4me") };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Recorder and log are made anew for each name, so the counts below belong to this name
        // alone.
        EngineEventRecorder events(m_stack.engine());
        LogCapture log;
        QList<LdapAttribute> entry = fullEntry();
        // The entry's own uid agrees with the name passed, so the two never conflict and the name
        // itself is what gets refused.
        entry[0] = attribute(QStringLiteral("uid"), { name.toUtf8() });
        EXPECT_FALSE(sync(name, entry));
        EXPECT_EQ(events.count(), 0);
        EXPECT_EQ(log.count(QtWarningMsg,
                      QStringLiteral("Can't synchronize User from Directory Server due to "
                                     "unsupported Orlimo user name (validation failure), "
                                     "userName: ")
                          + name),
            1);
    }
    // 128 characters is still a name.
    EXPECT_TRUE(sync(QString(128, QLatin1Char('a')), fullEntry()));
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, UnchangedUserIsNotRewritten)
{
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry()));
    const User stored = m_stack.user(QStringLiteral("jsmith"));
    engine_test::EngineTestStack::endPass();

    // Created after the first sync, so the events of creating the user and picture are not
    // counted.
    EngineEventRecorder events(m_stack.engine());
    // As the synchronisation passes it: the stored value itself.
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry(), stored.passwordHash()));
    // As a directory login passes it: the hash of the password typed, which the stored
    // stretch verifies.
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry(), kDirectoryPasswordHash));
    EXPECT_EQ(events.count(), 0) << events.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_stack.user(QStringLiteral("jsmith")), stored);

    // Another password is a change.
    const QString otherHash = User::passwordHash(QStringLiteral("changed"));
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry(), otherHash));
    // Exactly one event: the unchanged photo must not add a picture event to the user update.
    EXPECT_EQ(events.types(), QList<EngineEventType::Value>({ EngineEventType::UserUpdated }));
    const User updated = m_stack.user(QStringLiteral("jsmith"));
    EXPECT_TRUE(PasswordHashing::matches(updated.passwordHash(), otherHash));
    EXPECT_EQ(updated.properties(), stored.properties());
    EXPECT_EQ(updated.createdUtcMillis(), stored.createdUtcMillis());
}

// A stretch of the same password under fresh salt would differ from the stored text, and the
// server takes a changed value for a changed password.
TEST_F(DirectoryServerUserSynchronizerUtilTest, ChangedEntryWithTheSamePasswordKeepsTheStoredValue)
{
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry()));
    const User stored = m_stack.user(QStringLiteral("jsmith"));
    QList<LdapAttribute> entry = fullEntry();
    // Index 7 is telephoneNumber in fullEntry(). Changing it forces a write, so the test can see
    // which password value that write carries.
    entry[7] = attribute(QStringLiteral("telephoneNumber"), { "+1 555 0111" });

    EngineEventRecorder events(m_stack.engine());
    // As a directory login passes it: the hash of the password typed.
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), entry, kDirectoryPasswordHash));
    EXPECT_EQ(events.types(), QList<EngineEventType::Value>({ EngineEventType::UserUpdated }));
    const User updated = m_stack.user(QStringLiteral("jsmith"));
    EXPECT_EQ(updated.properties().phoneNumbers(), QStringList { QStringLiteral("+1 555 0111") });
    // Compared as text on purpose: matches() would also accept a fresh stretch of the same
    // password, which is what must not happen here.
    EXPECT_EQ(updated.passwordHash(), stored.passwordHash());
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, StatusAdminAndLocalFlagAreKept)
{
    // A local administrator whose name a directory entry also holds, and a suspended
    // directory user.
    const User local = m_stack.createUser(QStringLiteral("jsmith"), false);
    // createUser() on the stack always makes a non-administrator, so the flag is set by a separate
    // update that carries over the other fields and changes only the modification time.
    m_stack.users()->updateUser(User(local.userId(), local.userName(), local.passwordHash(),
        local.status(), true, local.properties(), local.createdUtcMillis(), 2000));
    m_stack.createUser(QStringLiteral("gone"), true, UserStatus::Suspended);

    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry()));
    QList<LdapAttribute> goneEntry = fullEntry();
    goneEntry[0] = attribute(QStringLiteral("uid"), { "gone" });
    ASSERT_TRUE(sync(QStringLiteral("gone"), goneEntry));

    const User jsmith = m_stack.user(QStringLiteral("jsmith"));
    // The user is found by name, so the existing account is updated and keeps its id.
    EXPECT_EQ(jsmith.userId(), local.userId());
    EXPECT_TRUE(jsmith.isAdmin());
    // The local flag survives even though the directory has replaced the profile and the password.
    EXPECT_FALSE(jsmith.properties().isUserFromDirectoryServer());
    EXPECT_EQ(jsmith.properties().nickname(), QStringLiteral("Jay"));
    EXPECT_EQ(jsmith.status(), UserStatus::Active);
    EXPECT_TRUE(PasswordHashing::matches(jsmith.passwordHash(), kDirectoryPasswordHash));
    const User gone = m_stack.user(QStringLiteral("gone"));
    EXPECT_EQ(gone.status(), UserStatus::Suspended);
    EXPECT_EQ(gone.properties().nickname(), QStringLiteral("Jay"));
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, PictureFollowsThePhotoAttribute)
{
    QList<LdapAttribute> withoutPhoto = fullEntry();
    withoutPhoto.removeLast();
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), withoutPhoto));
    // Later syncs update the same user, so the id can be fetched once and used throughout.
    const qint64 userId = m_stack.user(QStringLiteral("jsmith")).userId();
    UserPictureEngine* pictures = m_stack.engine()->userPictureEngine();

    {
        // No photo and no picture: nothing to announce.
        EngineEventRecorder events(m_stack.engine());
        ASSERT_TRUE(sync(QStringLiteral("jsmith"), withoutPhoto));
        EXPECT_EQ(events.count(), 0) << events.texts().join(QLatin1Char('\n')).toStdString();
    }
    {
        EngineEventRecorder events(m_stack.engine());
        ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry()));
        EXPECT_EQ(pictures->findUserPictureByUserId(userId).imageData(), kPhoto);
        // Drops the events from storing the photo, so the count below covers only the repeated
        // sync.
        events.clear();
        // The same bytes again store nothing.
        ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry()));
        EXPECT_EQ(events.count(), 0) << events.texts().join(QLatin1Char('\n')).toStdString();
    }

    // A picture the user set himself gives way to the directory's, and goes with it.
    const QByteArray own = QByteArray::fromHex("ffd8ffe0000001");
    pictures->createOrUpdateUserPicture(UserPicture(userId, own, UserPictureProperties(), 1, 1));
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry()));
    EXPECT_EQ(pictures->findUserPictureByUserId(userId).imageData(), kPhoto);
    // Put back because the previous sync replaced it; this time the entry has no photo, so the
    // picture is removed rather than replaced.
    pictures->createOrUpdateUserPicture(UserPicture(userId, own, UserPictureProperties(), 1, 1));
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), withoutPhoto));
    EXPECT_TRUE(pictures->findUserPictureByUserId(userId).isNull());

    // Unmapped, the photo attribute is not looked at.
    DirectoryOptions options;
    // An empty attribute name unmaps the field. It has to be inserted explicitly because the
    // default mapping includes the picture.
    options.mapping.insert(UserPropertyKey::UserAvatar, QString());
    m_stack.setOptions(options);
    pictures->createOrUpdateUserPicture(UserPicture(userId, own, UserPictureProperties(), 1, 1));
    ASSERT_TRUE(sync(QStringLiteral("jsmith"), fullEntry()));
    // The entry did carry a photo, so keeping the user's own bytes shows the mapping decides, not
    // the entry.
    EXPECT_EQ(pictures->findUserPictureByUserId(userId).imageData(), own);
}

} // namespace
} // namespace directory_sync_test
