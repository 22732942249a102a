/*
 * Builds, compares and prints pairs of UTC bounds, leaving the date formatting to TimeUtil.
 */
#include "foundation/prime/src/TimeRange.h"

#include "foundation/prime/src/TimeUtil.h"

namespace {

const QString kLogFormat = QStringLiteral("MMM d, yyyy HH:mm:ss");

} // namespace

// The null flag is cleared even for bounds 0 and 0, so such a range is not null yet equals the
// default-made one.
TimeRange::TimeRange(qint64 fromUtcInMillis, qint64 toUtcInMillis)
    : m_isNull(false)
    , m_fromUtcInMillis(fromUtcInMillis)
    , m_toUtcInMillis(toUtcInMillis)
{ }

bool TimeRange::operator==(const TimeRange& other) const
{
    return m_fromUtcInMillis == other.m_fromUtcInMillis && m_toUtcInMillis == other.m_toUtcInMillis;
}

bool TimeRange::operator!=(const TimeRange& other) const { return !(*this == other); }

QString TimeRange::toString() const
{
    return TimeUtil::formatDateTime(m_fromUtcInMillis, kLogFormat) + QStringLiteral(" - ")
        + TimeUtil::formatDateTime(m_toUtcInMillis, kLogFormat);
}
