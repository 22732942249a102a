/*
 * Checks a set of seven permission states, its two byte forms, and the chain that combines several
 * levels into one result. Two leading Bools are taken as the older form; other input has to be a
 * map from key number to state, and unreadable input fails and leaves the target as it was.
 * Targets mostly start as all denied, a value that failing calls must keep and successful ones
 * must replace. The chain tests build levels with append() and then look at the derivative or at
 * the chain of a single field.
 */
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/GlobalPermissionsChain.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace permissions_test;

namespace {

GlobalPermissions uniform(PermissionState::Value value)
{
    return GlobalPermissions(value, value, value, value, value, value, value);
}

} // namespace

TEST(GlobalPermissionsTest, DefaultIsAllInheritedAndSharedValuesAreBuiltOnce)
{
    EXPECT_EQ(GlobalPermissions(), uniform(I));
    EXPECT_EQ(GlobalPermissions::allGranted(), uniform(G));
    EXPECT_EQ(GlobalPermissions::allDenied(), uniform(D));
    EXPECT_EQ(&GlobalPermissions::allGranted(), &GlobalPermissions::allGranted());
    EXPECT_EQ(&GlobalPermissions::allDenied(), &GlobalPermissions::allDenied());
    EXPECT_NE(GlobalPermissions::allGranted(), GlobalPermissions::allDenied());
}

TEST(GlobalPermissionsTest, FieldsKeepTheirOrder)
{
    // Neighbouring fields get different states, so a mix-up between two of them would show.
    const GlobalPermissions permissions(D, G, I, D, G, I, D);
    EXPECT_EQ(permissions.canCreatePrivateRoom(), PermissionState(D));
    EXPECT_EQ(permissions.canCreatePublicRoom(), PermissionState(G));
    EXPECT_EQ(permissions.canSeeOtherUsersPropertiesPersonalDetails(), PermissionState(I));
    EXPECT_EQ(permissions.canChangePassword(), PermissionState(D));
    EXPECT_EQ(permissions.uiCanSeeTaskBoard(), PermissionState(G));
    EXPECT_EQ(permissions.uiCanSeeMeetingBoard(), PermissionState(I));
    EXPECT_EQ(permissions.canRenewWebApiAccessToken(), PermissionState(D));
    // Differs from the set above in the last field alone.
    EXPECT_NE(permissions, GlobalPermissions(D, G, I, D, G, I, G));
}

TEST(GlobalPermissionsTest, ByteFormIsASevenKeyMap)
{
    EXPECT_EQ(GlobalPermissions::allDenied().toByteArray(), uniformInt8Map(7, 0));
    EXPECT_EQ(GlobalPermissions().toByteArray(), uniformInt8Map(7, 2));
    // Keys 1 to 7 follow the constructor's argument order, and the states are written as 0 for
    // denied, 1 for granted and 2 for inherited.
    const QByteArray mixed = int8MapEntry(1, 0) + int8MapEntry(2, 1) + int8MapEntry(3, 2)
        + int8MapEntry(4, 0) + int8MapEntry(5, 1) + int8MapEntry(6, 2) + int8MapEntry(7, 1);
    EXPECT_EQ(GlobalPermissions(D, G, I, D, G, I, G).toByteArray(), mixed);

    GlobalPermissions read;
    EXPECT_TRUE(GlobalPermissions::fromByteArray(uniformInt8Map(7, 0), &read));
    EXPECT_EQ(read, GlobalPermissions::allDenied());
    EXPECT_EQ(GlobalPermissions::fromByteArray(mixed), GlobalPermissions(D, G, I, D, G, I, G));
}

struct GlobalReadCase
{
    const char* name;
    QByteArray bytes;
    GlobalPermissions expected;
    // Number of messages about numbers outside the state table; the test also requires that
    // nothing else is logged.
    int unexpectedIntValueLogs;
};

class GlobalPermissionsReadTest : public testing::TestWithParam<GlobalReadCase>
{
};

TEST_P(GlobalPermissionsReadTest, Reads)
{
    const GlobalReadCase& c = GetParam();
    test_support::LogCapture log;
    // All denied is no case's expected result, so a read that returned true without writing the
    // target would be noticed.
    GlobalPermissions read = GlobalPermissions::allDenied();
    EXPECT_TRUE(GlobalPermissions::fromByteArray(c.bytes, &read));
    EXPECT_EQ(read, c.expected);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), c.unexpectedIntValueLogs);
    EXPECT_EQ(log.texts().size(), c.unexpectedIntValueLogs);
}

// Key 1 with number 7 is logged once and becomes inherited, while key 2 is still read as granted.
// A value of the wrong element type also becomes inherited, but without a message. In the older
// form the first Bool is for private rooms and the second for public ones, so true, false gives
// granted, denied and then five granted.
INSTANTIATE_TEST_SUITE_P(Forms, GlobalPermissionsReadTest,
    testing::Values(
        // The older form: two Bools for the room kinds, every other permission granted.
        GlobalReadCase { "OldFormTrueFalse", boolElement(true) + boolElement(false),
            GlobalPermissions(G, D, G, G, G, G, G), 0 },
        GlobalReadCase { "OldFormExtraElementIgnored",
            boolElement(false) + boolElement(false) + stringElement(QStringLiteral("x")),
            GlobalPermissions(D, D, G, G, G, G, G), 0 },
        GlobalReadCase { "EmptyIsAllInherited", QByteArray(), GlobalPermissions(), 0 },
        GlobalReadCase {
            "OnlyKey3", int8MapEntry(3, 0), GlobalPermissions(I, I, D, I, I, I, I), 0 },
        GlobalReadCase { "NumberOutsideTheTable", int8MapEntry(1, 7) + int8MapEntry(2, 1),
            GlobalPermissions(I, G, I, I, I, I, I), 1 },
        GlobalReadCase { "WrongElementTypeSilentlyInherited",
            int16Element(1) + byteArrayElement(boolElement(false)), GlobalPermissions(), 0 },
        GlobalReadCase { "UnknownKeyIgnored", int8MapEntry(99, 0) + int8MapEntry(7, 0),
            GlobalPermissions(I, I, I, I, I, I, D), 0 }),
    [](const testing::TestParamInfo<GlobalReadCase>& info) { return info.param.name; });

