/*
 * Runs the e-mail, host name, port and user name validators through tables of inputs, comparing
 * validity, replacement text, message and colour of each result. Separate tests cover the counting
 * of length, the requirement texts, the choice of language and the default result. The expected
 * texts are English, so these tests rely on the process-wide display language being English; the
 * one test that changes it uses a fixture that sets it back.
 */
#include "foundation/input_validators/src/EmailAddressInputValidator.h"
#include "foundation/input_validators/src/HostNameInputValidator.h"
#include "foundation/input_validators/src/PortNumberInputValidator.h"
#include "foundation/input_validators/src/UserNameInputValidator.h"
#include "foundation/internationalization/src/Tr.h"

#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

enum class Kind { Email, Host, Port, User };

std::unique_ptr<AbstractInputValidator> makeValidator(Kind kind)
{
    switch (kind) {
    case Kind::Email:
        return std::make_unique<EmailAddressInputValidator>();
    case Kind::Host:
        return std::make_unique<HostNameInputValidator>();
    case Kind::Port:
        return std::make_unique<PortNumberInputValidator>();
    case Kind::User:
        return std::make_unique<UserNameInputValidator>();
    }
    // GiveResult dereferences the pointer without a check, so a new Kind needs its own case above,
    // or its tests would call through null.
    return nullptr;
}

// One row of a table. The replacement text is compared for rejected input as well, and an empty
// message means that none is expected.
struct Case
{
    const char* label;
    Kind kind;
    QString input;
    bool valid;
    QString autoreplace;
    QString message;
};

// GoogleTest finds this overload through the namespace of Case. Without it, a failure would show
// the parameter as raw bytes instead of its label.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class InputValidators : public testing::TestWithParam<Case>
{
};

TEST_P(InputValidators, GiveResult)
{
    const Case& c = GetParam();
    const InputValidationResult result = makeValidator(c.kind)->validate(c.input);
    EXPECT_EQ(result.isValid(), c.valid);
    EXPECT_EQ(result.autoreplaceText(), c.autoreplace);
    EXPECT_EQ(result.message(), c.message);
    // The colour is the same for valid and invalid results of these four validators.
    EXPECT_EQ(result.color(), QStringLiteral("#ff0000"));
}

QString repeated(char c, int n) { return QString(n, QLatin1Char(c)); }

QString u(const char* text) { return QString::fromUtf8(text); }

// The limit is filled into a fixed wording, hence the plural after 1.
const QString kTooShort = QStringLiteral("Must be at least 1 characters");
const QString kBadEmail = QStringLiteral("Invalid email address format");
const QString kHostForbidden
    = QStringLiteral("Use only letters, numbers, dashes and dots in the host name");
const QString kDots = QStringLiteral("Multiple consecutive dots are not allowed in the host name");
const QString kDotStart = QStringLiteral("Dots at the beginning of the host name are not allowed");
const QString kDotEnd = QStringLiteral("Dots at the end of the host name are not allowed");
const QString kDigitsOnly = QStringLiteral("Use numbers only");
const QString kRange = QStringLiteral("The port number must be between 1 and 65535");
const QString kAscii = QStringLiteral("Use ASCII printable characters only");

// 250 letters and the 12 characters of "@example.com" make 262 units, more than the 253 named in
// the requirement text; the row that uses it expects acceptance.
const QString kLongEmail = repeated('a', 250) + QStringLiteral("@example.com");

INSTANTIATE_TEST_SUITE_P(Email, InputValidators,
    testing::Values(Case { "empty", Kind::Email, QString(), false, QString(), kBadEmail },
        Case { "plain", Kind::Email, u("john.doe+x@mail-srv.example.org"), true,
            u("john.doe+x@mail-srv.example.org"), QString() },
        Case { "longer than 253", Kind::Email, kLongEmail, true, kLongEmail, QString() },
        Case { "upper top label", Kind::Email, u("a@b.COM"), true, u("a@b.COM"), QString() },
        Case { "one letter top", Kind::Email, u("a@b.c"), false, u("a@b.c"), kBadEmail },
        Case { "two dots local", Kind::Email, u("a..b@c.de"), false, u("a..b@c.de"), kBadEmail },
        Case { "leading dot", Kind::Email, u(".a@c.de"), false, u(".a@c.de"), kBadEmail },
        Case { "label starts dash", Kind::Email, u("a@-c.de"), false, u("a@-c.de"), kBadEmail },
        Case { "label ends dash", Kind::Email, u("a@c-.de"), false, u("a@c-.de"), kBadEmail },
        Case { "space", Kind::Email, u("a b@c.de"), false, u("a b@c.de"), kBadEmail },
        Case {
            "no dot after at", Kind::Email, u("a@localhost"), false, u("a@localhost"), kBadEmail },
        Case { "trailing line feed", Kind::Email, u("a@c.de\n"), true, u("a@c.de\n"), QString() }),
    test_support::CaseName());

