/*
 * Turns a strength level into an identifier, a translated label and a colour. The level itself
 * serves as the index into the label and colour tables, so both tables and the enum must keep the
 * same order and length. fromInt() admits only known numbers, while the constructor stores
 * whatever value it is given, which is why each lookup checks the range first.
 */
#include "foundation/input_validators/src/PasswordStrength.h"

#include "foundation/internationalization/src/Tr.h"

#include <QDebug>

namespace {

// Sizes the label and colour tables and bounds the range checks; a seventh level needs a label
// row, a colour and a case in name().
constexpr unsigned kLevelCount = 6;

// The caller must pass a level below kLevelCount; displayName() checks this before the call.
Tr displayNameTr(unsigned level)
{
    struct Row
    {
        const char* texts[10];
    };
    static const Row rows[kLevelCount] = {
        { { "Unakzeptabel schwach", "Unacceptably weak", "Inaceptablemente débil",
            "Faible inacceptable", "Elfogadhatatlanul gyenge", "Inacceptabil de slabă",
            "Неприемлемо слабая", "Kabul edilemez derecede zayıf", "Неприйнятно слабка",
            "弱到无法接受" } },
        { { "Sehr schwach", "Very weak", "Muy débil", "Très faible", "Nagyon gyenge",
            "Foarte slabă", "Очень слабая", "Çok zayıf", "Дуже слабка", "非常弱" } },
        { { "Schwach", "Weak", "Débil", "Faible", "Gyenge", "Slabă", "Слабая", "Zayıf", "Слабка",
            "弱" } },
        { { "Mittel", "Moderate", "Media", "Moyenne", "Közepes", "Medie", "Средняя", "Orta",
            "Середня", "中等" } },
        { { "Stark", "Strong", "Fuerte", "Forte", "Erős", "Puternică", "Сильная", "Güçlü", "Сильна",
            "强" } },
        { { "Sehr stark", "Very strong", "Muy fuerte", "Très forte", "Nagyon erős",
            "Foarte puternică", "Очень сильная", "Çok güçlü", "Дуже сильна", "非常强" } },
    };
    QMap<Tr::LanguageId, QString> texts;
    // The column number is cast to the language id, so the ten texts of a row must follow the
    // numbering of Tr::LanguageId.
    for (int language = 0; language < 10; ++language)
        texts.insert(Tr::LanguageId(language), QString::fromUtf8(rows[level].texts[language]));
    return Tr(texts);
}

} // namespace

PasswordStrength::PasswordStrength(PasswordStrength::Value value)
    : m_value(value)
{ }

PasswordStrength PasswordStrength::fromInt(int value)
{
    // The cast turns a negative number into a very large one, so this single comparison refuses
    // both -1 and 6.
    if (static_cast<unsigned>(value) < kLevelCount)
        return PasswordStrength(PasswordStrength::Value(value));
    qCritical() << "Unexpected value:" << value;
    return PasswordStrength(Unacceptable);
}

QString PasswordStrength::name() const
{
    // A number without a case leaves the switch and reaches the logging below.
    switch (static_cast<unsigned>(m_value)) {
    case Unacceptable:
        return QStringLiteral("Unacceptable");
    case VeryWeak:
        return QStringLiteral("VeryWeak");
    case Weak:
        return QStringLiteral("Weak");
    case Reasonable:
        return QStringLiteral("Reasonable");
    case Strong:
        return QStringLiteral("Strong");
    case VeryStrong:
        return QStringLiteral("VeryStrong");
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}

QString PasswordStrength::displayName() const
{
    const unsigned level = static_cast<unsigned>(m_value);
    if (level >= kLevelCount)
        return name();
    return displayNameTr(level).text();
}

QString PasswordStrength::colorName() const
{
    static const char* const colors[kLevelCount]
        = { "#ff0000", "#ff8000", "#ffb000", "#d8d800", "#a8f000", "#00e000" };
    const unsigned level = static_cast<unsigned>(m_value);
    if (level >= kLevelCount)
        return QString();
    return QString::fromLatin1(colors[level]);
}
