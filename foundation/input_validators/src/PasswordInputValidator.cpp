/*
 * Judges a password in two stages. The base class checks the length; in LengthOnly mode its result
 * is the answer. In Strict mode the text is also scanned for units outside printable ASCII, and
 * PasswordValidationMath rates its strength, which becomes the message and colour of an accepted
 * password. The rating never refuses anything: a very weak password is still valid. The mode is
 * fixed at construction and is the only state added to the bounds.
 */
#include "foundation/input_validators/src/PasswordInputValidator.h"

#include "foundation/input_validators/src/PasswordValidationMath.h"
#include "foundation/internationalization/src/Tr.h"

namespace {

// Local to this source file, so it does not clash with the host name validator's function of the
// same name, which has other wording.
QString forbiddenCharacterText()
{
    return Tr(
        { { Tr::German,
              QStringLiteral("Verwenden Sie lateinische Buchstaben, Zahlen und Sonderzeichen") },
            { Tr::English, QStringLiteral("Use Latin letters, numbers, and special characters") },
            { Tr::Spanish,
                QStringLiteral("Utilice letras latinas, números y caracteres especiales") },
            { Tr::French,
                QStringLiteral(
                    "Utilisez des lettres latines, des chiffres et des caractères spéciaux") },
            { Tr::Hungarian,
                QStringLiteral("Használjon latin betűket, számokat és speciális karaktereket") },
            { Tr::Romanian, QStringLiteral("Folosiți litere latine, cifre și caractere speciale") },
            { Tr::Russian,
                QStringLiteral("Используйте латинские буквы, цифры и специальные символы") },
            { Tr::Turkish, QStringLiteral("Latin harfler, rakamlar ve özel karakterler kullanın") },
            { Tr::Ukrainian,
                QStringLiteral("Використовуйте латинські літери, цифри та спеціальні символи") },
            { Tr::Chinese, QStringLiteral("使用拉丁字母、数字和特殊字符") } })
        .text();
}

QString strengthLabelText()
{
    return Tr(
        { { Tr::German, QStringLiteral("Stärke") }, { Tr::English, QStringLiteral("Strength") },
            { Tr::Spanish, QStringLiteral("Robustez") }, { Tr::French, QStringLiteral("Solidité") },
            { Tr::Hungarian, QStringLiteral("Erősség") }, { Tr::Romanian, QStringLiteral("Tăria") },
            { Tr::Russian, QStringLiteral("Надежность") }, { Tr::Turkish, QStringLiteral("Güç") },
            { Tr::Ukrainian, QStringLiteral("Надійність") },
            { Tr::Chinese, QStringLiteral("强度") } })
        .text();
}

// Used by requirements() in place of the base class's text. %1 and %2 must both stay in each
// translation, as two arg() calls fill them with the minimum and the maximum.
QString requirementText()
{
    return Tr(
        { { Tr::German,
              QStringLiteral("Das Passwort muss zwischen %1 und %2 Zeichen lang sein. Es sollte "
                             "eine Kombination aus Groß- und Kleinbuchstaben, Zahlen und "
                             "Sonderzeichen enthalten.") },
            { Tr::English,
                QStringLiteral(
                    "Password must be between %1 and %2 characters long. It should contain a mix "
                    "of upper and lower case Latin letters, numbers, and special characters.") },
            { Tr::Spanish,
                QStringLiteral("La contraseña debe tener entre %1 y %2 caracteres. Debe contener "
                               "una combinación de letras latinas mayúsculas y minúsculas, números "
                               "y caracteres especiales.") },
            { Tr::French,
                QStringLiteral("Le mot de passe doit contenir entre %1 et %2 caractères. Il doit "
                               "inclure une combinaison de lettres latines majuscules et "
                               "minuscules, de chiffres et de caractères spéciaux.") },
            { Tr::Hungarian,
                QStringLiteral(
                    "A jelszó hossza %1 és %2 karakter között kell legyen. Tartalmaznia kell nagy- "
                    "és kisbetűs latin betűket, számokat és speciális karaktereket.") },
            { Tr::Romanian,
                QStringLiteral(
                    "Parola trebuie să aibă între %1 și %2 de caractere. Trebuie să conțină o "
                    "combinație de litere latine mari și mici, cifre și caractere speciale.") },
            { Tr::Russian,
                QStringLiteral(
                    "Пароль должен быть от %1 до %2 символов. Он должен содержать комбинацию "
                    "латинских букв верхнего и нижнего регистра, цифр и специальных символов.") },
            { Tr::Turkish,
                QStringLiteral(
                    "Parola %1 ile %2 karakter uzunluğunda olmalıdır. Büyük ve küçük Latin "
                    "harfleri, sayılar ve özel karakterlerin karışımını içermelidir.") },
            { Tr::Ukrainian,
                QStringLiteral("Пароль має містити від %1 до %2 символів. Він повинен містити "
                               "комбінацію латинських літер верхнього та нижнього регістру, цифр "
                               "та спеціальних символів.") },
            { Tr::Chinese,
                QStringLiteral("密码长度必须为 %1 到 %2 "
                               "个字符。应包含大小写拉丁字母、数字和特殊字符的组合。") } })
        .text();
}

} // namespace

// The minimum of 1 makes an empty password invalid in both modes.
PasswordInputValidator::PasswordInputValidator(
    PasswordInputValidator::ValidationMode mode, QObject* parent)
    : AbstractInputValidator(1, 128, parent)
    , m_mode(mode)
{ }

InputValidationResult PasswordInputValidator::validate(const QString& text) const
{
    const InputValidationResult lengthResult = AbstractInputValidator::validate(text);
    // Length problems win over character problems: 129 units with a space among them yield only
    // the too-long message. A password that passes in LengthOnly mode leaves here with an empty
    // message and the default colour.
    if (!lengthResult.isValid() || m_mode == LengthOnly)
        return lengthResult;

    bool forbidden = false;
    for (const QChar c : text) {
        // 33 is '!' and 126 is '~', so the space (32), control characters and all non-ASCII units
        // are refused. One hit settles the matter, hence the break.
        if (c.unicode() < 33 || c.unicode() > 126) {
            forbidden = true;
            break;
        }
    }
    // Runs before the flag is looked at, so the rating has to cope with refused text as well: "é"
    // belongs to none of its character groups, gives minus infinity bits and is rated level 1, and
    // that rating is then dropped.
    const PasswordStrength strength = PasswordValidationMath::passwordStrength(text);
    if (forbidden)
        return InputValidationResult(false, text, forbiddenCharacterText(), defaultColor());
    // The letter "a" alone has about 4.7 bits, which is level 1, so in English the message reads
    // "Strength: Very weak", in colour #ff8000.
    return InputValidationResult(true, text,
        strengthLabelText() + QStringLiteral(": ") + strength.displayName(), strength.colorName());
}

QString PasswordInputValidator::requirements() const
{
    // Goes through the accessors because the bounds are private in the base class. The mode is not
    // consulted, so both modes give the same text.
    return requirementText().arg(minLength()).arg(maxLength());
}
