/*
 * Checks the directory server settings and their field mapping: defaults, byte form, equality and
 * log text. Expected bytes are put together element by element with small helper functions, so
 * that writing and reading are checked against a fixed layout and not just against each other. The
 * mapping travels inside the options as one byte array element, which is why its faults are tested
 * both alone and within a whole record. Where messages matter, a LogCapture is created before the
 * call under test, and its count is checked along with the values.
 */
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/DirectoryFieldMapping.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace permissions_test;

namespace {

// Gives options in which just the host and port vary, so two results differ only through that
// argument. The mapping differs from the default one as well, which lets a round trip show that it
// is really carried along.
DirectoryServerOptions sample(const HostPort& hostPort)
{
    DirectoryFieldMapping mapping = DirectoryFieldMapping::defaultValue();
    mapping.insert(UserPropertyKey::Title, QStringLiteral("personalTitle"));
    return DirectoryServerOptions(true, hostPort, false,
        QStringLiteral("cn=admin,dc=example,dc=com"), QStringLiteral("bind-secret"),
        QStringLiteral("ou=people,dc=example,dc=com"), QStringLiteral("uid"), true, 60000, mapping);
}

// Spells out the eleven elements of the record in order, indexes 0 to 10, with the mapping last.
// ByteForm relies on these values matching the options it constructs by hand.
QByteArray optionsBytes(const QByteArray& mappingBytes)
{
    return boolElement(true) + stringElement(QStringLiteral("ldap.example.com"))
        + uint16Element(389) + boolElement(false) + stringElement(QStringLiteral("cn=admin"))
        + stringElement(QStringLiteral("pw")) + stringElement(QStringLiteral("ou=people"))
        + stringElement(QStringLiteral("uid")) + boolElement(true) + int64Element(60000)
        + byteArrayElement(mappingBytes);
}

} // namespace

TEST(DirectoryFieldMappingTest, KeysAndDefaults)
{
    const QList<UserPropertyKey>& keys = DirectoryFieldMapping::userPropertyKeys();
    EXPECT_EQ(&keys, &DirectoryFieldMapping::userPropertyKeys());
    const QList<UserPropertyKey> expectedKeys { UserPropertyKey::FirstName,
        UserPropertyKey::MiddleName, UserPropertyKey::LastName, UserPropertyKey::Title,
        UserPropertyKey::UserAvatar, UserPropertyKey::Nickname, UserPropertyKey::DateOfBirth,
        UserPropertyKey::JobTitle, UserPropertyKey::JobDepartment, UserPropertyKey::JobDescription,
        UserPropertyKey::PhoneNumbers, UserPropertyKey::EmailAddresses,
        UserPropertyKey::SocialProfileUrls, UserPropertyKey::PostalAddresses };
    EXPECT_EQ(keys, expectedKeys);

    const DirectoryFieldMapping defaults = DirectoryFieldMapping::defaultValue();
    EXPECT_EQ(defaults.value(UserPropertyKey::FirstName), QStringLiteral("givenName"));
    EXPECT_EQ(defaults.value(UserPropertyKey::MiddleName), QStringLiteral("initials"));
    EXPECT_EQ(defaults.value(UserPropertyKey::LastName), QStringLiteral("sn"));
    EXPECT_EQ(defaults.value(UserPropertyKey::Title), QString());
    EXPECT_EQ(defaults.value(UserPropertyKey::UserAvatar), QStringLiteral("thumbnailPhoto"));
    EXPECT_EQ(defaults.value(UserPropertyKey::Nickname), QStringLiteral("displayName"));
    EXPECT_EQ(defaults.value(UserPropertyKey::DateOfBirth), QString());
    EXPECT_EQ(defaults.value(UserPropertyKey::JobTitle), QStringLiteral("title"));
    EXPECT_EQ(defaults.value(UserPropertyKey::JobDepartment), QStringLiteral("department"));
    EXPECT_EQ(defaults.value(UserPropertyKey::JobDescription), QString());
    EXPECT_EQ(defaults.value(UserPropertyKey::PhoneNumbers), QStringLiteral("telephoneNumber"));
    EXPECT_EQ(defaults.value(UserPropertyKey::EmailAddresses), QStringLiteral("mail"));
    EXPECT_EQ(defaults.value(UserPropertyKey::SocialProfileUrls), QString());
    EXPECT_EQ(defaults.value(UserPropertyKey::PostalAddresses), QStringLiteral("streetAddress"));
    // This key is not among the fourteen above; asking for it gives an empty string.
    EXPECT_EQ(defaults.value(UserPropertyKey::PersonalGlobalPermissions), QString());
    EXPECT_NE(defaults, DirectoryFieldMapping());
}

