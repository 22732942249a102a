/*
 * Cleans and judges a host name in one pass. validate() first lets the base class check the
 * length, then walks the text unit by unit, building a lower-case copy without the refused units
 * and collecting a message for each refusal. Two final checks look at the ends of that copy. The
 * name is valid when no message was collected; otherwise the first one is returned together with
 * the cleaned copy, so a caller gets a replacement text even though the result is invalid.
 */
#include "foundation/input_validators/src/HostNameInputValidator.h"

#include "foundation/internationalization/src/Tr.h"

#include <QStringList>

namespace {

QString forbiddenCharacterText()
{
    return Tr(
        { { Tr::German,
              QStringLiteral(
                  "Verwenden Sie im Hostnamen nur Buchstaben, Zahlen, Bindestriche und Punkte") },
            { Tr::English,
                QStringLiteral("Use only letters, numbers, dashes and dots in the host name") },
            { Tr::Spanish,
                QStringLiteral("Use solo letras, números, guiones y puntos en el nombre de host") },
            { Tr::French,
                QStringLiteral("Utilisez uniquement des lettres, des chiffres, des tirets et des "
                               "points dans le nom d’hôte") },
            { Tr::Hungarian,
                QStringLiteral(
                    "A gazdanévben csak betűk, számok, kötőjelek és pontok használhatók") },
            { Tr::Romanian,
                QStringLiteral("Folosiți doar litere, cifre, cratime și puncte în numele gazdei") },
            { Tr::Russian,
                QStringLiteral("Используйте только буквы, цифры, дефисы и точки в имени хоста") },
            { Tr::Turkish,
                QStringLiteral("Ana bilgisayar adında yalnızca harfler, rakamlar, tireler ve "
                               "noktalar kullanın") },
            { Tr::Ukrainian,
                QStringLiteral(
                    "Використовуйте в імені хоста лише літери, цифри, дефіси та крапки") },
            { Tr::Chinese, QStringLiteral("主机名中只能使用字母、数字、连字符和点") } })
        .text();
}

QString consecutiveDotsText()
{
    return Tr(
        { { Tr::German,
              QStringLiteral(
                  "Mehrere aufeinanderfolgende Punkte sind im Hostnamen nicht erlaubt") },
            { Tr::English,
                QStringLiteral("Multiple consecutive dots are not allowed in the host name") },
            { Tr::Spanish,
                QStringLiteral("No se permiten varios puntos consecutivos en el nombre de host") },
            { Tr::French,
                QStringLiteral(
                    "Les points consécutifs multiples ne sont pas autorisés dans le nom d’hôte") },
            { Tr::Hungarian,
                QStringLiteral("Több egymást követő pont nem engedélyezett a gazdanévben") },
            { Tr::Romanian,
                QStringLiteral("Nu sunt permise mai multe puncte consecutive în numele gazdei") },
            { Tr::Russian,
                QStringLiteral("Несколько последовательных точек не допускаются в имени хоста") },
            { Tr::Turkish,
                QStringLiteral("Ana bilgisayar adında ardışık birden fazla nokta kullanılamaz") },
            { Tr::Ukrainian,
                QStringLiteral("Кілька послідовних крапок не дозволені в імені хоста") },
            { Tr::Chinese, QStringLiteral("主机名中不允许出现多个连续的点") } })
        .text();
}

QString dotAtStartText()
{
    return Tr(
        { { Tr::German, QStringLiteral("Punkte am Anfang des Hostnamens sind nicht erlaubt") },
            { Tr::English,
                QStringLiteral("Dots at the beginning of the host name are not allowed") },
            { Tr::Spanish,
                QStringLiteral("No se permiten puntos al principio del nombre de host") },
            { Tr::French,
                QStringLiteral("Les points au début du nom d’hôte ne sont pas autorisés") },
            { Tr::Hungarian, QStringLiteral("Pontok nem állhatnak a gazdanév elején") },
            { Tr::Romanian,
                QStringLiteral("Punctele la începutul numelui gazdei nu sunt permise") },
            { Tr::Russian, QStringLiteral("Точки в начале имени хоста не допускаются") },
            { Tr::Turkish, QStringLiteral("Ana bilgisayar adının başında nokta kullanılamaz") },
            { Tr::Ukrainian, QStringLiteral("Крапки на початку імені хоста не дозволені") },
            { Tr::Chinese, QStringLiteral("主机名开头不允许使用点") } })
        .text();
}

QString dotAtEndText()
{
    return Tr(
        { { Tr::German, QStringLiteral("Punkte am Ende des Hostnamens sind nicht erlaubt") },
            { Tr::English, QStringLiteral("Dots at the end of the host name are not allowed") },
            { Tr::Spanish, QStringLiteral("No se permiten puntos al final del nombre de host") },
            { Tr::French,
                QStringLiteral("Les points à la fin du nom d’hôte ne sont pas autorisés") },
            { Tr::Hungarian, QStringLiteral("Pontok nem állhatnak a gazdanév végén") },
            { Tr::Romanian,
                QStringLiteral("Punctele la sfârșitul numelui gazdei nu sunt permise") },
            { Tr::Russian, QStringLiteral("Точки в конце имени хоста не допускаются") },
            { Tr::Turkish, QStringLiteral("Ana bilgisayar adının sonunda nokta kullanılamaz") },
            { Tr::Ukrainian, QStringLiteral("Крапки в кінці імені хоста не дозволені") },
            { Tr::Chinese, QStringLiteral("主机名末尾不允许使用点") } })
        .text();
}

// Compares code units directly instead of using QChar::isLetter(), which is true for non-ASCII
// letters too; validate() has a separate branch for those.
bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

} // namespace

