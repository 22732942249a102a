#include "qtaux_network/src/DenyList.h"

#include "test_support/src/TempDir.h"
#include "test_support/src/TestNames.h"

#include <QFile>
#include <QHostAddress>

#include <gtest/gtest.h>

namespace {

struct FileCase
{
    const char* name;
    QByteArray text;
    bool valid;
    QStringList denied;
    QStringList allowed;
    QStringList errors;
};

class DenyListFileTest : public testing::TestWithParam<FileCase>
{
};

TEST_P(DenyListFileTest, ReadsEntriesOrNamesTheBadLines)
{
    const FileCase& row = GetParam();
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("deny.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(row.text);
    file.close();

    // A list that was there before shows whether a refused file leaves it alone.
    QStringList invalid;
    DenyList list = DenyList::fromEntries({ QStringLiteral("2001:db8::99") }, &invalid);
    QStringList errors;
    EXPECT_EQ(DenyList::readFile(path, &list, &errors), row.valid);
    EXPECT_EQ(errors, row.errors);
    if (!row.valid) {
        EXPECT_TRUE(list.contains(QHostAddress(QStringLiteral("2001:db8::99"))));
        return;
    }
    EXPECT_FALSE(list.contains(QHostAddress(QStringLiteral("2001:db8::99"))));
    for (const QString& address : row.denied)
        EXPECT_TRUE(list.contains(QHostAddress(address))) << address.toStdString();
    for (const QString& address : row.allowed)
        EXPECT_FALSE(list.contains(QHostAddress(address))) << address.toStdString();
}

const FileCase fileCases[] = {
    { "empty file", "", true, {}, { "0.0.0.0", "255.255.255.255", "::1" }, {} },
    { "addresses comments and blank lines",
        "# offices\n\n  192.0.2.7  \n198.51.100.1 # "
        "printer\r\n\t\n2001:db8::5\n::ffff:192.0.2.99\n",
        true, { "192.0.2.7", "198.51.100.1", "2001:db8::5", "192.0.2.99", "::ffff:192.0.2.7" },
        { "192.0.2.8", "198.51.100.0", "2001:db8::6" }, {} },
    { "networks with their edges", "10.0.0.0/8\n192.168.4.0/23\n172.16.5.4/32\n", true,
        { "10.0.0.0", "10.255.255.255", "::ffff:10.1.2.3", "192.168.4.0", "192.168.5.255",
            "172.16.5.4" },
        { "9.255.255.255", "11.0.0.0", "192.168.3.255", "192.168.6.0", "172.16.5.5" }, {} },
    { "overlapping and touching networks merge",
        "10.0.0.0/16\n10.0.128.0/17\n10.1.0.0/16\n10.0.0.5\n10.3.0.0/16\n", true,
        { "10.0.0.5", "10.0.200.1", "10.1.255.255", "10.3.0.0" }, { "10.2.0.0", "10.4.0.0" }, {} },
    { "whole address space", "0.0.0.0/0\n", true, { "0.0.0.0", "128.0.0.1", "255.255.255.255" },
        { "::1" }, {} },
    { "top of the address space", "255.255.255.0/24\n255.255.255.255\n", true,
        { "255.255.255.0", "255.255.255.255" }, { "255.255.254.255" }, {} },
    { "bad lines are named by number",
        "192.0.2.7\nnonsense\n1.2.3\n# fine\n10.0.0.0/33\n10.1.2.3/8\n10.0.0.0/\n300.1.1.1\n"
        "2001:db8::1/32\n10.0.0.0/+8\n2001:db8::/129\n",
        false, {}, {},
        { "Invalid deny list entry on line 2: nonsense", "Invalid deny list entry on line 3: 1.2.3",
            "Invalid deny list entry on line 5: 10.0.0.0/33",
            "Invalid deny list entry on line 6: 10.1.2.3/8",
            "Invalid deny list entry on line 7: 10.0.0.0/",
            "Invalid deny list entry on line 8: 300.1.1.1",
            "Invalid deny list entry on line 9: 2001:db8::1/32",
            "Invalid deny list entry on line 10: 10.0.0.0/+8",
            "Invalid deny list entry on line 11: 2001:db8::/129" } },
    { "ipv6 networks with their edges",
        "2001:db9::/32\n2001:dba::/32\n2001:db8:ffff:ffff::/64\nfe80::/10\n2001:db8::7/128\n", true,
        { "2001:db9::", "2001:db9:1234::1", "2001:dba:ffff:ffff:ffff:ffff:ffff:ffff",
            "2001:db8:ffff:ffff::1", "2001:db8:ffff:ffff:1::", "fe80::1", "febf:ffff::1",
            "2001:db8::7" },
        { "2001:db8:ffff:fffe:ffff:ffff:ffff:ffff", "2001:dbb::", "fec0::", "::1", "10.0.0.1",
            "2001:db8::8" },
        {} },
    { "upper half of the ipv6 space", "8000::/1\n", true, { "8000::", "ffff::1" },
        { "7fff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "::1", "10.0.0.1" }, {} },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, DenyListFileTest, testing::ValuesIn(fileCases), test_support::CaseName());

TEST(DenyListTest, MissingFileIsAnError)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.txt"));
    DenyList list;
    QStringList errors;
    EXPECT_FALSE(DenyList::readFile(path, &list, &errors));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith(QStringLiteral("Cannot read the deny list file ") + path))
        << errors.at(0).toStdString();
    EXPECT_TRUE(list.isEmpty());
}

// Many disjoint entries: every one found, every gap between them free.
TEST(DenyListTest, LargeListFindsEachEntryAndNoGap)
{
    QStringList entries;
    for (int i = 0; i < 4096; ++i)
        entries.append(QStringLiteral("10.%1.%2.0/25").arg(i / 256).arg(i % 256));
    QStringList invalid;
    const DenyList list = DenyList::fromEntries(entries, &invalid);
    EXPECT_TRUE(invalid.isEmpty());
    for (int i = 0; i < 4096; ++i) {
        const QString prefix = QStringLiteral("10.%1.%2.").arg(i / 256).arg(i % 256);
        ASSERT_TRUE(list.contains(QHostAddress(prefix + QStringLiteral("0"))));
        ASSERT_TRUE(list.contains(QHostAddress(prefix + QStringLiteral("127"))));
        ASSERT_FALSE(list.contains(QHostAddress(prefix + QStringLiteral("128"))));
        ASSERT_FALSE(list.contains(QHostAddress(prefix + QStringLiteral("255"))));
    }
}

} // namespace
