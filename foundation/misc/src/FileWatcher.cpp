/*
 * Finds changes by comparing: the constructor records whether the file exists and when it was
 * modified, and each timeout runs service(), which looks again and signals the difference. The
 * record is updated before the signals are emitted, so a slot that calls service() does not get
 * the same change twice.
 */
#include "foundation/misc/src/FileWatcher.h"

#include "foundation/green_timer/src/GreenTimer.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

constexpr int kDefaultCheckIntervalMs = 1000;

} // namespace

FileWatcher::FileWatcher(const QString& filePathName, QObject* parent)
    : QObject(parent)
    , m_timer(new GreenTimer(this))
    , m_filePathName(filePathName)
{
    // This first look is the baseline: a file that is already there causes no fileCreated().
    const QFileInfo info(m_filePathName);
    m_exists = info.isFile();
    m_lastModifiedMs = m_exists ? info.lastModified().toMSecsSinceEpoch() : -1;
    connect(m_timer, &GreenTimer::timeout, this, &FileWatcher::service);
    m_timer->setInterval(kDefaultCheckIntervalMs);
    m_timer->start();
}

FileWatcher::~FileWatcher() = default;

int FileWatcher::checkIntervalInMillis() const { return int(m_timer->interval()); }

void FileWatcher::setCheckIntervalInMillis(int ms) { m_timer->setInterval(ms); }

bool FileWatcher::isFileExist() const { return QFileInfo(m_filePathName).isFile(); }

void FileWatcher::service()
{
    const QFileInfo info(m_filePathName);
    const bool existsNow = info.isFile();
    if (!m_exists && existsNow) {
        m_exists = true;
        m_lastModifiedMs = info.lastModified().toMSecsSinceEpoch();
        emit fileCreated();
        emit fileEitherCreatedOrDeletedOrTouched();
    } else if (m_exists && !existsNow) {
        m_exists = false;
        m_lastModifiedMs = -1;
        emit fileDeleted();
        emit fileEitherCreatedOrDeletedOrTouched();
    } else if (m_exists && existsNow) {
        const qint64 modifiedMs = info.lastModified().toMSecsSinceEpoch();
        // Any difference counts, also an older time, as when a backup is copied back. A file
        // deleted and created again between two checks shows up here as touched, provided its time
        // differs.
        if (modifiedMs != m_lastModifiedMs) {
            m_lastModifiedMs = modifiedMs;
            emit fileTouched();
            emit fileEitherCreatedOrDeletedOrTouched();
        }
    }
}
