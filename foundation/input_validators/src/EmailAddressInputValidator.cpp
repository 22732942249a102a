/*
 * Judges a text by one regular expression for e-mail addresses and answers with the unchanged text
 * and, on a mismatch, a translated message. validate() replaces the base class's length check
 * without calling it, so an empty text gets the format message, not the too-short one. The bounds
 * 1 and 253 passed to the base still appear in the inherited requirements().
 */
#include "foundation/input_validators/src/EmailAddressInputValidator.h"

#include "foundation/internationalization/src/Tr.h"

#include <QRegularExpression>

namespace {

QString invalidAddressText()
{
    return Tr({ { Tr::German, QStringLiteral("Ungültiges E-Mail-Format") },
                  { Tr::English, QStringLiteral("Invalid email address format") },
                  { Tr::Spanish, QStringLiteral("Formato de correo electrónico no válido") },
                  { Tr::French, QStringLiteral("Format d’adresse e-mail invalide") },
                  { Tr::Hungarian, QStringLiteral("Érvénytelen e-mail cím formátum") },
                  { Tr::Romanian, QStringLiteral("Format de adresă de e-mail invalid") },
                  { Tr::Russian, QStringLiteral("Неверный формат адреса электронной почты") },
                  { Tr::Turkish, QStringLiteral("Geçersiz e-posta adresi formatı") },
                  { Tr::Ukrainian, QStringLiteral("Неправильний формат адреси електронної пошти") },
                  { Tr::Chinese, QStringLiteral("无效的电子邮件地址格式") } })
        .text();
}

} // namespace

EmailAddressInputValidator::EmailAddressInputValidator(QObject* parent)
    : AbstractInputValidator(1, 253, parent)
{ }

InputValidationResult EmailAddressInputValidator::validate(const QString& text) const
{
    // The bounds only describe the field; an address of any length that matches passes.
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Za-z_+-]+(\\.[0-9A-Za-z_+-]+)*@([0-9A-Za-z]+(-+[0-9A-Za-z]+)*\\.)+[A-Za-z]{2,}$"));
    // Before the @, "a.b" matches but "a..b" does not, as a dot needs a character on both sides;
    // after it, "mail-1.example" matches but "localhost" does not, as the domain needs a dot.
    if (pattern.match(text).hasMatch())
        return InputValidationResult(true, text, QString(), defaultColor());
    return InputValidationResult(false, text, invalidAddressText(), defaultColor());
}