TEST(GlobalPermissionsTest, UnreadableBytesLeaveTheTargetUnchanged)
{
    // One Bool is neither the older form nor a map (odd element count); the others are no
    // argument list at all.
    for (const QByteArray& bytes :
        { boolElement(true), QByteArray::fromHex("ff"), QByteArray::fromHex("0401") }) {
        // One capture for each input keeps the count of 1 separate.
        test_support::LogCapture log;
        GlobalPermissions target = GlobalPermissions::allDenied();
        EXPECT_FALSE(GlobalPermissions::fromByteArray(bytes, &target)) << bytes.toHex().constData();
        EXPECT_EQ(target, GlobalPermissions::allDenied());
        EXPECT_EQ(log.criticalCount(QStringLiteral("ArgMap::fromByteArray failed")), 1);
        // This overload has no way to report failure and gives all inherited; it runs after the
        // log check, so it cannot affect the count.
        EXPECT_EQ(GlobalPermissions::fromByteArray(bytes), GlobalPermissions());
    }
}

TEST(GlobalPermissionsTest, OldFormIsRecognisedOnlyByTwoLeadingBools)
{
    // The three refused inputs share one target, which has to be still all denied afterwards. An
    // Int8 in second place is enough for a refusal.
    GlobalPermissions target = GlobalPermissions::allDenied();
    EXPECT_FALSE(GlobalPermissions::tryFromOldByteArrayFormat(QByteArray(), &target));
    EXPECT_FALSE(GlobalPermissions::tryFromOldByteArrayFormat(uniformInt8Map(7, 1), &target));
    EXPECT_FALSE(
        GlobalPermissions::tryFromOldByteArrayFormat(boolElement(true) + int8Element(1), &target));
    EXPECT_EQ(target, GlobalPermissions::allDenied());
    EXPECT_TRUE(GlobalPermissions::tryFromOldByteArrayFormat(
        boolElement(false) + boolElement(true), &target));
    EXPECT_EQ(target, GlobalPermissions(D, G, G, G, G, G, G));
}

TEST(GlobalPermissionsTest, LogFormShowsStateNames)
{
    EXPECT_EQ(GlobalPermissions(D, G, I, D, G, I, G).toString(),
        QStringLiteral("QString GlobalPermissions[m_canCreatePrivateRoom.name()=Denied, "
                       "m_canCreatePublicRoom.name()=Granted, "
                       "m_canSeeOtherUsersPropertiesPersonalDetails.name()=Inherited, "
                       "m_canChangePassword.name()=Denied, m_uiCanSeeTaskBoard.name()=Granted, "
                       "m_uiCanSeeMeetingBoard.name()=Inherited, "
                       "m_canRenewWebApiAccessToken.name()=Granted]"));
}

TEST(GlobalPermissionsChainTest, Derivative)
{
    EXPECT_EQ(GlobalPermissionsChain().derivative(), GlobalPermissions());

    GlobalPermissionsChain chain;
    chain.append(GlobalPermissions::allGranted());
    // The later level sets only the fourth field to denied; its inherited fields let the granted
    // ones of the first level through.
    chain.append(GlobalPermissions(I, I, I, D, I, I, I));
    EXPECT_EQ(chain.derivative(), GlobalPermissions(G, G, G, D, G, G, G));

    // No level is restrict-only: a later level may grant what an earlier one denied.
    GlobalPermissionsChain lifting;
    lifting.append(GlobalPermissions::allDenied());
    // Where this level grants, the earlier denial is lifted; where it inherits, the denial stays,
    // so the result alternates between granted and denied.
    lifting.append(GlobalPermissions(G, I, G, I, G, I, G));
    EXPECT_EQ(lifting.derivative(), GlobalPermissions(G, D, G, D, G, D, G));
}

TEST(GlobalPermissionsChainTest, FieldChainsFollowTheLevels)
{
    GlobalPermissionsChain chain;
    // Read in columns: the first field is denied, then granted, and its chain must hold these two
    // states in the order of the levels.
    chain.append(GlobalPermissions(D, G, I, D, G, I, D));
    chain.append(GlobalPermissions(G, I, D, I, D, G, I));
    // The expected chain is built with append() too, in the order of the levels, and compared as a
    // whole.
    const auto expectChain = [](const PermissionStateChain& actual, PermissionState::Value first,
                                 PermissionState::Value second) {
        PermissionStateChain expected;
        expected.append(first, false);
        expected.append(second, false);
        EXPECT_EQ(actual, expected);
    };
    expectChain(chain.canCreatePrivateRoom(), D, G);
    expectChain(chain.canCreatePublicRoom(), G, I);
    expectChain(chain.canSeeOtherUsersPropertiesPersonalDetails(), I, D);
    expectChain(chain.canChangePassword(), D, I);
    expectChain(chain.uiCanSeeTaskBoard(), G, D);
    expectChain(chain.uiCanSeeMeetingBoard(), I, G);
    expectChain(chain.canRenewWebApiAccessToken(), D, I);
}
