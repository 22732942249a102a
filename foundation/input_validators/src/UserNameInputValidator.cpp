/*
 * Checks a user name and normalises it on the way. Text that passes the inherited length check is
 * walked unit by unit: visible ASCII is kept with capitals turned to lower case, and everything
 * else is dropped and makes the result invalid. The cleaned name is returned in both outcomes, so
 * a caller can offer it as a replacement. The requirement text takes its numbers from the same
 * limits the length check uses.
 */
#include "foundation/input_validators/src/UserNameInputValidator.h"

#include "foundation/internationalization/src/Tr.h"

#include <QStringList>

namespace {

QString forbiddenCharacterText()
{
    return Tr(
        { { Tr::German, QStringLiteral("Verwenden Sie nur druckbare ASCII-Zeichen") },
            { Tr::English, QStringLiteral("Use ASCII printable characters only") },
            { Tr::Spanish, QStringLiteral("Use solo caracteres ASCII imprimibles") },
            { Tr::French, QStringLiteral("Utilisez uniquement des caractères ASCII imprimables") },
            { Tr::Hungarian, QStringLiteral("Csak nyomtatható ASCII karaktereket használjon") },
            { Tr::Romanian, QStringLiteral("Folosiți doar caractere ASCII imprimabile") },
            { Tr::Russian, QStringLiteral("Используйте только печатные ASCII-символы") },
            { Tr::Turkish, QStringLiteral("Yalnızca yazdırılabilir ASCII karakterleri kullanın") },
            { Tr::Ukrainian, QStringLiteral("Використовуйте лише друковані ASCII-символи") },
            { Tr::Chinese, QStringLiteral("仅使用可打印的 ASCII 字符") } })
        .text();
}

// Every translation has to hold both %1 and %2, because requirements() fills them in one after the
// other. Uniqueness is only announced to the user here; validate() compares the name with no other
// names.
QString requirementText()
{
    return Tr(
        { { Tr::German,
              QStringLiteral("Der Benutzername muss eindeutig sein, %1 bis %2 Zeichen lang und "
                             "darf nur druckbare ASCII-Zeichen enthalten") },
            { Tr::English,
                QStringLiteral("The username must be unique, %1 to %2 characters long, and contain "
                               "only printable ASCII characters") },
            { Tr::Spanish,
                QStringLiteral("El nombre de usuario debe ser único, tener entre %1 y %2 "
                               "caracteres y contener solo caracteres ASCII imprimibles") },
            { Tr::French,
                QStringLiteral("Le nom d’utilisateur doit être unique, comporter entre %1 et %2 "
                               "caractères et ne contenir que des caractères ASCII imprimables") },
            { Tr::Hungarian,
                QStringLiteral("A felhasználónévnek egyedinek kell lennie, %1–%2 karakter "
                               "hosszúságú, és csak nyomtatható ASCII karaktereket tartalmazhat") },
            { Tr::Romanian,
                QStringLiteral("Numele de utilizator trebuie să fie unic, să aibă între %1 și %2 "
                               "de caractere și să conțină doar caractere ASCII imprimabile") },
            { Tr::Russian,
                QStringLiteral("Имя пользователя должно быть уникальным, длиной от %1 до %2 "
                               "символов и содержать только печатные символы ASCII") },
            { Tr::Turkish,
                QStringLiteral("Kullanıcı adı benzersiz olmalı, %1–%2 karakter uzunluğunda olmalı "
                               "ve yalnızca yazdırılabilir ASCII karakterleri içermelidir") },
            { Tr::Ukrainian,
                QStringLiteral("Ім’я користувача має бути унікальним, довжиною від %1 до %2 "
                               "символів і містити лише друковані ASCII-символи") },
            { Tr::Chinese,
                QStringLiteral(
                    "用户名必须唯一，长度为 %1 到 %2 个字符，并且只能包含可打印的 ASCII 字符") } })
        .text();
}

} // namespace

UserNameInputValidator::UserNameInputValidator(QObject* parent)
    : AbstractInputValidator(1, 128, parent)
{ }

InputValidationResult UserNameInputValidator::validate(const QString& text) const
{
    // An empty or overlong name returns here with the length text, before its characters are
    // looked at; its replacement text is neither filtered nor put in lower case.
    const InputValidationResult lengthResult = AbstractInputValidator::validate(text);
    if (!lengthResult.isValid())
        return lengthResult;

    QString output;
    QStringList messages;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // 33 is '!' and 126 is '~', so the space (32) and the delete character (127) fall outside.
        // Both halves of a surrogate pair lie far above 126 and are dropped too.
        if (u >= 33 && u <= 126) {
            // The offset between the cases is 32, so 'J' (74) becomes 'j' (106). A capital adds no
            // message: "John.Doe!" is valid and comes back as "john.doe!".
            output.append(u >= u'A' && u <= u'Z' ? QChar(u + (u'a' - u'A')) : c);
        } else {
            messages.append(forbiddenCharacterText());
            messages.removeDuplicates();
        }
    }
    // "Jo hn é" gives the output "john" and a single message, since the three rejected units add
    // the same text.
    return InputValidationResult(messages.isEmpty(), output,
        messages.isEmpty() ? QString() : messages.first(), defaultColor());
}

QString UserNameInputValidator::requirements() const
{
    // Each arg() call replaces the lowest-numbered placeholder left, so the minimum has to come
    // first: 1 goes to %1, then 128 to %2.
    return requirementText().arg(minLength()).arg(maxLength());
}
