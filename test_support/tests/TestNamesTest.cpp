/*
 * Checks the folding of characters and the fallback name across the overloads of testName().
 */
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

TEST(TestNames, KeepsIdentifierCharactersAndFoldsEveryOtherRun)
{
    EXPECT_EQ(test_support::testName("SetUserRequest_2"), "SetUserRequest_2");
    EXPECT_EQ(test_support::testName("truncated at half"), "truncated_at_half");
    EXPECT_EQ(test_support::testName(" a..b/c "), "_a_b_c_");
    // The "ö" is two bytes in UTF-8, both replaced, yet they form one run and give one '_'.
    EXPECT_EQ(test_support::testName(QString::fromUtf8("passwörd")), "passw_rd");
    EXPECT_EQ(test_support::testName(QLatin1String("x-1")), "x_1");
}

TEST(TestNames, EmptyTextsStillGiveAName)
{
    EXPECT_EQ(test_support::testName(""), "empty");
    // The cast picks the const char* overload, which treats null as empty text.
    EXPECT_EQ(test_support::testName(static_cast<const char*>(nullptr)), "empty");
    EXPECT_EQ(test_support::testName(QString()), "empty");
}
