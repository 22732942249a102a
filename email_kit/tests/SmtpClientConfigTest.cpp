/*
 * Checks the key=value text form of SmtpClientConfig by parsing a table of texts and by writing a
 * config out and reading it back. The table rows share one test body, so another parsing rule
 * needs a row rather than a new test. The separate tests cover the written key order, the defaults
 * of the shorter constructor and a value that the line-based form cannot hold.
 */
#include "email_kit/src/SmtpClientConfig.h"

#include <gtest/gtest.h>

namespace {

struct IniCase
{
    const char* name;
    const char* text;
    // True in the table for the empty text alone: a lone line feed, or a port that is rejected,
    // already gives a config that is not null.
    bool isNull;
    const char* host;
    quint16 port;
    const char* userName;
    const char* password;
    SmtpClientConfig::Protocol protocol;
    bool isUnencryptedSmtpAllowed;
};

class SmtpClientConfigIniTest : public testing::TestWithParam<IniCase>
{
};

} // namespace

TEST_P(SmtpClientConfigIniTest, ReadsTheIniForm)
{
    const IniCase& c = GetParam();
    const SmtpClientConfig config = SmtpClientConfig::fromIniFormat(QString::fromUtf8(c.text));
    EXPECT_EQ(config.isNull(), c.isNull);
    EXPECT_EQ(config.smtpServerHost(), QString::fromUtf8(c.host));
    EXPECT_EQ(config.smtpServerPort(), c.port);
    EXPECT_EQ(config.userName(), QString::fromUtf8(c.userName));
    EXPECT_EQ(config.password(), QString::fromUtf8(c.password));
    EXPECT_EQ(config.protocol(), c.protocol);
    EXPECT_EQ(config.isUnencryptedSmtpAllowed(), c.isUnencryptedSmtpAllowed);
}

// A value runs from the first equals sign to the line end, so "Password=a=b=c" gives "a=b=c". Port
// 70000 exceeds the 65535 that quint16 can hold and leaves 0, as letters do. In the last row
// "username" does not match the key, "second" replaces "first", and the line without an equals
// sign is skipped.
INSTANTIATE_TEST_SUITE_P(Cases, SmtpClientConfigIniTest,
    testing::Values(IniCase { "Empty", "", true, "", 0, "", "", SmtpClientConfig::SMTP, false },
        IniCase { "OnlyLineFeed", "\n", false, "", 0, "", "", SmtpClientConfig::SMTP, false },
        IniCase { "Full",
            "SmtpServerHost=mail.example.org\nSmtpServerPort=465\nUserName=u\nPassword=p\n"
            "Protocol=SMTPS\nIsUnencryptedSmtpAllowed=true",
            false, "mail.example.org", 465, "u", "p", SmtpClientConfig::SMTPS, true },
        IniCase { "PortTooLarge", "SmtpServerPort=70000", false, "", 0, "", "",
            SmtpClientConfig::SMTP, false },
        IniCase { "PortLetters", "SmtpServerPort=abc", false, "", 0, "", "", SmtpClientConfig::SMTP,
            false },
        IniCase { "CaseOfValues", "Protocol=smtps\nIsUnencryptedSmtpAllowed=TRUE", false, "", 0, "",
            "", SmtpClientConfig::SMTPS, true },
        IniCase { "BlanksAndCrLf", "  SmtpServerHost = h \r\n SmtpServerPort = 25 \r\n", false, "h",
            25, "", "", SmtpClientConfig::SMTP, false },
        IniCase { "PasswordWithEquals", "Password=a=b=c", false, "", 0, "", "a=b=c",
            SmtpClientConfig::SMTP, false },
        IniCase { "KeysAreCaseSensitiveAndLastWins",
            "username=x\nUserName=first\nUserName=second\nnoequals", false, "", 0, "second", "",
            SmtpClientConfig::SMTP, false }),
    [](const testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

TEST(SmtpClientConfigTest, WritesTheIniFormAndReadsItBack)
{
    const SmtpClientConfig config(
        SmtpClientConfig::SMTPS, QStringLiteral("h"), 587, "user", "pa=ss", true);
    EXPECT_EQ(config.toIniFormat(),
        QStringLiteral("SmtpServerHost=h\nSmtpServerPort=587\nUserName=user\nPassword=pa=ss\n"
                       "Protocol=SMTPS\nIsUnencryptedSmtpAllowed=true"));
    const SmtpClientConfig back = SmtpClientConfig::fromIniFormat(config.toIniFormat());
    EXPECT_EQ(back.toIniFormat(), config.toIniFormat());

    const SmtpClientConfig fourArguments(QStringLiteral("h"), 25, "u", "p");
    EXPECT_FALSE(fourArguments.isNull());
    EXPECT_EQ(fourArguments.protocol(), SmtpClientConfig::SMTP);
    EXPECT_FALSE(fourArguments.isUnencryptedSmtpAllowed());

    // A null config has to write the empty text, because that is the form that reads back as null.
    EXPECT_TRUE(SmtpClientConfig().toIniFormat().isEmpty());
    EXPECT_TRUE(SmtpClientConfig::fromIniFormat(SmtpClientConfig().toIniFormat()).isNull());
}

TEST(SmtpClientConfigTest, ValueWithLineFeedIsCutWhenReadBack)
{
    // The line feed ends the password line, and "second" becomes a line without an equals sign,
    // which the reader skips.
    const SmtpClientConfig config(QStringLiteral("h"), 25, "u", "first\nsecond");
    EXPECT_EQ(
        SmtpClientConfig::fromIniFormat(config.toIniFormat()).password(), QStringLiteral("first"));
}
