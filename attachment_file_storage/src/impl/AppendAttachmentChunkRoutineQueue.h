#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace attachment_file_storage_impl {

class AppendAttachmentChunkRoutine;

/// Runs one append routine at a time per attachment, in arrival order, and bounds the bytes
/// accepted and not yet written over all attachments. Main thread only.
class AppendAttachmentChunkRoutineQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxSummaryChunkDataSize = 134217728;

    AppendAttachmentChunkRoutineQueue() = default;
    ~AppendAttachmentChunkRoutineQueue() override;

    /// Queues the routine and starts it when it is its attachment's only one. Over the bound,
    /// the routine and every queued one are answered with `UnknownError` and dropped.
    void scheduleExecution(AppendAttachmentChunkRoutine* routine);
    /// Attachment after attachment, each in arrival order.
    QList<AppendAttachmentChunkRoutine*> allRoutines() const;
    /// Destroys every routine without starting the next ones; `answerUnfinished` answers those
    /// that had not answered yet with `UnknownError` first.
    void clear(bool answerUnfinished = false);
    qint64 summaryChunkDataSize() const;
    QString toString() const;

public slots:
    void onIsAboutToBeDestroyed(AppendAttachmentChunkRoutine* routine);

private:
    QHash<qint64, QList<AppendAttachmentChunkRoutine*>> m_hash;
};

} // namespace attachment_file_storage_impl
