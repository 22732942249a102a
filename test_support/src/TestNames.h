#pragma once

#include <QLatin1String>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace test_support {

/// The text as a GoogleTest case name, which may hold only ASCII letters, digits and '_': those
/// stay, every run of other characters becomes one '_', and an empty text gives "empty".
std::string testName(std::string_view text);
std::string testName(const QString& text);
inline std::string testName(const char* text)
{
    return testName(std::string_view(text ? text : ""));
}
inline std::string testName(QLatin1String text)
{
    return testName(std::string_view(text.data(), size_t(text.size())));
}

/// Name generator for INSTANTIATE_TEST_SUITE_P over a case type with a `name` or a `label`
/// member, so that the case table's own words name each case in the test output:
///     INSTANTIATE_TEST_SUITE_P(Rows, SomeTest, testing::ValuesIn(kRows),
///     test_support::CaseName());
struct CaseName
{
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        if constexpr (requires { info.param.name; }) {
            return testName(info.param.name);
        } else {
            return testName(info.param.label);
        }
    }
};

} // namespace test_support
