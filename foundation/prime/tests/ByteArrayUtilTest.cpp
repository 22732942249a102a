/*
 * Pins exact values of a times-31 byte hash and the strict rules of hexadecimal decoding. The
 * decoding cases share one test body, which runs each text through both the string and the byte
 * overload and checks the result, the output and the log together.
 */
#include "foundation/prime/src/ByteArrayUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

// For "abc" the sum is 97 * 961 + 98 * 31 + 99 = 96354. Signed bytes show in c3a4: -61 * 31 - 92 =
// -1983.
TEST(ByteArrayUtilTest, Int64HashCountsBytesSigned)
{
    EXPECT_EQ(ByteArrayUtil::int64HashCode(QByteArray()), 0);
    EXPECT_EQ(ByteArrayUtil::int64HashCode(QByteArrayLiteral("abc")), 96354);
    EXPECT_EQ(ByteArrayUtil::int64HashCode(QByteArray::fromHex("c3a4")), -1983);
    EXPECT_EQ(ByteArrayUtil::int64HashCode(QByteArray::fromHex("ff")), -1);
    // 31^13 no longer fits: the hash wraps around in 64 bits.
    EXPECT_EQ(ByteArrayUtil::int64HashCode(QByteArray(14, '\x01')), Q_INT64_C(6784720433650325728));
    EXPECT_EQ(
        ByteArrayUtil::int64HashCode(QByteArray(16, '\xff')), Q_INT64_C(-8415678718491304192));
}

struct HexCase
{
    // Becomes the end of the test name, so it must be unique and use only letters, digits and
    // underscores.
    const char* label;
    QString text;
    bool ok;
    // Compared only when `ok` is true; a failing case expects the preset output instead.
    QByteArray bytes;
};

class ByteArrayUtilFromHexTest : public testing::TestWithParam<HexCase>
{
};

TEST_P(ByteArrayUtilFromHexTest, DecodesStrictly)
{
    const HexCase& c = GetParam();
    const QByteArray preset = QByteArrayLiteral("preset");
    // The case texts all fit Latin-1, one byte per character, so both overloads must log the same
    // length.
    for (bool asBytes : { false, true }) {
        // A non-empty start value shows both that failure leaves the output alone and that
        // decoding an empty text clears it.
        QByteArray out = preset;
        test_support::LogCapture log;
        const bool ok = asBytes ? ByteArrayUtil::fromHex(c.text.toLatin1(), &out)
                                : ByteArrayUtil::fromHex(c.text, &out);
        EXPECT_EQ(ok, c.ok) << (asBytes ? "bytes" : "string");
        EXPECT_EQ(out, c.ok ? c.bytes : preset);
        if (c.ok) {
            EXPECT_TRUE(log.texts().isEmpty());
        } else {
            // Only the length is logged: the text may be a secret token.
            EXPECT_EQ(log.texts(QtCriticalMsg),
                QStringList { QStringLiteral("Wrong hexEncoded arg: %1").arg(c.text.size()) });
        }
    }
}

// "00g0" starts with a valid pair, so it also catches output written before the error is found.
// The sign and blank cases have an even length, so only the check of the characters can reject
// them.
INSTANTIATE_TEST_SUITE_P(Cases, ByteArrayUtilFromHexTest,
    testing::Values(
        HexCase { "mixedCase", QStringLiteral("0aFF"), true, QByteArray::fromHex("0aff") },
        HexCase { "empty", QString(), true, QByteArray() },
        HexCase { "oddLength", QStringLiteral("abc"), false, {} },
        HexCase { "badDigits", QStringLiteral("zz"), false, {} },
        HexCase { "badSecondGroup", QStringLiteral("00g0"), false, {} },
        HexCase { "sign", QStringLiteral("+f"), false, {} },
        HexCase { "blank", QStringLiteral(" f"), false, {} },
        HexCase { "trailingBlank", QStringLiteral("f "), false, {} },
        HexCase { "nonLatin", QString::fromUtf8("\u00e4\u00e4"), false, {} },
        HexCase {
            "allBytes", QStringLiteral("00017f80fe"), true, QByteArray::fromHex("00017f80fe") }),
    [](const testing::TestParamInfo<HexCase>& info) { return std::string(info.param.label); });

} // namespace
