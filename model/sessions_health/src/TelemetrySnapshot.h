#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// One sample of live telemetry, as carried by the telemetry snapshot event.
class TelemetrySnapshot
{
public:
    TelemetrySnapshot() = default;
    /// For producers of telemetry.
    explicit TelemetrySnapshot(qint32 tcpConnectionCount);

    qint32 tcpConnectionCount() const { return m_tcpConnectionCount; }

    QByteArray toByteArray() const;
    /// Unreadable bytes log critically and give a count of 0.
    static TelemetrySnapshot fromByteArray(const QByteArray& bytes);

    QString toString() const;

private:
    qint32 m_tcpConnectionCount = 0;
};