TEST(DirectoryFieldMappingTest, ByteFormInKeyOrder)
{
    DirectoryFieldMapping mapping;
    mapping.insert(UserPropertyKey::FirstName, QStringLiteral("givenName"));
    QByteArray expected;
    // The byte form holds an Int16 key and a string for each of the fourteen keys, in ascending
    // number and with unset ones as empty strings. Number 2 is FirstName, the one key filled
    // above; the numbers jump from 13 to 17.
    for (int key : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17 })
        expected += int16Element(qint16(key))
            + stringElement(key == 2 ? QStringLiteral("givenName") : QString());
    EXPECT_EQ(mapping.toByteArray(), expected);
    EXPECT_EQ(DirectoryFieldMapping::fromByteArray(expected), mapping);
    EXPECT_EQ(
        DirectoryFieldMapping::fromByteArray(DirectoryFieldMapping::defaultValue().toByteArray()),
        DirectoryFieldMapping::defaultValue());
}

TEST(DirectoryFieldMappingTest, ReadsPartialAndOddForms)
{
    {
        test_support::LogCapture log;
        // A list with a single pair is enough: keys that are absent keep their empty strings, and
        // nothing is logged.
        const DirectoryFieldMapping read = DirectoryFieldMapping::fromByteArray(
            int16Element(2) + stringElement(QStringLiteral("gn")));
        DirectoryFieldMapping expected;
        expected.insert(UserPropertyKey::FirstName, QStringLiteral("gn"));
        EXPECT_EQ(read, expected);
        EXPECT_TRUE(log.texts().isEmpty());
        EXPECT_EQ(DirectoryFieldMapping::fromByteArray(QByteArray()), DirectoryFieldMapping());
    }
    {
        // An unknown key number is stored under Undefined, a fifteenth entry.
        test_support::LogCapture log;
        const DirectoryFieldMapping read = DirectoryFieldMapping::fromByteArray(
            int16Element(99) + stringElement(QStringLiteral("x")));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: 99")), 1);
        EXPECT_EQ(read.value(UserPropertyKey::Undefined), QStringLiteral("x"));
        DirectoryFieldMapping expected;
        expected.insert(UserPropertyKey::Undefined, QStringLiteral("x"));
        EXPECT_EQ(read, expected);
        EXPECT_NE(read, DirectoryFieldMapping());
        // The Undefined entry is printed before Title, so it comes ahead of the known keys.
        EXPECT_TRUE(read.toString().startsWith(
            QStringLiteral("QString DirectoryFieldMapping[Undefined=x, Title=")));
    }
    // A key without a value, an Int32 where the string belongs, and a string where the key
    // belongs. Each gives the empty mapping and one message.
    for (const QByteArray& bytes : { int16Element(2), int16Element(2) + int32Element(1),
             stringElement(QStringLiteral("a")) + stringElement(QStringLiteral("b")) }) {
        // Made anew in each round, so the count of 1 belongs to one input.
        test_support::LogCapture log;
        EXPECT_EQ(DirectoryFieldMapping::fromByteArray(bytes), DirectoryFieldMapping());
        EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read")), 1);
    }
}

