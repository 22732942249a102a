/*
 * Checks a text's length against two bounds and words the outcome in the display language.
 * validate() measures the text, chooses one of two failure messages or an empty one, and packs the
 * flag, the unchanged text, the message and a colour into an InputValidationResult. requirements()
 * words the same bounds without looking at a text. Both depend only on the two bounds set at
 * construction, so calls may come in any order.
 */
#include "foundation/input_validators/src/AbstractInputValidator.h"

#include "foundation/internationalization/src/Tr.h"

namespace {

// %1 must stay in each translation, since validate() fills it with the lower bound; QString::arg()
// cannot insert the number into a text that lacks the marker.
QString tooShortText()
{
    return Tr({ { Tr::German, QStringLiteral("Muss mindestens %1 Zeichen enthalten") },
                  { Tr::English, QStringLiteral("Must be at least %1 characters") },
                  { Tr::Spanish, QStringLiteral("Debe tener al menos %1 caracteres") },
                  { Tr::French, QStringLiteral("Doit contenir au moins %1 caractères") },
                  { Tr::Hungarian, QStringLiteral("Legalább %1 karakterből kell állnia") },
                  { Tr::Romanian, QStringLiteral("Trebuie să aibă cel puțin %1 caractere") },
                  { Tr::Russian, QStringLiteral("Должно быть не менее %1 символов") },
                  { Tr::Turkish, QStringLiteral("En az %1 karakter olmalıdır") },
                  { Tr::Ukrainian, QStringLiteral("Має бути не менше %1 символів") },
                  { Tr::Chinese, QStringLiteral("必须至少包含%1个字符") } })
        .text();
}

QString tooLongText()
{
    return Tr({ { Tr::German, QStringLiteral("Darf höchstens %1 Zeichen lang sein") },
                  { Tr::English, QStringLiteral("Must be max %1 characters long") },
                  { Tr::Spanish, QStringLiteral("Debe tener como máximo %1 caracteres") },
                  { Tr::French, QStringLiteral("Doit contenir au maximum %1 caractères") },
                  { Tr::Hungarian, QStringLiteral("Legfeljebb %1 karakter hosszú lehet") },
                  { Tr::Romanian, QStringLiteral("Trebuie să aibă maximum %1 caractere") },
                  { Tr::Russian, QStringLiteral("Должно быть не более %1 символов") },
                  { Tr::Turkish, QStringLiteral("En fazla %1 karakter uzunluğunda olmalıdır") },
                  { Tr::Ukrainian, QStringLiteral("Має бути максимум %1 символів") },
                  { Tr::Chinese, QStringLiteral("最多包含%1个字符") } })
        .text();
}

// Every translation needs both markers: requirements() calls arg() twice, and each call replaces
// the lowest-numbered marker left, so %1 becomes the minimum and %2 the maximum whatever their
// order in the sentence.
QString requirementText()
{
    return Tr(
        { { Tr::German, QStringLiteral("Das Feld muss zwischen %1 und %2 Zeichen lang sein") },
            { Tr::English, QStringLiteral("Field must be between %1 and %2 characters long") },
            { Tr::Spanish, QStringLiteral("El campo debe tener entre %1 y %2 caracteres") },
            { Tr::French, QStringLiteral("Le champ doit contenir entre %1 et %2 caractères") },
            { Tr::Hungarian, QStringLiteral("A mező hossza %1 és %2 karakter között kell legyen") },
            { Tr::Romanian, QStringLiteral("Câmpul trebuie să aibă între %1 și %2 de caractere") },
            { Tr::Russian, QStringLiteral("Поле должно иметь длину от %1 до %2 символов") },
            { Tr::Turkish,
                QStringLiteral("Alanın uzunluğu %1 ile %2 karakter arasında olmalıdır") },
            { Tr::Ukrainian, QStringLiteral("Поле має мати довжину від %1 до %2 символів") },
            { Tr::Chinese, QStringLiteral("字段长度必须介于 %1 到 %2 个字符之间") } })
        .text();
}

} // namespace

// The bounds are inclusive and taken as given; with a minimum above the maximum no text would
// pass.
AbstractInputValidator::AbstractInputValidator(int minLength, int maxLength, QObject* parent)
    : QObject(parent)
    , m_minLength(minLength)
    , m_maxLength(maxLength)
{ }

InputValidationResult AbstractInputValidator::validate(const QString& text) const
{
    // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane, such as
    // many an emoji, counts as two.
    const qsizetype length = text.size();
    if (length < m_minLength)
        return InputValidationResult(false, text, tooShortText().arg(m_minLength), defaultColor());
    // With bounds 1 and 253, an empty text has already left as too short, 253 units pass here, and
    // 254 fall through to the too-long message.
    if (length <= m_maxLength)
        return InputValidationResult(true, text, QString(), defaultColor());
    return InputValidationResult(false, text, tooLongText().arg(m_maxLength), defaultColor());
}

QString AbstractInputValidator::requirements() const
{
    return requirementText().arg(m_minLength).arg(m_maxLength);
}

QString AbstractInputValidator::defaultColor() { return QStringLiteral("#ff0000"); }