// The bounds apply to the text as typed, before any unit is dropped.
HostNameInputValidator::HostNameInputValidator(QObject* parent)
    : AbstractInputValidator(1, 253, parent)
{ }

InputValidationResult HostNameInputValidator::validate(const QString& text) const
{
    const InputValidationResult lengthResult = AbstractInputValidator::validate(text);
    // A text of the wrong length comes back unchanged, neither lower-cased nor filtered, and its
    // characters are not examined.
    if (!lengthResult.isValid())
        return lengthResult;

    QString output;
    // Filled in the order in which refusals are met, which decides the message shown, as only the
    // first is returned.
    QStringList messages;
    QChar previous;
    bool hasPrevious = false;
    for (const QChar unit : text) {
        // Going by UTF-16 unit means a character outside the Basic Multilingual Plane arrives as
        // two surrogates; neither is a letter or digit, so both are dropped with a message.
        const QChar c = unit.toLower();
        if (isAsciiLetterOrDigit(c)) {
            output.append(c);
        } else if (c.unicode() > 127
            && (c.isLetter() || c.category() == QChar::Number_DecimalDigit)) {
            // Letters such as ü and decimal digits of other scripts are kept; a superscript two,
            // which is no decimal digit, or a separate combining accent falls to the last branch.
            output.append(c);
        } else if (c == QLatin1Char('-') || c == QLatin1Char(':')) {
            // A colon is kept like a dash and adds no message.
            output.append(c);
        } else if (c == QLatin1Char('.')) {
            // Only the first dot of a run is copied: "a...b" gives "a.b" and two messages.
            if (hasPrevious && previous == QLatin1Char('.'))
                messages.append(consecutiveDotsText());
            else
                output.append(c);
        } else {
            messages.append(forbiddenCharacterText());
        }
        // Set for dropped units too, so the third dot of a run still sees a dot before it.
        previous = c;
        hasPrevious = true;
    }
    // Tests the copy, not the typed text, and leaves the dot in it: ".a" is returned as ".a" with
    // this message. A single "." collects both the start and the end message, of which the start
    // one is returned.
    if (output.startsWith(QLatin1Char('.')))
        messages.append(dotAtStartText());
    if (output.endsWith(QLatin1Char('.')))
        messages.append(dotAtEndText());

    // "My Host..lan" gives "myhost.lan" and two messages, one for the space and one for the second
    // dot; the result is invalid and carries the first. Validating the returned copy again
    // succeeds.
    return InputValidationResult(messages.isEmpty(), output,
        messages.isEmpty() ? QString() : messages.first(), defaultColor());
}
