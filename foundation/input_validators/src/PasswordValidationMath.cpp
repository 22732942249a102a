/*
 * Estimates a password's entropy in bits and maps it to a strength level. passwordEntropy()
 * shortens runs of equal characters and adds up the sizes of the character groups present;
 * passwordStrength() divides its result into steps of 15 bits. The groups are constants built once
 * at start-up.
 */
#include "foundation/input_validators/src/PasswordValidationMath.h"

#include <cmath>

namespace {

// The 94 characters from 33 to 126 less 62 letters and digits leave 32.
QString specialCharacters()
{
    QString text;
    for (char16_t u = 33; u <= 126; ++u) {
        const bool letter = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        const bool digit = u >= u'0' && u <= u'9';
        if (!letter && !digit)
            text.append(QChar(u));
    }
    return text;
}

const QString kDigits = QStringLiteral("0123456789");
const QString kUpperCase = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kLowerCase = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString kSpecial = specialCharacters();

} // namespace

bool PasswordValidationMath::containsOneOrMoreChars(const QString& text, const QString& chars)
{
    for (const QChar c : text) {
        if (chars.contains(c))
            return true;
    }
    return false;
}

double PasswordValidationMath::passwordEntropy(const QString& password)
{
    QString collapsed = password;
    qsizetype i = 0;
    while (i + 1 < collapsed.size()) {
        // The index stays put after a removal, so a whole run shrinks to one character: "aaab"
        // becomes "ab".
        if (collapsed.at(i) == collapsed.at(i + 1))
            collapsed.remove(i, 1);
        else
            ++i;
    }
    const double length = double(collapsed.size());

    int pool = 0;
    if (containsOneOrMoreChars(collapsed, kDigits))
        pool += int(kDigits.size());
    if (containsOneOrMoreChars(collapsed, kUpperCase))
        pool += int(kUpperCase.size());
    if (containsOneOrMoreChars(collapsed, kLowerCase))
        pool += int(kLowerCase.size());
    if (containsOneOrMoreChars(collapsed, kSpecial))
        pool += int(kSpecial.size());

    // The bits are log2(pool^length), the divisor being ln 2. "Abcdef12" has pool 62 and length 8,
    // hence about 47.6 bits, which passwordStrength() makes level 3. An empty password gives
    // pow(0, 0) = 1 and so 0 bits.
    return std::log(std::pow(double(pool), length)) / 0.6931471805599453;
}

// The lowest answer is VeryWeak; Unacceptable is never produced here.
PasswordStrength PasswordValidationMath::passwordStrength(const QString& password)
{
    const double levelValue = passwordEntropy(password) / 15.0;
    int level;
    if (!(levelValue >= 1.0)) // minus infinity and NaN included
        level = 1;
    else if (levelValue >= 5.0)
        level = 5;
    else
        level = int(levelValue);
    return PasswordStrength::fromInt(level);
}
