/*
 * Checks the small LDAP value classes with no connection: what each constructor stores, how text
 * and bytes convert into each other, and when an object counts as null. Each test builds objects
 * directly and reads them back through their getters. Null means default-constructed here, which
 * is kept apart from merely empty.
 */
#include "ldap/src/LdapAttribute.h"
#include "ldap/src/LdapAttributeValue.h"
#include "ldap/src/LdapAttributeValueList.h"
#include "ldap/src/LdapSearchConfig.h"
#include "ldap/src/LdapSearchPresentFilter.h"
#include "ldap/src/LdapSearchResultEntry.h"

#include "test_support/src/Hex.h"

#include <gtest/gtest.h>

using test_support::hex;

TEST(LdapSearchConfig, ConstructorsFillTheirDefaults)
{
    const LdapSearchConfig unset;
    EXPECT_EQ(int(unset.scope()), -1);
    EXPECT_EQ(int(unset.derefAliases()), -1);
    EXPECT_EQ(unset.timeLimit(), 0);
    EXPECT_TRUE(unset.filter().isNull());
    EXPECT_TRUE(unset.attributes().isEmpty());

    const QSharedPointer<LdapSearchFilter> filter(
        new LdapSearchPresentFilter(QStringLiteral("uid")));
    // The short constructor fills in the rest: whole subtree, aliases followed, no size limit, a
    // time limit of 5 and "*" for the attributes.
    const LdapSearchConfig simple(QStringLiteral("o=x"), filter);
    EXPECT_EQ(simple.baseDn(), QStringLiteral("o=x"));
    EXPECT_EQ(simple.scope(), LdapSearchConfig::WholeSubtree);
    EXPECT_EQ(simple.derefAliases(), LdapSearchConfig::DerefAlways);
    EXPECT_EQ(simple.sizeLimit(), 0);
    EXPECT_EQ(simple.timeLimit(), 5);
    EXPECT_FALSE(simple.typesOnly());
    EXPECT_EQ(simple.filter(), filter);
    EXPECT_EQ(simple.attributes(), QStringList { QStringLiteral("*") });

    // Negative limits are stored as 0, so -1 and -7 both read back as 0.
    const LdapSearchConfig full(QStringLiteral("o=x"), LdapSearchConfig::BaseObject,
        LdapSearchConfig::DerefInSearching, -1, -7, true, filter, { QStringLiteral("cn") });
    EXPECT_EQ(full.sizeLimit(), 0);
    EXPECT_EQ(full.timeLimit(), 0);
    EXPECT_TRUE(full.typesOnly());
    EXPECT_EQ(full.scope(), LdapSearchConfig::BaseObject);
    EXPECT_EQ(full.filter()->type(), LdapSearchFilter::Present);
}

TEST(LdapAttributeValue, CarriesBytesAndUtf8Text)
{
    const LdapAttributeValue text(QStringLiteral("\u00e9"));
    EXPECT_EQ(text.toByteArray(), hex("C3 A9"));
    EXPECT_EQ(text.toString(), QStringLiteral("\u00e9"));
    // These bytes are not valid UTF-8 and hold a zero, so they must come back without passing
    // through text.
    const LdapAttributeValue binary(hex("FF D8 00 01"));
    EXPECT_EQ(binary.toByteArray(), hex("FF D8 00 01"));

    const LdapAttributeValueList values = LdapAttributeValueList::createFrom(
        QList<QString> { QStringLiteral("a"), QStringLiteral("\u00e9") });
    EXPECT_EQ(values.toByteArrayList(), (QList<QByteArray> { "a", hex("C3 A9") }));
    EXPECT_EQ(
        values.toStringList(), (QStringList { QStringLiteral("a"), QStringLiteral("\u00e9") }));
    EXPECT_EQ(LdapAttributeValueList::createFrom(values.toByteArrayList()), values);

    // A name without values, or a DN without attributes, is still a real object.
    EXPECT_TRUE(LdapAttribute().isNull());
    EXPECT_FALSE(LdapAttribute(QStringLiteral("cn"), LdapAttributeValueList()).isNull());
    EXPECT_TRUE(LdapSearchResultEntry().isNull());
    EXPECT_FALSE(LdapSearchResultEntry(QStringLiteral("o=x"), {}).isNull());
}
