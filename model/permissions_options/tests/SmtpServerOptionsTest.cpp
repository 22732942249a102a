#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace permissions_test;

namespace {

SmtpServerOptions mailable(const QString& host, quint16 port, const QString& userName,
    const QString& password, const QString& senderEmail)
{
    return SmtpServerOptions(
        host, port, userName, password, senderEmail, QStringLiteral("Messenger"), false, false);
}

QByteArray nullBytes()
{
    return stringElement(QString()) + uint16Element(0) + stringElement(QString())
        + stringElement(QString()) + stringElement(QString()) + stringElement(QString())
        + boolElement(false) + boolElement(false);
}

} // namespace

TEST(SmtpServerOptionsTest, NullAndDefault)
{
    const SmtpServerOptions null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.smtpServerPort(), 0);
    const SmtpServerOptions& defaults = SmtpServerOptions::defaultValue();
    EXPECT_EQ(&defaults, &SmtpServerOptions::defaultValue());
    EXPECT_FALSE(defaults.isNull());
    EXPECT_EQ(defaults.smtpServerPort(), 587);
    EXPECT_TRUE(defaults.smtpServerHost().isEmpty());
    EXPECT_TRUE(defaults.userName().isEmpty());
    EXPECT_TRUE(defaults.password().isEmpty());
    EXPECT_TRUE(defaults.senderEmail().isEmpty());
    EXPECT_FALSE(defaults.useSmtpsProtocol());
    EXPECT_FALSE(defaults.isUnencryptedSmtpConnectionAllowed());
    EXPECT_FALSE(defaults.isValidForEmailing());
}

TEST(SmtpServerOptionsTest, ByteForm)
{
    // The null record is written in full and reads back as a non-null record.
    EXPECT_EQ(SmtpServerOptions().toByteArray(), nullBytes());
    const SmtpServerOptions readNull = SmtpServerOptions::fromByteArray(nullBytes());
    EXPECT_FALSE(readNull.isNull());
    EXPECT_EQ(readNull,
        SmtpServerOptions(QString(), 0, QString(), QString(), QString(), QString(), false, false));

    const SmtpServerOptions options(QStringLiteral("smtp.example.com"), 465,
        QStringLiteral("mailer"), QStringLiteral("pässwörd"), QStringLiteral("noreply@example.com"),
        QStringLiteral("Messenger"), true, false);
    const QByteArray bytes = stringElement(QStringLiteral("smtp.example.com")) + uint16Element(465)
        + stringElement(QStringLiteral("mailer")) + stringElement(QStringLiteral("pässwörd"))
        + stringElement(QStringLiteral("noreply@example.com"))
        + stringElement(QStringLiteral("Messenger")) + boolElement(true) + boolElement(false);
    EXPECT_EQ(options.toByteArray(), bytes);
    EXPECT_EQ(SmtpServerOptions::fromByteArray(bytes), options);
    EXPECT_EQ(SmtpServerOptions::fromByteArray(bytes + int8Element(1)), options);
}

TEST(SmtpServerOptionsTest, UnreadableBytesGiveTheNullRecord)
{
    QByteArray sevenElements = nullBytes();
    sevenElements.chop(2);
    QByteArray int32Port = stringElement(QString()) + int32Element(25) + nullBytes().mid(8);
    struct Case
    {
        QByteArray bytes;
        const char* error;
    };
    const Case cases[] = {
        { QByteArray(), "Cannot read QString by index 0" },
        { sevenElements, "Cannot read bool by index 7" },
        { int32Port, "Cannot read quint16 by index 1" },
        { QByteArray::fromHex("ff"), "Cannot create ArgList from QByteArray" },
    };
    for (const Case& c : cases) {
        test_support::LogCapture log;
        EXPECT_TRUE(SmtpServerOptions::fromByteArray(c.bytes).isNull()) << c.error;
        EXPECT_EQ(log.criticalCount(QString::fromLatin1(c.error)), 1) << c.error;
        EXPECT_EQ(log.texts().size(), 1) << c.error;
    }
}

