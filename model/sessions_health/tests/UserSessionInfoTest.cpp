/*
 * Checks the value type for one user session and the list that holds such sessions. The tests fix
 * which fields count in equality, how the integer address is printed, and how the list uses the
 * session id hash as its key: setting touches the first match, removing touches every match. The
 * list does not force hashes to be unique.
 */
#include "model/sessions_health/src/UserSessionInfo.h"
#include "model/sessions_health/src/UserSessionInfoList.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

UserSessionInfo info(const char* hashHex, qint64 createdUtcMillis, quint32 address = 0x0a000001,
    qint8 clientType = 3)
{
    return UserSessionInfo(QByteArray::fromHex(hashHex), createdUtcMillis, address, clientType);
}

} // namespace

TEST(UserSessionInfoTest, NullValueAndEquality)
{
    EXPECT_TRUE(UserSessionInfo().isNull());
    EXPECT_EQ(UserSessionInfo().toString(), QStringLiteral("QString UserSessionInfo[Null]"));
    EXPECT_EQ(UserSessionInfo(), UserSessionInfo());
    // A null session differs from one built with empty and zero fields, so the null state itself
    // takes part in equality.
    EXPECT_FALSE(UserSessionInfo() == UserSessionInfo(QByteArray(), 0, 0, 0));
    EXPECT_EQ(info("abcd", 5), info("abcd", 5));
    EXPECT_FALSE(info("abcd", 5) == info("abce", 5));
    EXPECT_FALSE(info("abcd", 5) == info("abcd", 6));
    EXPECT_FALSE(info("abcd", 5) == info("abcd", 5, 1));
    EXPECT_FALSE(info("abcd", 5) == info("abcd", 5, 0x0a000001, 4));
}

TEST(UserSessionInfoTest, LogFormPrintsDottedAddress)
{
    // The highest byte of the address comes first: c0, a8, 00, 01 print as 192.168.0.1. The hash
    // keeps its leading zeros.
    EXPECT_EQ(info("00ff10", 1234, 0xc0a80001, 5).toString(),
        QStringLiteral("QString UserSessionInfo[m_userSessionIdHash=00ff10, "
                       "m_userSessionCreatedUtcInMillis=1234, m_clientIpV4Address=192.168.0.1, "
                       "m_clientType=5]"));
    // An address with the top bit set must print as unsigned, while the client type is signed and
    // prints as the number -1.
    EXPECT_TRUE(
        UserSessionInfo(QByteArray(), 0, 0xffffffff, -1)
            .toString()
            .contains(QStringLiteral("m_clientIpV4Address=255.255.255.255, m_clientType=-1")));
    EXPECT_TRUE(UserSessionInfo(QByteArray(), 0, 0, 0)
                    .toString()
                    .contains(QStringLiteral("m_clientIpV4Address=0.0.0.0")));
}

TEST(UserSessionInfoListTest, SetReplacesFirstWithSameHashOrAppends)
{
    // With "aa" at positions 0 and 2, only position 0 is replaced; the later duplicate stays as it
    // was.
    UserSessionInfoList list({ info("aa", 1), info("bb", 2), info("aa", 3) });
    list.setUserSessionInfo(info("aa", 9));
    ASSERT_EQ(list.userSessionInfos().size(), 3);
    EXPECT_EQ(list.userSessionInfos().at(0), info("aa", 9));
    EXPECT_EQ(list.userSessionInfos().at(2), info("aa", 3));

    list.setUserSessionInfo(info("cc", 4));
    ASSERT_EQ(list.userSessionInfos().size(), 4);
    EXPECT_EQ(list.userSessionInfos().at(3), info("cc", 4));

    // Removal takes out both "aa" entries and keeps the order of the rest. An unknown hash, as
    // with "dd" below, changes nothing.
    list.removeAllByUserSessionIdHash(QByteArray::fromHex("aa"));
    EXPECT_EQ(list.userSessionInfos(), QList<UserSessionInfo>({ info("bb", 2), info("cc", 4) }));

    list.removeAllByUserSessionIdHash(QByteArray::fromHex("dd"));
    EXPECT_EQ(list.userSessionInfos().size(), 2);
}

TEST(UserSessionInfoListTest, EmptyHashRemovesNullInfos)
{
    // A null session has an empty hash, so removing by the empty hash drops it along with the
    // non-null session that has no hash.
    UserSessionInfoList list(
        { UserSessionInfo(), info("aa", 1), UserSessionInfo(QByteArray(), 2, 0, 0) });
    list.removeAllByUserSessionIdHash(QByteArray());
    EXPECT_EQ(list.userSessionInfos(), QList<UserSessionInfo>({ info("aa", 1) }));
}

TEST(UserSessionInfoListTest, LogForm)
{
    EXPECT_EQ(UserSessionInfoList().toString(), QStringLiteral("QString UserSessionInfoList[]"));
    EXPECT_EQ(UserSessionInfoList({ UserSessionInfo(), info("01", 2, 0x7f000001, 1) }).toString(),
        QStringLiteral("QString UserSessionInfoList[QString UserSessionInfo[Null], "
                       "QString UserSessionInfo[m_userSessionIdHash=01, "
                       "m_userSessionCreatedUtcInMillis=2, m_clientIpV4Address=127.0.0.1, "
                       "m_clientType=1]]"));
}
