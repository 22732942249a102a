#pragma once

#include <QString>
#include <QtGlobal>

/// A pair of UTC instants in milliseconds since the epoch, used as the half-open range
/// [from, to). Only the default-made range is null; no order between the bounds is enforced.
class TimeRange
{
public:
    TimeRange() = default;
    TimeRange(qint64 fromUtcInMillis, qint64 toUtcInMillis);

    qint64 fromUtcInMillis() const { return m_fromUtcInMillis; }
    qint64 toUtcInMillis() const { return m_toUtcInMillis; }
    qint64 durationInMillis() const { return m_toUtcInMillis - m_fromUtcInMillis; }
    bool isNull() const { return m_isNull; }

    /// Compares the bounds only, so the null range equals TimeRange(0, 0).
    bool operator==(const TimeRange& other) const;
    bool operator!=(const TimeRange& other) const;

    /// "MMM d, yyyy HH:mm:ss - MMM d, yyyy HH:mm:ss" in UTC.
    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_fromUtcInMillis = 0;
    qint64 m_toUtcInMillis = 0;
};
