/*
 * Checks the text of a port number in two stages: the inherited length check comes first, and text
 * that passes it is filtered unit by unit, converted to a number and compared with the port range.
 * The result carries the kept digits as replacement text even when the input is rejected, together
 * with at most one message in the current display language.
 */
#include "foundation/input_validators/src/PortNumberInputValidator.h"

#include "foundation/internationalization/src/Tr.h"

#include <QStringList>

namespace {

QString notADigitText()
{
    // text() returns a reference that may point into this temporary Tr, so the function returns a
    // QString by value: the copy is made before the temporary dies.
    return Tr({ { Tr::German, QStringLiteral("Verwenden Sie nur Zahlen") },
                  { Tr::English, QStringLiteral("Use numbers only") },
                  { Tr::Spanish, QStringLiteral("Use solo números") },
                  { Tr::French, QStringLiteral("Utilisez uniquement des nombres") },
                  { Tr::Hungarian, QStringLiteral("Csak számokat használjon") },
                  { Tr::Romanian, QStringLiteral("Folosiți doar numere") },
                  { Tr::Russian, QStringLiteral("Используйте только числа") },
                  { Tr::Turkish, QStringLiteral("Yalnızca sayılar kullanın") },
                  { Tr::Ukrainian, QStringLiteral("Використовуйте лише числа") },
                  { Tr::Chinese, QStringLiteral("仅使用数字") } })
        .text();
}

QString outOfRangeText()
{
    return Tr(
        { { Tr::German, QStringLiteral("Die Portnummer muss zwischen 1 und 65535 liegen") },
            { Tr::English, QStringLiteral("The port number must be between 1 and 65535") },
            { Tr::Spanish, QStringLiteral("El número de puerto debe estar entre 1 y 65535") },
            { Tr::French, QStringLiteral("Le numéro de port doit être compris entre 1 et 65535") },
            { Tr::Hungarian, QStringLiteral("A portszámnak 1 és 65535 között kell lennie") },
            { Tr::Romanian, QStringLiteral("Numărul portului trebuie să fie între 1 și 65535") },
            { Tr::Russian, QStringLiteral("Номер порта должен быть от 1 до 65535") },
            { Tr::Turkish, QStringLiteral("Port numarası 1 ile 65535 arasında olmalıdır") },
            { Tr::Ukrainian, QStringLiteral("Номер порту має бути від 1 до 65535") },
            { Tr::Chinese, QStringLiteral("端口号必须在 1 到 65535 之间") } })
        .text();
}

} // namespace

PortNumberInputValidator::PortNumberInputValidator(QObject* parent)
    : AbstractInputValidator(1, 5, parent)
{ }

InputValidationResult PortNumberInputValidator::validate(const QString& text) const
{
    // A length failure is passed on as it is, so "123456" keeps its six digits. Past this point
    // there are at most five units, and even 99999 fits an int.
    const InputValidationResult lengthResult = AbstractInputValidator::validate(text);
    if (!lengthResult.isValid())
        return lengthResult;

    QString digits;
    QStringList messages;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u > 127 && c.category() == QChar::Number_DecimalDigit)) {
            digits.append(c);
        } else {
            // However many units are rejected, one copy of the text stays in the list.
            messages.append(notADigitText());
            messages.removeDuplicates();
        }
    }
    bool ok = false;
    // "00080" converts to 80 and is valid, while the replacement text keeps its zeros. With no
    // digits kept, as for "ab", ok becomes false.
    const int port = digits.toInt(&ok, 10);
    if (!ok || !isValid(port))
        messages.append(outOfRangeText());

    return InputValidationResult(messages.isEmpty(), digits,
        messages.isEmpty() ? QString() : messages.first(), defaultColor());
}

bool PortNumberInputValidator::isValid(int port) { return port >= 1 && port <= 65535; }