TEST(DirectoryFieldMappingTest, LogForm)
{
    // The entries run from Title to UserAvatar, an order different from that of
    // userPropertyKeys(); keys with no attribute are printed with nothing after the equals sign.
    EXPECT_EQ(DirectoryFieldMapping::defaultValue().toString(),
        QStringLiteral(
            "QString DirectoryFieldMapping[Title=, FirstName=givenName, MiddleName=initials, "
            "LastName=sn, Nickname=displayName, DateOfBirth=, JobTitle=title, "
            "JobDepartment=department, JobDescription=, PhoneNumbers=telephoneNumber, "
            "EmailAddresses=mail, SocialProfileUrls=, PostalAddresses=streetAddress, "
            "UserAvatar=thumbnailPhoto]"));
}

TEST(DirectoryServerOptionsTest, NullAndDefault)
{
    test_support::LogCapture log;
    const DirectoryServerOptions null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.hostPort(), HostPort());
    EXPECT_EQ(null.fieldMapping(), DirectoryFieldMapping());
    EXPECT_EQ(null.toByteArray(), QByteArray());
    // An empty input stands for the null record, so it must not log anything; the check below
    // covers all calls above.
    EXPECT_EQ(DirectoryServerOptions::fromByteArray(QByteArray()), null);
    EXPECT_TRUE(log.texts().isEmpty());

    const DirectoryServerOptions& defaults = DirectoryServerOptions::defaultValue();
    EXPECT_EQ(&defaults, &DirectoryServerOptions::defaultValue());
    EXPECT_FALSE(defaults.isNull());
    EXPECT_FALSE(defaults.isDirectoryServerEnabled());
    // The default has a port but no host, and is a real record: isNull() is false even though the
    // server is switched off.
    EXPECT_EQ(defaults.hostPort(), HostPort(QString(), 636));
    EXPECT_TRUE(defaults.isSslEnabled());
    EXPECT_TRUE(defaults.isUserSyncEnabled());
    EXPECT_EQ(defaults.userSyncIntervalInMillis(), 3600000);
    EXPECT_EQ(defaults.fieldMapping(), DirectoryFieldMapping::defaultValue());
    EXPECT_EQ(DirectoryServerOptions::fromByteArray(defaults.toByteArray()), defaults);
}

TEST(DirectoryServerOptionsTest, ByteForm)
{
    const DirectoryServerOptions options(true, HostPort(QStringLiteral("ldap.example.com"), 389),
        false, QStringLiteral("cn=admin"), QStringLiteral("pw"), QStringLiteral("ou=people"),
        QStringLiteral("uid"), true, 60000, DirectoryFieldMapping::defaultValue());
    const QByteArray bytes = optionsBytes(DirectoryFieldMapping::defaultValue().toByteArray());
    EXPECT_EQ(options.toByteArray(), bytes);
    EXPECT_EQ(DirectoryServerOptions::fromByteArray(bytes), options);
    // A twelfth element after the known ones is ignored, so longer records can still be read.
    EXPECT_EQ(DirectoryServerOptions::fromByteArray(bytes + boolElement(true)), options);
    EXPECT_EQ(DirectoryServerOptions::fromByteArray(
                  sample(HostPort(QStringLiteral("h"), 1)).toByteArray()),
        sample(HostPort(QStringLiteral("h"), 1)));
}

TEST(DirectoryServerOptionsTest, NullHostPortComesBackNonNull)
{
    const DirectoryServerOptions written = sample(HostPort());
    const DirectoryServerOptions read
        = DirectoryServerOptions::fromByteArray(written.toByteArray());
    // The byte form has a host and a port but no mark for a null HostPort. It comes back as an
    // empty host with port 0, which compares unequal to HostPort(), and therefore the whole
    // records differ.
    EXPECT_NE(read, written);
    EXPECT_EQ(read.hostPort(), HostPort(QString(), 0));
    EXPECT_EQ(read, sample(HostPort(QString(), 0)));
}

