#pragma once

#include "foundation/system_info_kit/src/DiskUseInfo.h"

#include <QObject>

/// The latest disk sample of one path; monitors of one path share one sampling thread, which
/// runs (once a second, at the lowest priority) only while some monitor of the path exists.
class DiskUseInfoMonitor : public QObject
{
    Q_OBJECT

public:
    /// A new monitor owned by the parent. Needs the application object.
    static DiskUseInfoMonitor* createInstance(const QString& path, QObject* parent);

    const QString& path() const { return m_path; }
    /// Null until the first sample arrives, and while nothing exists at the path.
    virtual const DiskUseInfo& info() const = 0;

signals:
    void changed();

protected:
    DiskUseInfoMonitor(const QString& path, QObject* parent);

private:
    QString m_path;
};
