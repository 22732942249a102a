/*
 * Checks the text a Permission shows to the client and the equality of two Permission values. A
 * table of flag, reason and expected text feeds one parameterized test. Equality is tested apart
 * from it, because the display text drops the reason of a granted permission and so cannot tell
 * two such values apart.
 */
#include "permissions/src/Permission.h"

#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

struct DisplayCase
{
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    bool isGranted;
    const char* reason;
    const char* displayText;
};

const DisplayCase kDisplayCases[] = {
    { "Granted", true, "", "Permission granted." },
    { "GrantedKeepsReasonHidden", true, "Admin rights required", "Permission granted." },
    { "DeniedWithoutReason", false, "", "Permission denied." },
    { "DeniedWithReason", false, "Admin rights required",
        "Permission denied: Admin rights required." },
    { "ReasonWithFullStopGetsNoSecond", false, "UserStatus must be active.",
        "Permission denied: UserStatus must be active." },
    { "ReasonEndingInEllipsisIsLeftAlone", false, "Wait...", "Permission denied: Wait..." },
    { "ReasonWithDoubleBlanksIsKept", false, "a  b", "Permission denied: a  b." },
};

class PermissionDisplayText : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(PermissionDisplayText, IsTheClientText)
{
    const DisplayCase& c = GetParam();
    EXPECT_EQ(Permission(c.isGranted, QString::fromUtf8(c.reason)).displayText(),
        QString::fromUtf8(c.displayText));
}

INSTANTIATE_TEST_SUITE_P(Permission, PermissionDisplayText, ::testing::ValuesIn(kDisplayCases),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

TEST(Permission, EqualityComparesFlagAndReason)
{
    EXPECT_EQ(Permission(), Permission(false, QString()));
    EXPECT_NE(Permission(false, QStringLiteral("a")), Permission(false, QStringLiteral("b")));
    EXPECT_NE(Permission(true, QString()), Permission(false, QString()));
    // The reason counts in the comparison even when the permission is granted, although
    // displayText() leaves it out.
    EXPECT_NE(Permission(true, QStringLiteral("a")), Permission(true, QString()));
    EXPECT_TRUE(Permission(false, QString()).isDenied());
    EXPECT_FALSE(Permission(false, QString()).isGranted());
}

} // namespace
