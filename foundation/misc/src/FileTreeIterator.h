#pragma once

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

/// Depth-first pre-order walk over the files and directories under one or more roots: a
/// directory comes before its contents, in directory listing order. Symbolic links to
/// directories are followed, but a directory already walked is not entered again, so link
/// loops end. Used by one thread.
class FileTreeIterator
{
public:
    explicit FileTreeIterator(const QStringList& roots);
    explicit FileTreeIterator(const QString& root);

    void seekToBegin();
    /// The next entry; an empty QFileInfo (empty file name) when the walk is over.
    QFileInfo next();

private:
    QStringList m_roots;
    QList<QList<QFileInfo>> m_pending;
    QSet<QString> m_enteredDirectories;
};
