/*
 * Checks random bytes, passwords and yes/no decisions by their fixed limits and by statistics over
 * many draws. Sample sizes are chosen so that a uniform generator practically never fails a test
 * by chance.
 */
#include "foundation/prime/src/RandomUtil.h"

#include "test_support/src/Printers.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RandomUtilTest, ByteArrayHasRequestedLength)
{
    EXPECT_TRUE(RandomUtil::randomByteArray(0).isEmpty());
    // A negative length counts as zero.
    EXPECT_TRUE(RandomUtil::randomByteArray(-5).isEmpty());
    EXPECT_EQ(RandomUtil::randomByteArray(1).size(), 1);
    const QByteArray a = RandomUtil::randomByteArray(32);
    const QByteArray b = RandomUtil::randomByteArray(32);
    EXPECT_EQ(a.size(), 32);
    // For uniform bytes the chance of two equal results is 2^-256.
    EXPECT_NE(a, b);
}

TEST(RandomUtilTest, ByteArrayCoversAllByteValues)
{
    // 65536 bytes give about 256 of each value, so a value that never shows up points to a
    // generator that cannot produce it.
    const QByteArray bytes = RandomUtil::randomByteArray(64 * 1024);
    QSet<int> seen;
    for (char byte : bytes)
        seen.insert(static_cast<quint8>(byte));
    EXPECT_EQ(seen.size(), 256);
}

TEST(RandomUtilTest, PasswordAvoidsLookAlikesAndLeadingDigit)
{
    EXPECT_TRUE(RandomUtil::randomPassword(0).isEmpty());
    EXPECT_TRUE(RandomUtil::randomPassword(-1).isEmpty());
    // Left out are the lower-case l, the upper-case I, L and O, and the digits 0 and 1.
    const QString allowed
        = QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ23456789");
    // Guards the literal above against typing errors: 56 characters in all.
    ASSERT_EQ(allowed.size(), 25 + 23 + 8);
    QSet<QChar> seen;
    for (int round = 0; round < 500; ++round) {
        const QString password = RandomUtil::randomPassword(12);
        // Stops the test on a wrong length, since at(0) needs at least one character.
        ASSERT_EQ(password.size(), 12);
        // With no special rule for the first place, about one password in seven would start with a
        // digit (8 of 56), so 500 rounds would show it.
        EXPECT_FALSE(password.at(0).isDigit()) << password.toStdString();
        for (QChar ch : password) {
            EXPECT_TRUE(allowed.contains(ch)) << password.toStdString();
            seen.insert(ch);
        }
    }
    // 6000 draws reach every allowed character.
    EXPECT_EQ(seen.size(), allowed.size());
    EXPECT_EQ(RandomUtil::randomPassword(1).size(), 1);
}

TEST(RandomUtilTest, DecisionHonoursBoundsAndProbability)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Repeated because one call could give the expected answer by luck.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(RandomUtil::randomDecision(0.0));
        EXPECT_FALSE(RandomUtil::randomDecision(-1.0));
        EXPECT_FALSE(RandomUtil::randomDecision(nan));
        EXPECT_TRUE(RandomUtil::randomDecision(1.0));
        EXPECT_TRUE(RandomUtil::randomDecision(2.5));
    }
    int hits = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        hits += RandomUtil::randomDecision(0.25) ? 1 : 0;
    // Mean 5000, standard deviation about 61: the bounds are more than eight deviations away.
    EXPECT_GT(hits, 4500);
    EXPECT_LT(hits, 5500);
}

} // namespace
