/*
 * Checks how host and port texts and dotted IPv4 texts are parsed, compared and written back. Both
 * types keep a null state apart from a zero value, and much of the testing is about that
 * difference. Parsing tables cover accepted and rejected texts, and the remaining tests cover
 * validity, equality and the output forms.
 */
#include "foundation/misc/src/HostPort.h"
#include "foundation/misc/src/IpV4Address.h"

#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

namespace {

// One text and its expected result. With isNull set, host and port are not looked at.
struct ParseCase
{
    const char* name;
    const char* text;
    bool isNull;
    const char* host;
    quint16 port;
};

class HostPortParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(HostPortParse, SplitsAtLastColon)
{
    const ParseCase& c = GetParam();
    const HostPort value = HostPort::fromHostPortString(QString::fromUtf8(c.text));
    // Comparing with a default HostPort also proves the null state, because a non-null value with
    // an empty host and port 0 is unequal to it.
    if (c.isNull) {
        EXPECT_EQ(value, HostPort());
        return;
    }
    EXPECT_EQ(value, HostPort(QString::fromUtf8(c.host), c.port));
}

// The text is split at the last colon and both sides are trimmed, so "name : 80" gives "name" and
// 80. An IPv6 address needs no brackets, but without a port its last group is taken for one: "::1"
// becomes host ":" and port 1. Port 0 parses, while 65536 does not fit into 16 bits.
INSTANTIATE_TEST_SUITE_P(Texts, HostPortParse,
    testing::Values(ParseCase { "no_colon", "name", true, "", 0 },
        ParseCase { "no_host", ":80", true, "", 0 },
        ParseCase { "blank_host", "  :80", true, "", 0 },
        ParseCase { "no_port", "name:", true, "", 0 },
        ParseCase { "letter_port", "name:x", true, "", 0 },
        ParseCase { "port_too_big", "name:65536", true, "", 0 },
        ParseCase { "padded", "name : 80", false, "name", 80 },
        ParseCase { "largest_port", "name:65535", false, "name", 65535 },
        ParseCase { "port_zero", "name:0", false, "name", 0 },
        ParseCase { "bracketed_v6", "[::1]:80", false, "[::1]", 80 },
        ParseCase { "bare_v6", "::1:80", false, "::1", 80 },
        ParseCase { "bare_v6_without_port", "::1", false, ":", 1 }),
    test_support::CaseName());

TEST(HostPort, ValidityEqualityAndTexts)
{
    EXPECT_FALSE(HostPort().isValid());
    // Validity needs a host that is not blank and a port other than 0. It is separate from being
    // null: "name:0" parses to a value that is not null and still not valid.
    EXPECT_FALSE(HostPort(QStringLiteral("   "), 80).isValid());
    EXPECT_FALSE(HostPort(QStringLiteral("name"), 0).isValid());
    EXPECT_FALSE(HostPort::fromHostPortString(QStringLiteral("name:0")).m_isNull);
    EXPECT_TRUE(HostPort(QStringLiteral(" name "), 80).isValid());
    // The constructor keeps the spaces around the host, whereas parsing removes them.
    EXPECT_EQ(HostPort(QStringLiteral(" name "), 80).m_host, QStringLiteral(" name "));

    EXPECT_EQ(HostPort(), HostPort());
    // Null differs from an empty host with port 0, and hosts are compared with regard to case.
    EXPECT_NE(HostPort(), HostPort(QString(), 0));
    EXPECT_NE(HostPort(QStringLiteral("Name"), 80), HostPort(QStringLiteral("name"), 80));

    // The output adds no brackets. Reading "::1:80" back works because the last colon is the one
    // that separates the port.
    const HostPort v6(QStringLiteral("::1"), 80);
    EXPECT_EQ(v6.toHostPortString(), QStringLiteral("::1:80"));
    EXPECT_EQ(HostPort::fromHostPortString(v6.toHostPortString()), v6);
    EXPECT_EQ(HostPort().toHostPortString(), QStringLiteral(":0"));

    EXPECT_EQ(HostPort(QStringLiteral("name"), 80).toString(),
        QStringLiteral("QString HostPort[m_host=name, m_port=80]"));
    EXPECT_EQ(HostPort().toString(), QStringLiteral("QString HostPort[Null]"));
    EXPECT_EQ(HostPort(QStringLiteral("10.0.0.5"), 8443).toString(),
        QStringLiteral("QString HostPort[m_host=10.0.0.5, m_port=8443]"));
}

// One dotted text and its expected number. A rejected text has to give value 0 as well as the null
// state.
struct IpCase
{
    const char* text;
    bool isNull;
    quint32 value;
};

class IpV4Parse : public testing::TestWithParam<IpCase>
{
};

TEST_P(IpV4Parse, ReadsFourBytes)
{
    const IpV4Address address
        = IpV4Address::fromDotSeparatedString(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(address.isNull(), GetParam().isNull);
    EXPECT_EQ(address.value(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, IpV4Parse,
    testing::Values(IpCase { "10.0.0.1", false, 0x0a000001 },
        IpCase { "  10.0.0.1 ", false, 0x0a000001 }, IpCase { "0.0.0.0", false, 0 },
        IpCase { "255.255.255.255", false, 0xffffffff }, IpCase { "10.0.0", true, 0 },
        IpCase { "10.0.0.1.5", true, 0 }, IpCase { "10..0.1", true, 0 },
        IpCase { "256.0.0.1", true, 0 }, IpCase { "a.b.c.d", true, 0 }, IpCase { "", true, 0 }),
    [](const testing::TestParamInfo<IpCase>& info) {
        return test_support::testName(info.param.text);
    });

TEST(IpV4Address, Forms)
{
    const IpV4Address address = IpV4Address::fromDotSeparatedString(QStringLiteral("10.0.0.1"));
    // The hex form is padded to eight digits, so the leading zero of 0a stays.
    EXPECT_EQ(address.toHexString(), QStringLiteral("0a000001"));
    EXPECT_EQ(IpV4Address::toDotSeparatedString(address.value()), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(IpV4Address::toDotSeparatedString(0), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(IpV4Address::toDotSeparatedString(0xffffffff), QStringLiteral("255.255.255.255"));
    EXPECT_EQ(IpV4Address(0xc0a80001).toHexString(), QStringLiteral("c0a80001"));
    EXPECT_TRUE(IpV4Address().isNull());
    EXPECT_FALSE(IpV4Address(0).isNull());
    EXPECT_EQ(IpV4Address().value(), 0u);
    EXPECT_EQ(IpV4Address().toHexString(), QStringLiteral("00000000"));
}

} // namespace
