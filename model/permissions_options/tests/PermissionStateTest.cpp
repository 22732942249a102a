#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/PermissionStateChain.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <QList>

#include <vector>

using namespace permissions_test;

namespace {

struct Level
{
    PermissionState::Value state;
    bool restrictOnly;
};

PermissionStateChain chainOf(const std::vector<Level>& levels)
{
    PermissionStateChain chain;
    for (const Level& level : levels)
        chain.append(level.state, level.restrictOnly);
    return chain;
}

QList<PermissionState> states(std::initializer_list<PermissionState::Value> values)
{
    QList<PermissionState> result;
    for (const PermissionState::Value value : values)
        result.append(value);
    return result;
}

} // namespace

TEST(PermissionStateTest, NamesAndNumbers)
{
    EXPECT_EQ(PermissionState(D).name(), QStringLiteral("Denied"));
    EXPECT_EQ(PermissionState(G).name(), QStringLiteral("Granted"));
    EXPECT_EQ(PermissionState(I).name(), QStringLiteral("Inherited"));
    EXPECT_EQ(PermissionState::fromInt(0), PermissionState(D));
    EXPECT_EQ(PermissionState::fromInt(1), PermissionState(G));
    EXPECT_EQ(PermissionState::fromInt(2), PermissionState(I));
}

TEST(PermissionStateTest, FromIntOutsideTheTableLogsAndGivesInherited)
{
    for (const int number : { 3, -1, 128 }) {
        test_support::LogCapture log;
        EXPECT_EQ(PermissionState::fromInt(number), PermissionState(I)) << number;
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: %1").arg(number)), 1);
        EXPECT_EQ(log.texts().size(), 1);
    }
}

