/*
 * Tests password checking from the validator down to the entropy estimate and the strength levels.
 * In the length-only mode any characters pass; in the strict mode a password is either rejected
 * for a character outside the known classes or accepted with its strength as message and colour.
 * The entropy tables fix the numbers behind those levels, and the last test covers names and
 * out-of-range values. Messages are compared in English, apart from one check that switches the
 * language and sets it back.
 */
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "foundation/input_validators/src/PasswordStrength.h"
#include "foundation/input_validators/src/PasswordValidationMath.h"
#include "foundation/internationalization/src/Tr.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PasswordInputValidator, LengthOnlyAcceptsAnyCharacters)
{
    const PasswordInputValidator validator(PasswordInputValidator::LengthOnly);
    // The umlaut, the space and the tab would all be refused in strict mode.
    const QString password = QString::fromUtf8("pä ss\twörd");
    const InputValidationResult result = validator.validate(password);
    EXPECT_TRUE(result.isValid());
    EXPECT_TRUE(result.message().isEmpty());
    // Without a strength to show, the colour stays the default even though the result is valid.
    EXPECT_EQ(result.color(), QStringLiteral("#ff0000"));
    EXPECT_EQ(result.autoreplaceText(), password);
}

TEST(PasswordInputValidator, LengthCheckInBothModes)
{
    for (const auto mode : { PasswordInputValidator::LengthOnly, PasswordInputValidator::Strict }) {
        const PasswordInputValidator validator(mode);
        EXPECT_EQ(validator.validate(QString(129, QLatin1Char('a'))).message(),
            QStringLiteral("Must be max 128 characters long"));
        EXPECT_EQ(validator.validate(QString()).message(),
            QStringLiteral("Must be at least 1 characters"));
        // 128 equal letters collapse to one unit in the entropy estimate, yet strict mode accepts
        // them: a low strength alone is no reason for rejection.
        EXPECT_TRUE(validator.validate(QString(128, QLatin1Char('a'))).isValid());
    }
}

struct StrictCase
{
    const char* password;
    bool valid;
    const char* message;
    const char* color;
};

class PasswordStrict : public testing::TestWithParam<StrictCase>
{
};

TEST_P(PasswordStrict, GivesStrengthOrError)
{
    const StrictCase& c = GetParam();
    const QString password = QString::fromUtf8(c.password);
    const InputValidationResult result
        = PasswordInputValidator(PasswordInputValidator::Strict).validate(password);
    EXPECT_EQ(result.isValid(), c.valid);
    EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
    EXPECT_EQ(result.color(), QString::fromUtf8(c.color));
    // The password must come back untouched in every row. Unlike the user name validator, this one
    // neither drops characters nor changes case.
    EXPECT_EQ(result.autoreplaceText(), password);
}

// The accepted rows climb through the five levels from "a" to twelve mixed characters. "aB3$efGh9"
// has 58.99 bits and is Moderate; one more character lifts it to 65.55 and Strong. The space and
// the "ö" belong to no class and lead to an error instead of a level.
INSTANTIATE_TEST_SUITE_P(Passwords, PasswordStrict,
    testing::Values(StrictCase { "a", true, "Strength: Very weak", "#ff8000" },
        StrictCase {
            "pass word", false, "Use Latin letters, numbers, and special characters", "#ff0000" },
        StrictCase {
            "passwörd", false, "Use Latin letters, numbers, and special characters", "#ff0000" },
        StrictCase { "abcdefgh", true, "Strength: Weak", "#ffb000" },
        StrictCase { "aB3$efGh9", true, "Strength: Moderate", "#d8d800" },
        StrictCase { "aB3$efGh9!", true, "Strength: Strong", "#a8f000" },
        StrictCase { "aB3$efGh9!xY", true, "Strength: Very strong", "#00e000" }),
    [](const testing::TestParamInfo<StrictCase>& info) {
        // GoogleTest allows only letters, digits and underscores in generated names and wants them
        // unique, while these passwords contain '$', '!' and a space.
        return test_support::testName(info.param.password);
    });

TEST(PasswordInputValidator, RequirementsAndLanguage)
{
    const QString english
        = QStringLiteral("Password must be between 1 and 128 characters long. It should "
                         "contain a mix of upper and lower case Latin letters, numbers, "
                         "and special characters.");
    EXPECT_EQ(PasswordInputValidator(PasswordInputValidator::LengthOnly).requirements(), english);
    EXPECT_EQ(PasswordInputValidator(PasswordInputValidator::Strict).requirements(), english);
    Tr::setDisplayLanguage(Tr::Russian);
    // The validator is built without a mode here and still reports a strength, so the default has
    // to act as the strict mode does.
    EXPECT_EQ(PasswordInputValidator().validate(QStringLiteral("a")).message(),
        QString::fromUtf8("Надежность: Очень слабая"));
    // Other tests in this process compare English texts. A failed EXPECT does not leave the
    // function, so this line is still reached after one.
    Tr::setDisplayLanguage(Tr::English);
}

struct EntropyCase
{
    const char* name;
    const char* password;
    double entropy;
    PasswordStrength::Value level;
};

class PasswordEntropy : public testing::TestWithParam<EntropyCase>
{
};

TEST_P(PasswordEntropy, FollowsPoolAndCollapsedLength)
{
    const EntropyCase& c = GetParam();
    const QString password = QString::fromUtf8(c.password);
    // The expected values are rounded to two decimals, hence the tolerance of half a hundredth.
    EXPECT_NEAR(PasswordValidationMath::passwordEntropy(password), c.entropy, 0.005);
    EXPECT_EQ(PasswordValidationMath::passwordStrength(password).value(), c.level);
}

