/*
 * Checks that a text converts to a number only as a whole and within the range of the target type,
 * and that a failed conversion leaves the output as it was. integer() hides the target type behind
 * one function signature, so a single parameterized test covers all integer types. The
 * floating-point types are checked step by step in a test of their own.
 */
#include "foundation/prime/src/Scalars.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// One conversion: whether it succeeds and the value it leaves in an output preset to 42.
struct ScalarCase
{
    const char* label;
    std::function<bool(qint64* valueAfter)> convert;
    bool ok;
    // Compared only when `ok` is true. Failing cases put 0 here, but the test then expects the
    // preset 42.
    qint64 value;
};

// The returned function keeps only the pointer, so `text` must outlive it; the string literals in
// the table do.
template <typename T> std::function<bool(qint64*)> integer(const char* text, int base)
{
    return [text, base](qint64* valueAfter) {
        // 42 fits even qint8, so the same preset works for every type.
        T out = 42;
        const bool ok = Scalars::fromString(QString::fromLatin1(text), &out, base);
        *valueAfter = static_cast<qint64>(out);
        return ok;
    };
}

class ScalarsTest : public testing::TestWithParam<ScalarCase>
{
};

TEST_P(ScalarsTest, ConvertsStrictlyAndLeavesOutputOnFailure)
{
    const ScalarCase& c = GetParam();
    // Starts at a value other than 42, so a failing case passes only if the preset really came
    // back through `convert`.
    qint64 valueAfter = 0;
    EXPECT_EQ(c.convert(&valueAfter), c.ok);
    EXPECT_EQ(valueAfter, c.ok ? c.value : 42);
}

// Most cases stand at a limit or one step past it. 2147483648 is too large for int but fits uint
// and qint64, which shows that the range follows the target type. "abc" fails in base 10 and gives
// 10 * 256 + 11 * 16 + 12 = 2748 in base 16. The largest quint64 is cast to qint64 here just as
// integer() casts the result, so both sides become -1.
INSTANTIATE_TEST_SUITE_P(Cases, ScalarsTest,
    testing::Values(ScalarCase { "int8Max", integer<qint8>("127", 10), true, 127 },
        ScalarCase { "int8Min", integer<qint8>("-128", 10), true, -128 },
        ScalarCase { "int8Above", integer<qint8>("128", 10), false, 0 },
        ScalarCase { "int8Below", integer<qint8>("-129", 10), false, 0 },
        ScalarCase { "uint8Max", integer<quint8>("255", 10), true, 255 },
        ScalarCase { "uint8Above", integer<quint8>("256", 10), false, 0 },
        ScalarCase { "uint8Negative", integer<quint8>("-1", 10), false, 0 },
        ScalarCase { "int16Above", integer<qint16>("32768", 10), false, 0 },
        ScalarCase { "int16Min", integer<qint16>("-32768", 10), true, -32768 },
        ScalarCase { "uint16Max", integer<quint16>("65535", 10), true, 65535 },
        ScalarCase { "uint16Above", integer<quint16>("65536", 10), false, 0 },
        ScalarCase { "intAbove", integer<int>("2147483648", 10), false, 0 },
        ScalarCase { "int64Wide", integer<qint64>("2147483648", 10), true, 2147483648LL },
        ScalarCase { "uintWide", integer<uint>("2147483648", 10), true, 2147483648LL },
        ScalarCase { "uintAbove", integer<uint>("4294967296", 10), false, 0 },
        ScalarCase { "intNotDecimal", integer<int>("abc", 10), false, 0 },
        ScalarCase { "intHex", integer<int>("abc", 16), true, 2748 },
        ScalarCase { "intEmpty", integer<int>("", 10), false, 0 },
        ScalarCase { "intTrailingJunk", integer<int>("12x", 10), false, 0 },
        ScalarCase { "int64Min", integer<qint64>("-9223372036854775808", 10), true,
            std::numeric_limits<qint64>::min() },
        ScalarCase { "int64Above", integer<qint64>("9223372036854775808", 10), false, 0 },
        ScalarCase { "uint64Max", integer<quint64>("18446744073709551615", 10), true,
            static_cast<qint64>(std::numeric_limits<quint64>::max()) },
        ScalarCase { "uint64Above", integer<quint64>("18446744073709551616", 10), false, 0 }),
    [](const testing::TestParamInfo<ScalarCase>& info) { return std::string(info.param.label); });

TEST(ScalarsFloatTest, ConvertsFloatingPoint)
{
    double d = 42;
    EXPECT_TRUE(Scalars::fromString(QStringLiteral("2.5"), &d));
    // 2.5 and -0.25 are exact in binary, so plain equality works without a tolerance.
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(Scalars::fromString(QStringLiteral("2.5x"), &d));
    // Still the value of the successful call before, so the order of these calls matters.
    EXPECT_EQ(d, 2.5);
    float f = 42;
    EXPECT_TRUE(Scalars::fromString(QStringLiteral("-0.25"), &f));
    EXPECT_EQ(f, -0.25f);
    // 1e999 is beyond the range of double as well as float.
    EXPECT_FALSE(Scalars::fromString(QStringLiteral("1e999"), &f));
    EXPECT_EQ(f, -0.25f);
}

} // namespace
