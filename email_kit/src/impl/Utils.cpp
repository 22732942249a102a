/*
 * Builds header and body text for mail from Qt strings, times and bytes; the string and byte
 * variants share one implementation each.
 */
#include "email_kit/src/impl/Utils.h"

#include <QLocale>

namespace email_kit_impl {

QString Utils::toBase64EscapedString(const QString& text)
{
    return QString::fromLatin1(toBase64EscapedText(text));
}

QByteArray Utils::toBase64EscapedText(const QString& text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QString Utils::toMailDateFormatString(const QDateTime& time)
{
    // The C locale keeps day and month names English on every system.
    QString result = QLocale::c().toString(time, QStringLiteral("ddd, d MMM yyyy hh:mm:ss"));
    const int offset = time.offsetFromUtc();
    // The sign is written separately, so the digits come from the absolute value: -12600 seconds
    // gives 3 hours and 30 minutes, hence "-0330".
    const int absolute = offset < 0 ? -offset : offset;
    result += QLatin1Char(' ');
    result += offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    result += QStringLiteral("%1%2")
                  .arg((absolute / 3600) % 24, 2, 10, QLatin1Char('0'))
                  .arg((absolute / 60) % 60, 2, 10, QLatin1Char('0'));
    return result;
}

QByteArray Utils::toMailDateFormat(const QDateTime& time)
{
    return toMailDateFormatString(time).toUtf8();
}

QByteArray Utils::toWrappedBase64(const QByteArray& bytes)
{
    constexpr qsizetype lineLength = 76;
    const QByteArray encoded = bytes.toBase64();
    QByteArray result;
    result.reserve(encoded.size() + (encoded.size() / lineLength + 1) * 2);
    // 60 bytes encode to 80 characters, giving lines of 76 and 4. Empty input gives no line.
    for (qsizetype i = 0; i < encoded.size(); i += lineLength) {
        result += encoded.mid(i, lineLength);
        result += "\r\n";
    }
    return result;
}

} // namespace email_kit_impl
