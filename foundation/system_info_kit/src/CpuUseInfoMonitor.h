#pragma once

#include "foundation/system_info_kit/src/CpuUseInfo.h"

#include <QObject>

/// The latest CPU sample of the process's one CPU sampling thread, which runs (once a second,
/// at the lowest priority) only while some monitor exists.
class CpuUseInfoMonitor : public QObject
{
    Q_OBJECT

public:
    /// A new monitor owned by the parent; it gets samples on the thread that made it.
    static CpuUseInfoMonitor* createInstance(QObject* parent);

    /// Null until the first sample arrives.
    virtual const CpuUseInfo& info() const = 0;

signals:
    /// After every sample, changed or not.
    void changed();

protected:
    explicit CpuUseInfoMonitor(QObject* parent);
};