// Symbols count as a pool of 32, exactly 5 bits each, so these rows land right on the borders: 6
// units give 30 bits and Weak, 9 give 45 and Reasonable, 12 give 60 and Strong, 15 give 75 and
// VeryStrong. Mixed pools add up: lower case and digits make 36, so "ab12cd" has 6 * log2(36) =
// 31.02 bits. Twenty equal letters collapse to one and count log2(26) = 4.70.
INSTANTIATE_TEST_SUITE_P(Bands, PasswordEntropy,
    testing::Values(EntropyCase { "empty", "", 0.0, PasswordStrength::VeryWeak },
        EntropyCase { "twenty_same", "aaaaaaaaaaaaaaaaaaaa", 4.70, PasswordStrength::VeryWeak },
        EntropyCase { "one_lower", "a", 4.70, PasswordStrength::VeryWeak },
        EntropyCase { "upper_and_lower", "Aa", 11.40, PasswordStrength::VeryWeak },
        EntropyCase { "three_symbols", "!#!", 15.0, PasswordStrength::VeryWeak },
        EntropyCase { "six_symbols", "!#!#!#", 30.0, PasswordStrength::Weak },
        EntropyCase { "nine_symbols", "!#!#!#!#!", 45.0, PasswordStrength::Reasonable },
        EntropyCase { "twelve_symbols", "!#!#!#!#!#!#", 60.0, PasswordStrength::Strong },
        EntropyCase { "fifteen_symbols", "!#!#!#!#!#!#!#!", 75.0, PasswordStrength::VeryStrong },
        EntropyCase { "nine_mixed", "aB3$efGh9", 58.99, PasswordStrength::Reasonable },
        EntropyCase { "ten_mixed", "aB3$efGh9!", 65.55, PasswordStrength::Strong },
        EntropyCase { "twelve_mixed", "aB3$efGh9!xY", 78.66, PasswordStrength::VeryStrong },
        EntropyCase { "lower_and_digits", "ab12cd", 31.02, PasswordStrength::Weak },
        EntropyCase { "lower_and_upper", "abcdEFGH", 45.60, PasswordStrength::Reasonable },
        EntropyCase { "eight_lower", "abcdefgh", 37.60, PasswordStrength::Weak }),
    test_support::CaseName());

TEST(PasswordValidationMath, OutsideClassesIsMinusInfinity)
{
    const QString text = QString::fromUtf8("äöü");
    // With no class found the pool is 0, and its logarithm is minus infinity. isinf() is true for
    // either sign, so the next line checks the sign.
    EXPECT_TRUE(std::isinf(PasswordValidationMath::passwordEntropy(text)));
    EXPECT_LT(PasswordValidationMath::passwordEntropy(text), 0.0);
    EXPECT_EQ(PasswordValidationMath::passwordStrength(text).value(), PasswordStrength::VeryWeak);
    EXPECT_TRUE(PasswordValidationMath::containsOneOrMoreChars(
        QStringLiteral("xa"), QStringLiteral("abc")));
    // The search is case-sensitive: "A" does not match "abc".
    EXPECT_FALSE(
        PasswordValidationMath::containsOneOrMoreChars(QStringLiteral("A"), QStringLiteral("abc")));
    EXPECT_FALSE(PasswordValidationMath::containsOneOrMoreChars(QString(), QStringLiteral("abc")));
}

TEST(PasswordStrength, NamesAndFallbacks)
{
    // The three arrays are indexed by the numeric level, 0 to 5, so their order has to follow the
    // enum. Internal and displayed names differ, as with "Reasonable" and "Moderate".
    const char* names[]
        = { "Unacceptable", "VeryWeak", "Weak", "Reasonable", "Strong", "VeryStrong" };
    const char* display[]
        = { "Unacceptably weak", "Very weak", "Weak", "Moderate", "Strong", "Very strong" };
    const char* colors[] = { "#ff0000", "#ff8000", "#ffb000", "#d8d800", "#a8f000", "#00e000" };
    for (int i = 0; i < 6; ++i) {
        const PasswordStrength strength = PasswordStrength::fromInt(i);
        EXPECT_EQ(strength.value(), i);
        EXPECT_EQ(strength.name(), QString::fromUtf8(names[i]));
        EXPECT_EQ(strength.displayName(), QString::fromUtf8(display[i]));
        EXPECT_EQ(strength.colorName(), QString::fromUtf8(colors[i]));
    }

    test_support::LogCapture log;
    EXPECT_EQ(PasswordStrength::fromInt(6).value(), PasswordStrength::Unacceptable);
    EXPECT_EQ(PasswordStrength::fromInt(-1).value(), PasswordStrength::Unacceptable);
    // The whole list is compared, so each bad number must log exactly one critical message, in the
    // order of the calls.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList {
            QStringLiteral("Unexpected value: 6"), QStringLiteral("Unexpected value: -1") }));
    log.clear();
    const PasswordStrength odd(PasswordStrength::Value(7));
    EXPECT_TRUE(odd.colorName().isEmpty());
    // A value without a name is shown as its number, while the colour is left empty.
    EXPECT_EQ(odd.name(), QStringLiteral("7"));
    EXPECT_EQ(odd.displayName(), QStringLiteral("7"));
    EXPECT_EQ(PasswordStrength(PasswordStrength::Value(-2)).name(), QStringLiteral("-2"));
    // Three messages are expected from the four lookups made since the log was cleared.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value:")), 3);
}

} // namespace
