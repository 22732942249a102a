/*
 * Creates a disk monitor and registers it with the worker that samples its path.
 */
#include "foundation/system_info_kit/src/DiskUseInfoMonitor.h"

#include "foundation/system_info_kit/src/impl/DiskUseInfoMonitorImpl.h"
#include "foundation/system_info_kit/src/impl/DiskUseInfoWorker.h"

#include <QDir>

DiskUseInfoMonitor::DiskUseInfoMonitor(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
{ }

DiskUseInfoMonitor* DiskUseInfoMonitor::createInstance(const QString& path, QObject* parent)
{
    // Workers are matched by exact path text, so monitor and worker both get the converted form.
    const QString nativePath = QDir::toNativeSeparators(path);
    auto* monitor = new system_info_kit_impl::DiskUseInfoMonitorImpl(nativePath, parent);
    system_info_kit_impl::DiskUseInfoWorker::getOrCreateInstance(nativePath)->addMonitor(monitor);
    return monitor;
}