TEST(DirectoryServerOptionsTest, BrokenMappingFallsBackWithoutFailingTheRecord)
{
    test_support::LogCapture log;
    // The mapping holds key 2, its string, and key 3 with no string, so index 3 is missing. The
    // readable first pair is dropped too: the mapping falls back to the empty one, while the
    // record stays non-null and the admin name is kept.
    const DirectoryServerOptions read = DirectoryServerOptions::fromByteArray(
        optionsBytes(int16Element(2) + stringElement(QStringLiteral("gn")) + int16Element(3)));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.fieldMapping(), DirectoryFieldMapping());
    EXPECT_EQ(read.adminDn(), QStringLiteral("cn=admin"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read QString by index 3")), 1);
    EXPECT_EQ(log.texts().size(), 1);
}

TEST(DirectoryServerOptionsTest, UnreadableBytesGiveTheNullRecord)
{
    // Ten elements have the indexes 0 to 9, so reading the mapping at index 10 fails.
    QByteArray tenElements = optionsBytes(QByteArray());
    tenElements.chop(5); // the empty ByteArray element: tag and length
    struct Case
    {
        QByteArray bytes;
        const char* error;
    };
    // The last case swaps the two bytes of the leading Bool for an Int8. It also lacks index 10,
    // but the first error alone is reported, which the size check in the loop confirms.
    const Case cases[] = {
        { tenElements, "Cannot read QByteArray by index 10" },
        { QByteArray::fromHex("ff"), "Cannot create ArgList from QByteArray" },
        { int8Element(1) + tenElements.mid(2), "Cannot read bool by index 0" },
    };
    for (const Case& c : cases) {
        test_support::LogCapture log;
        EXPECT_TRUE(DirectoryServerOptions::fromByteArray(c.bytes).isNull()) << c.error;
        EXPECT_EQ(log.criticalCount(QString::fromLatin1(c.error)), 1) << c.error;
        EXPECT_EQ(log.texts().size(), 1) << c.error;
    }
}

TEST(DirectoryServerOptionsTest, Equality)
{
    const DirectoryServerOptions base = sample(HostPort(QStringLiteral("h"), 636));
    EXPECT_EQ(base, sample(HostPort(QStringLiteral("h"), 636)));
    EXPECT_NE(base, sample(HostPort(QStringLiteral("h"), 389)));
    // Only JobTitle is changed, from the default title to an empty string; the other arguments
    // repeat those of sample().
    DirectoryFieldMapping mapping = base.fieldMapping();
    mapping.insert(UserPropertyKey::JobTitle, QString());
    EXPECT_NE(base,
        DirectoryServerOptions(true, base.hostPort(), false, base.adminDn(), base.adminPassword(),
            base.baseDnForUserAuth(), base.attrNameForUserAuth(), true, 60000, mapping));
    // Here the password alone differs.
    EXPECT_NE(base,
        DirectoryServerOptions(true, base.hostPort(), false, base.adminDn(),
            QStringLiteral("other"), base.baseDnForUserAuth(), base.attrNameForUserAuth(), true,
            60000, base.fieldMapping()));
}

TEST(DirectoryServerOptionsTest, LogFormShowsThePasswordSizeOnly)
{
    const QString text = sample(HostPort(QStringLiteral("ldap.example.com"), 636)).toString();
    // The text is compared up to the first mapping entries only. The password bind-secret has 11
    // characters, and that length is what appears in its place.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "QString DirectoryServerOptions[m_isDirectoryServerEnabled=true, "
        "m_hostPort=QString HostPort[m_host=ldap.example.com, m_port=636], m_isSslEnabled=false, "
        "m_adminDn=cn=admin,dc=example,dc=com, m_adminPassword.size()=11, "
        "m_baseDnForUserAuth=ou=people,dc=example,dc=com, m_attrNameForUserAuth=uid, "
        "m_isUserSyncEnabled=true, m_userSyncIntervalInMillis=60000, "
        "m_fieldMapping=QString DirectoryFieldMapping[Title=personalTitle, FirstName=givenName,")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("bind-secret")));
    EXPECT_TRUE(DirectoryServerOptions::defaultValue().toString().contains(
        QStringLiteral("m_adminPassword.size()=0")));
    EXPECT_EQ(DirectoryServerOptions().toString(),
        QStringLiteral("QString DirectoryServerOptions[Null]"));
}