// These rows fix what is repaired and which message wins. Runs of dots shrink to one, so "a...b"
// gives "a.b", while a dot at either end stays in the replacement. A lone "." breaks both end
// rules and reports the start. In "_.a" the underscore is dropped, which leaves a leading dot, yet
// the forbidden-character text is reported.
INSTANTIATE_TEST_SUITE_P(Host, InputValidators,
    testing::Values(Case { "empty", Kind::Host, QString(), false, QString(), kTooShort },
        Case { "max length", Kind::Host, repeated('a', 253), true, repeated('a', 253), QString() },
        Case { "too long", Kind::Host, repeated('a', 254), false, repeated('a', 254),
            QStringLiteral("Must be max 253 characters long") },
        Case { "mixed case", Kind::Host, u("Mail.Example.COM"), true, u("mail.example.com"),
            QString() },
        Case { "two dots", Kind::Host, u("a..b"), false, u("a.b"), kDots },
        Case { "three dots", Kind::Host, u("a...b"), false, u("a.b"), kDots },
        Case { "leading dot", Kind::Host, u(".a"), false, u(".a"), kDotStart },
        Case { "single dot", Kind::Host, u("."), false, u("."), kDotStart },
        Case { "trailing dot", Kind::Host, u("a."), false, u("a."), kDotEnd },
        Case { "forbidden then dot", Kind::Host, u("_.a"), false, u(".a"), kHostForbidden },
        Case { "space and slash", Kind::Host, u("a b/c"), false, u("abc"), kHostForbidden },
        Case { "diacritics and other digits", Kind::Host, u("Ünïcode-\u0663.de"), true,
            u("ünïcode-\u0663.de"), QString() },
        Case { "ipv6", Kind::Host, u("fe80::1"), true, u("fe80::1"), QString() }),
    test_support::CaseName());

// Both borders are tested from each side: 0 and 65536 fail the range, 65535 passes. "123456" stops
// at the length check and never reaches the range check. "0a0" breaks two rules, as the remaining
// "00" is zero, and shows the digit text.
INSTANTIATE_TEST_SUITE_P(Port, InputValidators,
    testing::Values(Case { "empty", Kind::Port, QString(), false, QString(), kTooShort },
        Case { "plain", Kind::Port, u("8443"), true, u("8443"), QString() },
        Case { "leading zeros", Kind::Port, u("00080"), true, u("00080"), QString() },
        Case { "zero", Kind::Port, u("0"), false, u("0"), kRange },
        Case { "65535", Kind::Port, u("65535"), true, u("65535"), QString() },
        Case { "65536", Kind::Port, u("65536"), false, u("65536"), kRange },
        Case { "six digits", Kind::Port, u("123456"), false, u("123456"),
            QStringLiteral("Must be max 5 characters long") },
        Case { "letter inside", Kind::Port, u("8a0"), false, u("80"), kDigitsOnly },
        Case { "letter, digits out of range", Kind::Port, u("0a0"), false, u("00"), kDigitsOnly },
        Case { "no digit", Kind::Port, u("ab"), false, QString(), kDigitsOnly }),
    test_support::CaseName());

// The 129-letter name comes back at full length, because a length failure is reported without
// shortening the text.
INSTANTIATE_TEST_SUITE_P(User, InputValidators,
    testing::Values(Case { "empty", Kind::User, QString(), false, QString(), kTooShort },
        Case { "max length", Kind::User, repeated('x', 128), true, repeated('x', 128), QString() },
        Case { "too long", Kind::User, repeated('x', 129), false, repeated('x', 129),
            QStringLiteral("Must be max 128 characters long") },
        Case { "upper case", Kind::User, u("John.Doe!"), true, u("john.doe!"), QString() },
        Case { "spaces and non-ascii", Kind::User, u("Jo hn é"), false, u("john"), kAscii }),
    test_support::CaseName());

