/*
 * Collects exception texts in file-level variables under one mutex, because the static collect()
 * has no instance to write to and the living object reads them from there.
 */
#include "test_support/src/EscapedExceptions.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

namespace test_support {

namespace {

QMutex g_mutex;
bool g_isCollecting = false;
QStringList g_texts;

} // namespace

EscapedExceptions::EscapedExceptions()
{
    const QMutexLocker lock(&g_mutex);
    g_isCollecting = true;
    // Starts empty, and the destructor clears again, so no texts carry over.
    g_texts.clear();
}

EscapedExceptions::~EscapedExceptions()
{
    const QMutexLocker lock(&g_mutex);
    g_isCollecting = false;
    g_texts.clear();
}

QStringList EscapedExceptions::texts() const
{
    const QMutexLocker lock(&g_mutex);
    return g_texts;
}

bool EscapedExceptions::collect(const char* what)
{
    const QMutexLocker lock(&g_mutex);
    if (!g_isCollecting)
        return false;
    g_texts.append(QString::fromUtf8(what));
    return true;
}

} // namespace test_support
