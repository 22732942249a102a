/*
 * Runs the chunk routines of each attachment one after another, in order of arrival, while
 * different attachments proceed independently. The hash keeps one list per attachment, and a
 * routine stays at its head from its start until its destruction, which triggers the next one.
 * When the unwritten bytes of all lists exceed the limit, the new chunk and everything queued are
 * answered with an error and dropped.
 */
#include "attachment_file_storage/src/impl/AppendAttachmentChunkRoutineQueue.h"

#include "attachment_file_storage/src/impl/AppendAttachmentChunkRoutine.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>
#include <QStringList>

namespace attachment_file_storage_impl {

AppendAttachmentChunkRoutineQueue::~AppendAttachmentChunkRoutineQueue() { clear(); }

void AppendAttachmentChunkRoutineQueue::scheduleExecution(AppendAttachmentChunkRoutine* routine)
{
    // The new chunk is not counted yet, so the total can pass the limit by one chunk before a
    // later call is refused.
    if (summaryChunkDataSize() > kMaxSummaryChunkDataSize) {
        qCritical() << "Max summaryChunkDataSize exceeded;" << toString();
        // Every dropped chunk is answered, so that no client waits for an answer forever.
        routine->finalize(AppendAttachmentChunkError::UnknownError);
        clear(true);
        return;
    }
    connect(routine, &AppendAttachmentChunkRoutine::isAboutToBeDestroyed, this,
        &AppendAttachmentChunkRoutineQueue::onIsAboutToBeDestroyed);
    QList<AppendAttachmentChunkRoutine*>& routines = m_hash[routine->attachmentId()];
    routines.append(routine);
    // A longer list already has a routine at its head, perhaps finished but not yet destroyed; its
    // destruction starts the next.
    if (routines.size() == 1)
        routine->startAndDeleteLater();
}

void AppendAttachmentChunkRoutineQueue::onIsAboutToBeDestroyed(
    AppendAttachmentChunkRoutine* routine)
{
    const auto it = m_hash.find(routine->attachmentId());
    if (it == m_hash.end())
        return;
    it->removeAll(routine);
    // Empty lists are not kept, so a new chunk for this attachment gets a fresh list and starts at
    // once.
    if (it->isEmpty()) {
        m_hash.erase(it);
        return;
    }
    it->first()->startAndDeleteLater();
}

QList<AppendAttachmentChunkRoutine*> AppendAttachmentChunkRoutineQueue::allRoutines() const
{
    QList<AppendAttachmentChunkRoutine*> all;
    for (const QList<AppendAttachmentChunkRoutine*>& routines : m_hash)
        all.append(routines);
    return all;
}

void AppendAttachmentChunkRoutineQueue::clear(bool answerUnfinished)
{
    // Copied out and the hash emptied first, so a receiver of the answers below that schedules a
    // chunk does not touch the list being walked.
    const QList<AppendAttachmentChunkRoutine*> routines = allRoutines();
    m_hash.clear();
    for (AppendAttachmentChunkRoutine* routine : routines) {
        // Cut first: a destroyed routine must not start the next one, which is dropped too.
        disconnect(routine, nullptr, this, nullptr);
        // A finalized routine can still be listed while its deletion is pending; it must not
        // answer twice.
        if (answerUnfinished && !routine->isFinalized())
            routine->finalize(AppendAttachmentChunkError::UnknownError);
        // Qt discards a pending `deleteLater` together with the object, so deleting here is not
        // repeated.
        delete routine;
    }
}

qint64 AppendAttachmentChunkRoutineQueue::summaryChunkDataSize() const
{
    // Counts only what is still unwritten: 600 bytes left of a started chunk plus a waiting one of
    // 1000 give 1600.
    qint64 size = 0;
    for (const QList<AppendAttachmentChunkRoutine*>& routines : m_hash) {
        for (const AppendAttachmentChunkRoutine* routine : routines)
            size += routine->chunkDataSize();
    }
    return size;
}

QString AppendAttachmentChunkRoutineQueue::toString() const
{
    // Each entry is attachment id and number of routines, so `7:2` means two chunks queued for
    // attachment 7.
    QStringList entries;
    for (auto it = m_hash.cbegin(); it != m_hash.cend(); ++it)
        entries.append(QString::number(it.key()) + QLatin1Char(':') + QString::number(it->size()));
    ToStringHelper helper(QStringLiteral("AppendAttachmentChunkRoutineQueue"), QString());
    helper.append(QStringLiteral("m_hash"),
        QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}'));
    helper.append(QStringLiteral("summaryChunkDataSize()"), summaryChunkDataSize());
    return helper.toString();
}

} // namespace attachment_file_storage_impl