TEST(PermissionStateTest, NameOfAStoredNumberOutsideTheTable)
{
    test_support::LogCapture log;
    const PermissionState state(static_cast<PermissionState::Value>(7));
    EXPECT_EQ(state.name(), QStringLiteral("7"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value: 7")), 1);
}

TEST(PermissionStateTest, AllIsSharedAndOrdered)
{
    const QList<PermissionState>& first = PermissionState::all();
    EXPECT_EQ(first, states({ D, G, I }));
    EXPECT_EQ(&first, &PermissionState::all());
}

TEST(PermissionStateTest, OverriddenBy)
{
    EXPECT_EQ(PermissionState(G).overriddenBy(D), PermissionState(D));
    EXPECT_EQ(PermissionState(D).overriddenBy(G), PermissionState(G));
    EXPECT_EQ(PermissionState(D).overriddenBy(I), PermissionState(D));
    EXPECT_EQ(PermissionState(I).overriddenBy(I), PermissionState(I));
}

TEST(PermissionStateChainTest, EmptyChain)
{
    const PermissionStateChain chain;
    EXPECT_EQ(chain.derivativeState(), PermissionState(I));
    EXPECT_EQ(chain.inheritedState(), PermissionState(I));
    EXPECT_EQ(chain.selectedState(), PermissionState(I));
    EXPECT_FALSE(chain.hasInheritedState());
    EXPECT_TRUE(chain.validSelectedStates().isEmpty());
}

struct ResolutionCase
{
    const char* name;
    std::vector<Level> levels;
    PermissionState::Value derivative;
    PermissionState::Value inherited;
    PermissionState::Value selected;
};

class PermissionStateChainResolutionTest : public testing::TestWithParam<ResolutionCase>
{
};

TEST_P(PermissionStateChainResolutionTest, Resolves)
{
    const ResolutionCase& c = GetParam();
    const PermissionStateChain chain = chainOf(c.levels);
    EXPECT_EQ(chain.derivativeState(), PermissionState(c.derivative));
    EXPECT_EQ(chain.inheritedState(), PermissionState(c.inherited));
    EXPECT_EQ(chain.selectedState(), PermissionState(c.selected));
    EXPECT_EQ(chain.hasInheritedState(), c.levels.size() > 1);
}

INSTANTIATE_TEST_SUITE_P(Chains, PermissionStateChainResolutionTest,
    testing::Values(ResolutionCase { "GrantedThenInherited",
                        { { G, false }, { I, false }, { I, false } }, G, G, I },
        ResolutionCase { "DeniedThenGranted", { { D, false }, { G, false } }, G, D, G },
        ResolutionCase { "AllInherited", { { I, false }, { I, false } }, I, I, I },
        ResolutionCase { "OneLevelDenied", { { D, false } }, D, D, D },
        // The first level is never validated, restrict-only or not.
        ResolutionCase { "FirstRestrictOnlyLevelKeepsGranted", { { G, true } }, G, G, G },
        ResolutionCase {
            "RestrictOnlySecondLevelCannotGrant", { { D, false }, { G, true } }, D, D, I },
        // A denial that a restrict-only level inherits cannot be lifted by the next level.
        ResolutionCase {
            "InheritedDenialStays", { { D, false }, { I, true }, { G, false } }, D, D, I },
        // A denial that the restrict-only level sets itself can be lifted.
        ResolutionCase {
            "OwnDenialCanBeLifted", { { G, false }, { D, true }, { G, false } }, G, D, G },
        ResolutionCase { "InheritedStateSkipsInheritedLevels",
            { { G, false }, { I, false }, { D, false }, { I, false }, { I, false } }, D, D, I }),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return info.param.name; });

struct ValidStatesCase
{
    const char* name;
    std::vector<Level> levels;
    QList<PermissionState::Value> valid;
};

class PermissionStateChainValidStatesTest : public testing::TestWithParam<ValidStatesCase>
{
};

TEST_P(PermissionStateChainValidStatesTest, ValidSelectedStates)
{
    const ValidStatesCase& c = GetParam();
    QList<PermissionState> expected;
    for (const PermissionState::Value value : c.valid)
        expected.append(value);
    EXPECT_EQ(chainOf(c.levels).validSelectedStates(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, PermissionStateChainValidStatesTest,
    testing::Values(ValidStatesCase { "OneLevel", { { G, false } }, { D, G } },
        ValidStatesCase { "OneRestrictOnlyLevel", { { G, true } }, { D } },
        ValidStatesCase { "TwoPlainLevels", { { D, false }, { I, false } }, { D, G, I } },
        ValidStatesCase { "PreviousRestrictOnlyInheritingDenied",
            { { D, false }, { I, true }, { I, false } }, { D, I } },
        ValidStatesCase { "PreviousRestrictOnlySettingDenied",
            { { G, false }, { D, true }, { I, false } }, { D, G, I } },
        ValidStatesCase { "LastRestrictOnly", { { G, false }, { I, true } }, { D, I } },
        ValidStatesCase { "BothRestrictOnlyDenied", { { D, true }, { D, true } }, { D, I } },
        ValidStatesCase { "LastRestrictOnlyAfterInheritedDenial",
            { { D, false }, { I, true }, { I, true } }, { D, I } },
        // Level n-1 is the first level here: its inherited state is its own state.
        ValidStatesCase { "FirstLevelRestrictOnlyDenied", { { D, true }, { I, false } }, { D, I } },
        ValidStatesCase {
            "FirstLevelRestrictOnlyGranted", { { G, true }, { I, false } }, { D, G, I } }),
    [](const testing::TestParamInfo<ValidStatesCase>& info) { return info.param.name; });

TEST(PermissionStateChainTest, AppendPrefersInheritedThenDenied)
{
    // A level after the first may always inherit, so a refused state becomes Inherited.
    PermissionStateChain chain = chainOf({ { G, false }, { G, true } });
    EXPECT_EQ(chain.selectedState(), PermissionState(I));
    // The restrict-only flag of a replaced level stays: the level after it still sees it.
    chain.append(G, false);
    EXPECT_EQ(chain.selectedState(), PermissionState(G));
    EXPECT_EQ(chain.derivativeState(), PermissionState(G));
}

TEST(PermissionStateChainTest, SetSelectedState)
{
    PermissionStateChain empty;
    empty.setSelectedState(G);
    EXPECT_EQ(empty.selectedState(), PermissionState(G));
    EXPECT_FALSE(empty.hasInheritedState());
    EXPECT_EQ(empty.validSelectedStates(), states({ D, G }));

    // Not validated: a restrict-only level may be set to Granted here.
    PermissionStateChain chain = chainOf({ { D, false }, { I, true } });
    chain.setSelectedState(G);
    EXPECT_EQ(chain.selectedState(), PermissionState(G));
    EXPECT_EQ(chain.derivativeState(), PermissionState(G));
    EXPECT_EQ(chain.validSelectedStates(), states({ D, I }));
}

TEST(PermissionStateChainTest, EqualityIgnoresRestrictOnlyFlags)
{
    EXPECT_EQ(chainOf({ { D, true }, { I, false } }), chainOf({ { D, false }, { I, true } }));
    EXPECT_NE(chainOf({ { D, false }, { I, false } }), chainOf({ { D, false }, { G, false } }));
    EXPECT_NE(chainOf({ { D, false } }), chainOf({ { D, false }, { I, false } }));
    EXPECT_EQ(PermissionStateChain(), PermissionStateChain());
}
