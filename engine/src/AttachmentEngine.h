#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

class Attachment;
class AttachmentSet;
class AttachmentState;
class EntityIdRange;
class EntityIdToLastModifiedMap;
class EntityPageList;
class EntityPage;
template <typename T> class FlatSet;

/// The attachments of text messages.
/// Main thread only; a failed check logs one critical line and changes nothing.
class AttachmentEngine : public QObject
{
public:
    explicit AttachmentEngine(QObject* parent);

    /// The new attachment, or the null attachment when a check failed.
    virtual Attachment createAttachment(
        qint64 textMessageId, const QString& fileName, qint64 fileSize)
        = 0;
    virtual void createAttachment(const Attachment& attachment, bool isNewlyCreated) = 0;
    virtual void updateAttachment(const Attachment& attachment) = 0;
    virtual void updateAttachmentState(qint64 attachmentId, const AttachmentState& attachmentState)
        = 0;
    virtual void createOrUpdateAttachments(const AttachmentSet& attachments) = 0;
    virtual void deleteAttachmentByAttachmentId(qint64 attachmentId) = 0;
    virtual void deleteAttachmentsByRoomIdAndAttachmentIdRange(
        qint64 roomId, const EntityIdRange& attachmentIdRange)
        = 0;
    virtual void moveAttachmentToAnotherTextMessage(qint64 attachmentId, qint64 textMessageId) = 0;
    virtual Attachment findAttachmentByAttachmentId(qint64 attachmentId) const = 0;
    virtual AttachmentSet attachmentsByTextMessageId(qint64 textMessageId) const = 0;
    virtual AttachmentSet attachmentsByAttachmentIds(
        const FlatSet<qint64>& attachmentIds) const = 0;
    virtual QList<EntityPage> paginateAttachmentsByRoomId(qint64 roomId, int pageSize) const = 0;
    virtual QByteArray attachmentsSummaryChecksum(qint64 roomId, int pageSize) const = 0;
    /// The summary checksums of the rooms, given to `ready` on the main thread as they are when
    /// it is called, unless `context` is gone by then; the storage may take later turns of the
    /// event loop to compute what it does not know, in bounded steps, and calls `failed`
    /// instead when a read of a later turn raised (one before it returns raises).
    virtual void attachmentsSummaryChecksums(const QList<qint64>& roomIds, int pageSize,
        QObject* context, std::function<void(const QHash<qint64, QByteArray>&)> ready,
        std::function<void()> failed) const = 0;
    /// paginateAttachmentsByRoomId() and the entry count, given to `ready` like the summary
    /// checksums: the storage may take later turns of the event loop.
    virtual void attachmentPages(qint64 roomId, int pageSize, QObject* context,
        std::function<void(const EntityPageList& pages, qint64 entityCount)> ready,
        std::function<void()> failed) const = 0;
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) const = 0;
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& attachmentIdRange) const = 0;
    /// The lowest `limit` entries of the range; what it costs follows them, not the range.
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& attachmentIdRange, qint64 limit) const = 0;
    /// attachmentIdToLastModifiedMapFirst(), given to `ready` like the page lists: the storage
    /// may read it in bounded steps over later turns of the event loop.
    virtual void attachmentIdToLastModifiedMapInSteps(qint64 roomId,
        const EntityIdRange& attachmentIdRange, qint64 limit, QObject* context,
        std::function<void(EntityIdToLastModifiedMap map)> ready,
        std::function<void()> failed) const = 0;
    virtual qint64 attachmentCount() const = 0;
};
