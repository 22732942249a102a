#include "test_support/src/EscapedExceptions.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <gtest/gtest.h>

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

void EscapedExceptions::onEscaped(const char* what)
{
    {
        const QMutexLocker lock(&g_mutex);
        if (g_isCollecting) {
            g_texts.append(QString::fromUtf8(what));
            return;
        }
    }
    ADD_FAILURE() << "An exception left an event handler: " << what;
}

} // namespace test_support
