#include "engine/src/PasswordWorkPool.h"

#include "engine/src/PasswordHashing.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <algorithm>

PasswordWorkPool::PasswordWorkPool(QObject* parent, int threadCount)
    : QObject(parent)
{
    m_threads.setMaxThreadCount(threadCount > 0 ? threadCount : defaultThreadCount());
    m_threads.setObjectName(QStringLiteral("PasswordWorkPool"));
}

PasswordWorkPool::~PasswordWorkPool()
{
    m_waiting.clear();
    // A running job reports back to this object: it must be done before the object goes.
    m_threads.waitForDone();
}

int PasswordWorkPool::defaultThreadCount() { return std::max(1, QThread::idealThreadCount() / 2); }

void PasswordWorkPool::verify(
    QObject* context, const QString& stored, const QString& sha1Hex, std::function<void(bool)> done)
{
    submit(
        context, [stored, sha1Hex] { return PasswordHashing::matches(stored, sha1Hex); },
        std::move(done));
}

void PasswordWorkPool::stretch(
    QObject* context, const QString& sha1Hex, std::function<void(QString)> done)
{
    submit(
        context, [sha1Hex] { return PasswordHashing::storedForm(sha1Hex); }, std::move(done));
}

QList<QString> PasswordWorkPool::stretchAllAndWait(const QList<QString>& sha1Hexes)
{
    QList<QString> results(sha1Hexes.size());
    // Each job writes its own element only; the list is not touched otherwise until all are done.
    QString* out = results.data();
    QSemaphore finished;
    for (qsizetype i = 0; i < sha1Hexes.size(); ++i) {
        m_threads.start([&sha1Hexes, &finished, out, i] {
            out[i] = PasswordHashing::storedForm(sha1Hexes.at(i));
            finished.release();
        });
    }
    finished.acquire(int(sha1Hexes.size()));
    return results;
}

void PasswordWorkPool::enqueue(QObject* context, Work work)
{
    m_waiting.append(WaitingJob { context, std::move(work) });
    feed();
}

void PasswordWorkPool::feed()
{
    while (m_queuedJobCount < kMaxQueuedJobs && !m_waiting.isEmpty()) {
        WaitingJob job = m_waiting.takeFirst();
        if (!job.context) {
            continue;
        }
        ++m_queuedJobCount;
        m_threads.start([this, job = std::move(job)]() mutable {
            std::function<void()> deliver = job.work();
            QMetaObject::invokeMethod(
                this,
                [this, context = job.context, deliver = std::move(deliver)] {
                    --m_queuedJobCount;
                    if (context) {
                        deliver();
                    }
                    feed();
                },
                Qt::QueuedConnection);
        });
    }
}
