#include "test_support/src/LogCapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace test_support {

namespace {
QMutex g_captureMutex;
LogCapture* g_currentCapture = nullptr;
} // namespace

LogCapture::LogCapture()
{
    QMutexLocker locker(&g_captureMutex);
    m_previousCapture = g_currentCapture;
    g_currentCapture = this;
    m_previousHandler = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    QMutexLocker locker(&g_captureMutex);
    g_currentCapture = m_previousCapture;
    qInstallMessageHandler(m_previousHandler);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QMutexLocker locker(&g_captureMutex);
    if (!g_currentCapture)
        return;
    g_currentCapture->m_entries.append({ type, QString::fromUtf8(context.category),
                                         QString::fromUtf8(context.function), text });
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    QMutexLocker locker(&g_captureMutex);
    return m_entries;
}

QStringList LogCapture::texts() const
{
    QStringList result;
    for (const Entry& entry : entries())
        result.append(entry.text);
    return result;
}

QStringList LogCapture::texts(QtMsgType type) const
{
    QStringList result;
    for (const Entry& entry : entries()) {
        if (entry.type == type)
            result.append(entry.text);
    }
    return result;
}

int LogCapture::count(QtMsgType type, const QString& fragment) const
{
    int result = 0;
    for (const Entry& entry : entries()) {
        if (entry.type == type && entry.text.contains(fragment))
            ++result;
    }
    return result;
}

bool LogCapture::contains(const QString& fragment) const
{
    for (const Entry& entry : entries()) {
        if (entry.text.contains(fragment))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    QMutexLocker locker(&g_captureMutex);
    m_entries.clear();
}

} // namespace test_support
