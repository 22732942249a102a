#include "test_support/src/LogCapture.h"

// A standard mutex under marked locks: the contended path of QMutex (a futex inside Qt) is
// invisible to ThreadSanitizer and makes captures from several threads look racy.
#include "foundation/prime/src/ThreadSanitizer.h"

#include <mutex>

namespace test_support {

namespace {
std::mutex g_captureMutex;
LogCapture* g_currentCapture = nullptr;
} // namespace

LogCapture::LogCapture()
{
    const ThreadSanitizer::LockGuard locker(g_captureMutex);
    m_previousCapture = g_currentCapture;
    g_currentCapture = this;
    m_previousHandler = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    const ThreadSanitizer::LockGuard locker(g_captureMutex);
    g_currentCapture = m_previousCapture;
    qInstallMessageHandler(m_previousHandler);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const ThreadSanitizer::LockGuard locker(g_captureMutex);
    if (!g_currentCapture)
        return;
    g_currentCapture->m_entries.append(
        { type, QString::fromUtf8(context.category), QString::fromUtf8(context.function), text });
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    const ThreadSanitizer::LockGuard locker(g_captureMutex);
    // A copy of its own, not a share of the list: the capturing thread's next append would
    // otherwise free or move the entries the caller still reads, with nothing ordering the
    // two but a relaxed look at the share count.
    return QList<Entry>(m_entries.cbegin(), m_entries.cend());
}

QStringList LogCapture::texts() const
{
    QStringList result;
    // A const copy: iterating the temporary itself would detach it outside the lock.
    const QList<Entry> all = entries();
    for (const Entry& entry : all)
        result.append(entry.text);
    return result;
}

QStringList LogCapture::texts(QtMsgType type) const
{
    QStringList result;
    // A const copy: iterating the temporary itself would detach it outside the lock.
    const QList<Entry> all = entries();
    for (const Entry& entry : all) {
        if (entry.type == type)
            result.append(entry.text);
    }
    return result;
}

int LogCapture::count(QtMsgType type, const QString& fragment) const
{
    int result = 0;
    // A const copy: iterating the temporary itself would detach it outside the lock.
    const QList<Entry> all = entries();
    for (const Entry& entry : all) {
        if (entry.type == type && entry.text.contains(fragment))
            ++result;
    }
    return result;
}

bool LogCapture::contains(const QString& fragment) const
{
    // A const copy: iterating the temporary itself would detach it outside the lock.
    const QList<Entry> all = entries();
    for (const Entry& entry : all) {
        if (entry.text.contains(fragment))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    const ThreadSanitizer::LockGuard locker(g_captureMutex);
    m_entries.clear();
}

} // namespace test_support
