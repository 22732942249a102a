#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

/// The time of a meeting: its start and its length. Stored and transmitted as 16 raw bytes.
class DateTimeDuration
{
public:
    DateTimeDuration() = default;
    DateTimeDuration(qint64 dateTimeUtcMillis, qint64 durationMillis);

    bool isNull() const { return m_isNull; }
    qint64 dateTimeUtcMillis() const { return m_dateTimeUtcMillis; }
    qint64 durationMillis() const { return m_durationMillis; }

    /// The start in the local time zone.
    QDateTime dateTime() const;
    /// The length as a time of day; invalid for a length outside one day (0 to 86,399,999 ms).
    QTime duration() const;

    /// The start and the length, each as 8 bytes little-endian; empty for the null value.
    QByteArray toByteArray() const;
    /// Empty bytes give the null value; any length other than 0 or 16 logs critically and
    /// gives the null value.
    static DateTimeDuration fromByteArray(const QByteArray& serializedForm);

    bool operator==(const DateTimeDuration& other) const = default;

    QString toFormattedString() const;
    QString toDebugString() const;

private:
    bool m_isNull = true;
    qint64 m_dateTimeUtcMillis = 0;
    qint64 m_durationMillis = 0;
};
