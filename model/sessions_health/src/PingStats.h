#pragma once

#include "model/sessions_health/src/PingScore.h"

#include <QList>
#include <QString>
#include <QtGlobal>

/// The recent round-trip times of one user session, oldest first, in a window of 64.
class PingStats
{
public:
    PingStats() = default;
    /// Takes the list as it is, without trimming it to the window.
    explicit PingStats(const QList<qint16>& roundTripTimesInMillis);

    QList<qint16> roundTripTimesInMillis() const { return m_roundTripTimesInMillis; }

    /// Appends the time and drops the oldest ones beyond the window.
    void appendRoundTripTimeInMillis(qint16 roundTripTimeInMillis);
    void clear();
    /// The last n times, oldest first; none for n of 0 or less.
    QList<qint16> tail(qint64 n) const;

    qint16 latencyInMillis() const;
    qint16 jitterInMillis() const;
    PingScore pingScore() const;

    QString toString() const;

private:
    QList<qint16> m_roundTripTimesInMillis;
};