TEST(InputValidators, PortDigitsFailingRangeAddTextBehind)
{
    // Both texts are collected; the not-a-digit text comes first and wins.
    const InputValidationResult result = PortNumberInputValidator().validate(QStringLiteral("x0"));
    EXPECT_EQ(result.message(), kDigitsOnly);
    EXPECT_TRUE(PortNumberInputValidator::isValid(1));
    EXPECT_TRUE(PortNumberInputValidator::isValid(65535));
    EXPECT_FALSE(PortNumberInputValidator::isValid(0));
    EXPECT_FALSE(PortNumberInputValidator::isValid(65536));
}

TEST(InputValidators, LengthCountsUtf16Units)
{
    // One character outside the Basic Multilingual Plane is two units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 127 + 2 = 129 units exceed the limit of 128, although a reader sees 128 characters. The
    // emoji is forbidden as well, so the expected length text also shows that the length is
    // checked first.
    EXPECT_EQ(UserNameInputValidator().validate(repeated('x', 127) + emoji).message(),
        QStringLiteral("Must be max 128 characters long"));
}

TEST(InputValidators, RequirementTexts)
{
    // Three validators share one wording and differ only in their limits; the user name validator
    // has its own text.
    EXPECT_EQ(EmailAddressInputValidator().requirements(),
        QStringLiteral("Field must be between 1 and 253 characters long"));
    EXPECT_EQ(HostNameInputValidator().requirements(),
        QStringLiteral("Field must be between 1 and 253 characters long"));
    EXPECT_EQ(PortNumberInputValidator().requirements(),
        QStringLiteral("Field must be between 1 and 5 characters long"));
    EXPECT_EQ(UserNameInputValidator().requirements(),
        QStringLiteral("The username must be unique, 1 to 128 characters long, and contain only "
                       "printable ASCII characters"));
}

// The display language is static state shared by the whole process. Resetting it in TearDown works
// even when a test ends early, and keeps later tests that expect English texts independent of the
// order.
class DisplayLanguage : public testing::Test
{
protected:
    void TearDown() override { Tr::setDisplayLanguage(Tr::English); }
};

TEST_F(DisplayLanguage, SelectsTexts)
{
    Tr::setDisplayLanguage(Tr::Hungarian);
    EXPECT_EQ(UserNameInputValidator().requirements(),
        QString::fromUtf8(
            "A felhasználónévnek egyedinek kell lennie, 1\u2013128 karakter hosszúságú, és "
            "csak nyomtatható ASCII karaktereket tartalmazhat"));
    Tr::setDisplayLanguage(Tr::German);
    // 300 units break the upper limit of 253, so this text comes from the length check in the
    // selected language.
    EXPECT_EQ(HostNameInputValidator().validate(QString(300, QLatin1Char('a'))).message(),
        QString::fromUtf8("Darf höchstens 253 Zeichen lang sein"));
    EXPECT_EQ(HostNameInputValidator().requirements(),
        QString::fromUtf8("Das Feld muss zwischen 1 und 253 Zeichen lang sein"));
    Tr::setDisplayLanguage(Tr::French);
    EXPECT_EQ(EmailAddressInputValidator().validate(QStringLiteral("x")).message(),
        QString::fromUtf8("Format d\u2019adresse e-mail invalide"));
    Tr::setDisplayLanguage(Tr::Chinese);
    EXPECT_EQ(UserNameInputValidator().requirements(),
        QString::fromUtf8(
            "用户名必须唯一\uFF0C长度为 1 到 128 个字符\uFF0C并且只能包含可打印的 ASCII 字符"));
    EXPECT_EQ(PortNumberInputValidator().validate(QStringLiteral("a")).message(),
        QString::fromUtf8("仅使用数字"));
}

TEST(InputValidationResult, DefaultAndLogForm)
{
    // A default result is invalid and has no colour either, unlike the results of the validators.
    const InputValidationResult empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_TRUE(empty.autoreplaceText().isEmpty());
    EXPECT_TRUE(empty.message().isEmpty());
    EXPECT_TRUE(empty.color().isEmpty());
    // The form used for logs shows the normalised name, "name" for "Name", and leaves the place
    // after m_message empty when there is none.
    EXPECT_EQ(HostNameInputValidator().validate(QStringLiteral("Name")).toString(),
        QStringLiteral(
            "QString InputValidationResult[m_isValid=true, m_autoreplaceText=name, m_message=, "
            "m_color=#ff0000]"));
}

} // namespace
