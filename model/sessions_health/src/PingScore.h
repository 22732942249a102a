#pragma once

#include <QString>
#include <QtGlobal>

/// Latency and jitter of one session's connection, with the quality score shown to users.
class PingScore
{
public:
    PingScore() = default;
    PingScore(qint16 latencyInMillis, qint16 jitterInMillis);

    qint16 latencyInMillis() const { return m_latencyInMillis; }
    qint16 jitterInMillis() const { return m_jitterInMillis; }

    /// 5 below one step, 4 below two steps and so on down to 1 from four steps on.
    static int calculateScore(int value, int step);
    /// From 1 (worst) to 5 (best).
    int connectionQualityScore() const;

    bool operator==(const PingScore& other) const = default;

    QString toString() const;

private:
    qint16 m_latencyInMillis = 0;
    qint16 m_jitterInMillis = 0;
};
