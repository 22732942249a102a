/*
 * Converts between epoch milliseconds, Qt dates and readable texts, with UTC as the reference
 * zone. Date formatting passes through utcMillisToDateTime(), while the two duration formatters
 * split a count into days down to milliseconds: formatDuration() fills a caller's pattern with
 * signed parts, and formatUptime() builds its own text from the magnitude. Build timestamps take a
 * separate path, being parsed as local time and moved to UTC for the build number.
 */
#include "foundation/prime/src/TimeUtil.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

namespace {

constexpr quint64 kMillisPerDay = 86400000;
constexpr quint64 kMillisPerHour = 3600000;
constexpr quint64 kMillisPerMinute = 60000;
constexpr quint64 kMillisPerSecond = 1000;

struct DurationParts
{
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 millis = 0;
};

// C++ division truncates toward zero, which is how the parts of a negative duration come out.
DurationParts signedParts(qint64 ms)
{
    DurationParts parts;
    // The constants are unsigned, so without the qint64 casts a negative ms would become a huge
    // unsigned value before the division. For -90061001 each of the five parts comes out as -1.
    parts.days = ms / qint64(kMillisPerDay);
    const qint64 rest1 = ms - parts.days * qint64(kMillisPerDay);
    parts.hours = rest1 / qint64(kMillisPerHour);
    const qint64 rest2 = rest1 - parts.hours * qint64(kMillisPerHour);
    parts.minutes = rest2 / qint64(kMillisPerMinute);
    const qint64 rest3 = rest2 - parts.minutes * qint64(kMillisPerMinute);
    parts.seconds = rest3 / qint64(kMillisPerSecond);
    parts.millis = rest3 - parts.seconds * qint64(kMillisPerSecond);
    return parts;
}

void replaceIfPresent(QString* text, const QString& placeholder, const QString& replacement)
{
    if (text->contains(placeholder))
        text->replace(placeholder, replacement);
}

} // namespace

QDateTime TimeUtil::utcMillisToDateTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

QDate TimeUtil::toDate(qint64 ms) { return utcMillisToDateTime(ms).date(); }

qint64 TimeUtil::toUtcMillis(const QDateTime& dateTime) { return dateTime.toMSecsSinceEpoch(); }

qint64 TimeUtil::toUtcMillis(const QDate& date)
{
    // The day starts at midnight UTC, so toDate() turns the result back into the same date.
    return QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

QString TimeUtil::formatDateTime(qint64 ms, const QString& format)
{
    // The C locale keeps day and month names English whatever the process locale is.
    return QLocale::c().toString(utcMillisToDateTime(ms), format);
}

QString TimeUtil::toStringWithLeadingZeros(qint64 value, int width)
{
    QString text = QString::number(value);
    // Padding only lengthens: 7 at width 3 gives "007", while 1234 stays whole.
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char('0')));
    return text;
}

QString TimeUtil::formatDuration(qint64 ms, const QString& format)
{
    const DurationParts parts = signedParts(ms);
    QString text = format;
    // Longer placeholders go first, because replacing "d" before "dd" would write an unpadded day
    // count twice. Inserted digits hold no placeholder letter, so later steps leave them alone,
    // but a literal d, h, m, s or z in the format is replaced as well. 3661000 with "hh:mm:ss"
    // gives "01:01:01".
    replaceIfPresent(&text, QStringLiteral("dddd"), toStringWithLeadingZeros(parts.days, 4));
    replaceIfPresent(&text, QStringLiteral("ddd"), toStringWithLeadingZeros(parts.days, 3));
    replaceIfPresent(&text, QStringLiteral("dd"), toStringWithLeadingZeros(parts.days, 2));
    replaceIfPresent(&text, QStringLiteral("d"), QString::number(parts.days));
    replaceIfPresent(&text, QStringLiteral("hh"), toStringWithLeadingZeros(parts.hours, 2));
    replaceIfPresent(&text, QStringLiteral("h"), QString::number(parts.hours));
    replaceIfPresent(&text, QStringLiteral("mm"), toStringWithLeadingZeros(parts.minutes, 2));
    replaceIfPresent(&text, QStringLiteral("m"), QString::number(parts.minutes));
    replaceIfPresent(&text, QStringLiteral("ss"), toStringWithLeadingZeros(parts.seconds, 2));
    replaceIfPresent(&text, QStringLiteral("s"), QString::number(parts.seconds));
    replaceIfPresent(&text, QStringLiteral("zzz"), toStringWithLeadingZeros(parts.millis, 3));
    replaceIfPresent(&text, QStringLiteral("z"), QString::number(parts.millis));
    return text;
}

QString TimeUtil::formatUptime(qint64 ms)
{
    // Unsigned magnitude so that the most negative value has one too.
    const quint64 magnitude = ms < 0 ? quint64(0) - quint64(ms) : quint64(ms);
    const quint64 days = magnitude / kMillisPerDay;
    const quint64 rest1 = magnitude - days * kMillisPerDay;
    const quint64 hours = rest1 / kMillisPerHour;
    const quint64 rest2 = rest1 - hours * kMillisPerHour;
    const quint64 minutes = rest2 / kMillisPerMinute;
    const quint64 rest3 = rest2 - minutes * kMillisPerMinute;
    const quint64 seconds = rest3 / kMillisPerSecond;
    const quint64 millis = rest3 - seconds * kMillisPerSecond;

    QString text;
    if (magnitude >= kMillisPerDay)
        text += QString::number(days) + QStringLiteral("d:");
    // Once a larger unit is written, the smaller ones follow even when zero: 3600000 gives
    // "1h:0m:0s:0z", while 1500 gives "1s:500z". For 0 the text stays empty.
    if (rest1 >= kMillisPerHour || !text.isEmpty())
        text += QString::number(hours) + QStringLiteral("h:");
    if (rest2 >= kMillisPerMinute || !text.isEmpty())
        text += QString::number(minutes) + QStringLiteral("m:");
    if (rest3 >= kMillisPerSecond || !text.isEmpty())
        text += QString::number(seconds) + QStringLiteral("s:");
    if (millis != 0 || !text.isEmpty())
        text += QString::number(millis) + QStringLiteral("z");
    if (ms < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QDateTime TimeUtil::timestampToDateTime(const QString& timestamp)
{
    // A one-digit day may be padded with a second blank, as in "Jan  2"; collapsing runs of blanks
    // lets it match the single-blank format.
    const QString normalized
        = timestamp.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toDateTime(normalized, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
}

int TimeUtil::timestampToBuildNumber(const QString& timestamp)
{
    const QDateTime dateTime = timestampToDateTime(timestamp);
    // Builds within one UTC hour share a number: hour 03 on day 02 of month 01 in year 24 gives
    // 24010203. A timestamp that cannot be parsed gives 0.
    return QLocale::c().toString(dateTime.toUTC(), QStringLiteral("yyMMddHH")).toInt();
}
