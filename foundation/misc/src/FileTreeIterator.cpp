/*
 * Walks the trees lazily with a stack of listings. next() takes the first entry of the top listing
 * and, for a directory, pushes its listing before returning it, so that the contents follow.
 * Used-up listings are popped, and the walk is over when the stack is empty.
 */
#include "foundation/misc/src/FileTreeIterator.h"

#include <QDir>

FileTreeIterator::FileTreeIterator(const QStringList& roots)
    : m_roots(roots)
{
    seekToBegin();
}

FileTreeIterator::FileTreeIterator(const QString& root)
    : FileTreeIterator(QStringList { root })
{ }

void FileTreeIterator::seekToBegin()
{
    m_pending.clear();
    m_enteredDirectories.clear();
    QList<QFileInfo> roots;
    for (const QString& root : m_roots)
        roots.append(QFileInfo(root));
    m_pending.append(roots);
}

QFileInfo FileTreeIterator::next()
{
    while (!m_pending.isEmpty()) {
        QList<QFileInfo>& level = m_pending.last();
        if (level.isEmpty()) {
            m_pending.removeLast();
            continue;
        }
        // Copied out before anything is pushed: the append below may move the lists, and `level`
        // would then dangle.
        const QFileInfo entry = level.takeFirst();
        // Passes over a root that does not exist and a link whose target is missing.
        if (!entry.exists())
            continue;
        if (entry.isDir()) {
            const QString canonical = entry.canonicalFilePath();
            const bool alreadyEntered = m_enteredDirectories.contains(canonical);
            // Only a link can lead back into a directory already walked.
            if (!alreadyEntered || !entry.isSymLink()) {
                m_enteredDirectories.insert(canonical);
                m_pending.append(QDir(entry.absoluteFilePath())
                                     .entryInfoList(QDir::Dirs | QDir::Files | QDir::Drives
                                             | QDir::NoDotAndDotDot,
                                         QDir::Unsorted));
            }
        }
        return entry;
    }
    return QFileInfo();
}
