#pragma once

#include "model/sessions_health/src/OrlimoServerHealth.h"

#include <QObject>
#include <QString>

#include <functional>

class CpuUseInfoMonitor;
class DiskUseInfoMonitor;
class Engine;

/// The server health record of the server-health request: uptime, disk, memory and CPU
/// figures, sampled at most once per 1,000 ms. Main thread; the monitors sample in the
/// background and are only read here.
class OrlimoServerHealthProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 SamplingIntervalMillis = 1000;

    OrlimoServerHealthProbe(Engine* engine, const QString& attachmentsDirPath, QObject* parent);
    ~OrlimoServerHealthProbe() override;

    /// The cached record, sampled again when more than 1,000 ms passed since the latest sample.
    OrlimoServerHealth chatServerHealth();
    /// A fresh record, read now.
    OrlimoServerHealth createChatServerHealth() const;

    /// Replaces the clock (UTC milliseconds) that uptime and sampling read; for tests.
    void setClockForTesting(const std::function<qint64()>& clock);

private:
    qint64 now() const;

    std::function<qint64()> m_clock;
    OrlimoServerHealth m_health;
    qint64 m_startUtcMillis;
    qint64 m_lastSamplingUtcMillis = 0;
    CpuUseInfoMonitor* m_cpuUseInfoMonitor;
    DiskUseInfoMonitor* m_databaseDiskUseInfoMonitor;
    DiskUseInfoMonitor* m_attachmentsDiskUseInfoMonitor;
};
