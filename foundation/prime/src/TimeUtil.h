#pragma once

#include <QString>
#include <QtGlobal>

class QDate;
class QDateTime;

/// Conversions and text forms of UTC millisecond times and durations. Everything works in
/// UTC except timestampToDateTime, which reads a local build time. Reentrant.
class TimeUtil
{
public:
    TimeUtil() = delete;

    static QDateTime utcMillisToDateTime(qint64 ms);
    static QDate toDate(qint64 ms);
    static qint64 toUtcMillis(const QDateTime& dateTime);
    /// 00:00:00.000 UTC of the date.
    static qint64 toUtcMillis(const QDate& date);
    /// The UTC date-time written with a framework date-time format; English names.
    static QString formatDateTime(qint64 ms, const QString& format);
    /// Zero digits in front up to `width` (before the minus sign of a negative value).
    static QString toStringWithLeadingZeros(qint64 value, int width);
    /// Replaces d/dd/ddd/dddd, h/hh, m/mm, s/ss and z/zzz wherever they stand in `format`.
    static QString formatDuration(qint64 ms, const QString& format);
    /// "1d:1h:1m:1s:1z" from the largest non-zero part on; "" for 0, "-" for negatives.
    static QString formatUptime(qint64 ms);
    /// Reads a "ddd MMM d HH:mm:ss yyyy" build timestamp in local time; invalid on mismatch.
    static QDateTime timestampToDateTime(const QString& timestamp);
    /// "yyMMddHH" of the timestamp in UTC as a number; 0 when it does not parse.
    static int timestampToBuildNumber(const QString& timestamp);
};