TEST(SmtpServerOptionsTest, Equality)
{
    const SmtpServerOptions a(QStringLiteral("h"), 25, QStringLiteral("u"), QStringLiteral("p"),
        QStringLiteral("s@example.com"), QStringLiteral("d"), false, false);
    const SmtpServerOptions b(QStringLiteral("h"), 25, QStringLiteral("u"), QStringLiteral("p"),
        QStringLiteral("s@example.com"), QStringLiteral("d"), false, true);
    EXPECT_EQ(a, a);
    EXPECT_NE(a, b);
    EXPECT_NE(SmtpServerOptions(),
        SmtpServerOptions(QString(), 0, QString(), QString(), QString(), QString(), false, false));
}

struct MailableCase
{
    const char* name;
    SmtpServerOptions options;
    bool valid;
};

class SmtpServerOptionsValidityTest : public testing::TestWithParam<MailableCase>
{
};

TEST_P(SmtpServerOptionsValidityTest, IsValidForEmailing)
{
    EXPECT_EQ(GetParam().options.isValidForEmailing(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Fields, SmtpServerOptionsValidityTest,
    testing::Values(MailableCase { "Complete",
                        mailable(QStringLiteral("smtp.example.com"), 25, QStringLiteral("mailer"),
                            QStringLiteral("secret"), QStringLiteral("noreply@example.com")),
                        true },
        MailableCase { "PortZero",
            mailable(QStringLiteral("smtp.example.com"), 0, QStringLiteral("mailer"),
                QStringLiteral("secret"), QStringLiteral("noreply@example.com")),
            false },
        MailableCase { "EmptyHost",
            mailable(QString(), 25, QStringLiteral("mailer"), QStringLiteral("secret"),
                QStringLiteral("noreply@example.com")),
            false },
        MailableCase { "BadHost",
            mailable(QStringLiteral("smtp..example.com"), 25, QStringLiteral("mailer"),
                QStringLiteral("secret"), QStringLiteral("noreply@example.com")),
            false },
        MailableCase { "EmptyUserName",
            mailable(QStringLiteral("smtp.example.com"), 25, QString(), QStringLiteral("secret"),
                QStringLiteral("noreply@example.com")),
            false },
        MailableCase { "UserNameWithBlank",
            mailable(QStringLiteral("smtp.example.com"), 25, QStringLiteral("mail er"),
                QStringLiteral("secret"), QStringLiteral("noreply@example.com")),
            false },
        MailableCase { "EmptyPassword",
            mailable(QStringLiteral("smtp.example.com"), 25, QStringLiteral("mailer"), QString(),
                QStringLiteral("noreply@example.com")),
            false },
        // The password is checked for its length only.
        MailableCase { "PasswordWithBlanksAndUmlauts",
            mailable(QStringLiteral("smtp.example.com"), 25, QStringLiteral("mailer"),
                QStringLiteral("ä ö"), QStringLiteral("noreply@example.com")),
            true },
        MailableCase { "BadSender",
            mailable(QStringLiteral("smtp.example.com"), 25, QStringLiteral("mailer"),
                QStringLiteral("secret"), QStringLiteral("noreply")),
            false },
        MailableCase { "NullRecord", SmtpServerOptions(), false }),
    [](const testing::TestParamInfo<MailableCase>& info) { return info.param.name; });

TEST(SmtpServerOptionsTest, LogFormShowsThePasswordSizeOnly)
{
    const SmtpServerOptions options(QStringLiteral("smtp.example.com"), 587,
        QStringLiteral("mailer"), QStringLiteral("xyz"), QStringLiteral("noreply@example.com"),
        QStringLiteral("Messenger"), false, true);
    const QString text = options.toString();
    EXPECT_EQ(text,
        QStringLiteral(
            "QString SmtpServerOptions[m_smtpServerHost=smtp.example.com, m_smtpServerPort=587, "
            "m_userName=mailer, m_password.size()=3, m_senderEmail=noreply@example.com, "
            "m_senderDisplayName=Messenger, m_useSmtpsProtocol=false, "
            "m_isUnencryptedSmtpConnectionAllowed=true]"));
    EXPECT_FALSE(text.contains(QStringLiteral("xyz")));
    EXPECT_EQ(SmtpServerOptions().toString(), QStringLiteral("QString SmtpServerOptions[Null]"));
}
