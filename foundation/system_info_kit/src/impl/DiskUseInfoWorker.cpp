/*
 * Samples the disk use of one path on its own thread. Summing a directory means visiting the files
 * below it, so sampleAndEmit does that only when the pause after the last walk is over, and in
 * between sends fresh volume figures with the old sum. Workers are found again among the
 * application object's children, and one left without monitors schedules its own deletion.
 */
#include "foundation/system_info_kit/src/impl/DiskUseInfoWorker.h"

#include "foundation/system_info_kit/src/impl/DiskUseInfoMonitorImpl.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

namespace system_info_kit_impl {

namespace {
const QString WorkerObjectName = QStringLiteral("DiskUseInfoWorker");
}

DiskUseInfoWorker::DiskUseInfoWorker(const QString& path)
    : SamplingThread(QCoreApplication::instance())
    , m_path(path)
{
    // The lookup in getOrCreateInstance compares this name as well as the path.
    setObjectName(WorkerObjectName);
}

DiskUseInfoWorker* DiskUseInfoWorker::getOrCreateInstance(const QString& path)
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        for (QObject* child : app->children()) {
            auto* worker = qobject_cast<DiskUseInfoWorker*>(child);
            if (worker && worker->objectName() == WorkerObjectName && worker->m_path == path)
                return worker;
        }
    }
    return new DiskUseInfoWorker(path);
}

void DiskUseInfoWorker::addMonitor(DiskUseInfoMonitorImpl* monitor)
{
    qRegisterMetaType<DiskUseInfo>("DiskUseInfo");
    connect(
        this, &DiskUseInfoWorker::diskUseInfoChanged, monitor, &DiskUseInfoMonitorImpl::setInfo);
    watchMonitor(monitor);
}

QMetaMethod DiskUseInfoWorker::sampleSignal() const
{
    return QMetaMethod::fromSignal(&DiskUseInfoWorker::diskUseInfoChanged);
}

// The deletion is left to the event loop, so the object is not destroyed inside its own call.
void DiskUseInfoWorker::onStoppedForLackOfMonitors() { deleteLater(); }

qint64 DiskUseInfoWorker::pauseAfterWalkMs(qint64 walkMs)
{
    // A walk of 200 ms gives a pause of 20 s; one of 10 s would give 1000 s and is cut to 900 s.
    return qBound(qint64(0), walkMs * kWalkPauseFactor, kMaxWalkPauseMs);
}

void DiskUseInfoWorker::sampleAndEmit()
{
    // A sum of -1 means there is nothing to reuse; testing it first also keeps a timer that was
    // not started from being read.
    if (m_lastWalkSum >= 0 && m_sinceLastWalk.elapsed() < m_walkPauseMs) {
        const QFileInfo fileInfo(m_path);
        // If the directory has gone or become a file, the old sum no longer applies and a full
        // fetch follows.
        if (fileInfo.isDir()) {
            const QStorageInfo storage(fileInfo.dir());
            const DiskUseInfo info(
                m_path, storage.bytesTotal(), storage.bytesFree(), m_lastWalkSum);
            emitSample([this, &info] { emit diskUseInfoChanged(info); });
            return;
        }
    }
    QElapsedTimer walk;
    walk.start();
    const DiskUseInfo info = fetch();
    // Cleared first, so a file, a missing path or an interrupted walk leaves no sum behind for
    // later samples.
    m_lastWalkSum = -1;
    if (!info.isNull() && QFileInfo(m_path).isDir()) {
        m_lastWalkSum = info.pathSpaceUseInBytes();
        m_walkPauseMs = pauseAfterWalkMs(walk.elapsed());
        // The pause counts from the end of the walk, not from its start.
        m_sinceLastWalk.start();
    }
    // A walk cut short by a stop request is no sample at all.
    if (isInterruptionRequested())
        return;
    emitSample([this, &info] { emit diskUseInfoChanged(info); });
}

DiskUseInfo DiskUseInfoWorker::fetch() const
{
    const QFileInfo fileInfo(m_path);
    const QStorageInfo storage(fileInfo.dir());
    const qint64 total = storage.bytesTotal();
    const qint64 free = storage.bytesFree();
    // A single file needs no walk: its own size is the space used.
    if (fileInfo.isFile())
        return DiskUseInfo(m_path, total, free, fileInfo.size());
    if (!fileInfo.isDir())
        return DiskUseInfo();
    qint64 sum = 0;
    // Symbolic links are neither counted nor followed, so a link back to a parent cannot cause an
    // endless walk.
    QDirIterator it(m_path, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The stop request concerns this worker's own thread, so a call to fetch from another
        // thread ignores it. Checking before each file keeps a stop from waiting for a long walk.
        if (QThread::currentThread() == this && isInterruptionRequested())
            return DiskUseInfo();
        it.next();
        sum += it.fileInfo().size();
    }
    return DiskUseInfo(m_path, total, free, sum);
}

} // namespace system_info_kit_impl
