#pragma once

#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>

class Attachment;
class QObject;
class AttachmentSet;
class EntityIdRange;
class EntityIdToLastModifiedMap;
class EntityPageList;

/// The ATTACHMENT table: one row per file attached to a text message; the file's bytes live on
/// disk. Besides plain reads and writes it serves the page-wise synchronisation of a room's
/// attachments. Main thread only; database failures raise DataLayerException.
class AttachmentDao
{
public:
    virtual ~AttachmentDao() { }

    virtual qint64 nextAttachmentId() = 0;
    /// A plain insert: an id that is already stored raises.
    virtual void insertAttachment(const Attachment& attachment) = 0;
    /// Rewrites every field but the id; an id that is not stored changes nothing.
    virtual void updateAttachment(const Attachment& attachment) = 0;
    virtual void deleteAttachmentByAttachmentId(qint64 attachmentId) = 0;
    virtual void deleteAttachmentsByRoomId(qint64 roomId) = 0;
    /// The null attachment when the id is not stored.
    virtual Attachment findAttachmentByAttachmentId(qint64 attachmentId) = 0;
    virtual AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) = 0;
    /// The stored attachments among the ids; ids without a row are skipped.
    virtual AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64>& attachmentIds)
        = 0;
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) = 0;
    /// The room's attachments whose ids lie within the range, both bounds included.
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& range)
        = 0;
    /// The attachments of every message the user wrote, in any room.
    virtual FlatSet<qint64> attachmentIdsByUserId(qint64 userId) = 0;
    virtual void deleteAttachmentsByTextMessageId(qint64 textMessageId) = 0;
    virtual void deleteAttachmentsByUserId(qint64 userId) = 0;
    /// The raw 20-byte SHA-1 over the digests of the room's pages of `pageSize` attachments
    /// (one per page when below 1); a room without attachments gives the SHA-1 of nothing.
    virtual QByteArray attachmentSummaryChecksum(qint64 roomId, int pageSize) = 0;
    /// Calls `ready` with the rooms' summary checksums as they are when it is called, on the main
    /// thread, unless `context` is gone by then. The default computes them at once, before it
    /// returns, and raises as a read does; a cache may compute them over later turns of the
    /// event loop, and calls `failed` instead of `ready` when a read of a later turn raised.
    virtual void attachmentSummaryChecksums(const QList<qint64>& roomIds, int pageSize,
        QObject* context, std::function<void(const QHash<qint64, QByteArray>&)> ready,
        std::function<void()> failed);
    /// The room's attachment pages and their entry count, as textMessagePages() gives a room's
    /// message pages.
    virtual void attachmentPages(qint64 roomId, int pageSize, QObject* context,
        std::function<void(const EntityPageList& pages, qint64 entityCount)> ready,
        std::function<void()> failed);
    /// Up to `limit` entries of the room with ids above `afterId`, the lowest of them: a room
    /// read in bounded steps. The default reads the rest of the room and cuts it.
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit);
    /// Up to `limit` attachments of the room within the range, the lowest of them. The default
    /// reads the range and cuts it.
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& range, qint64 limit);
    /// Calls `ready` with what attachmentIdToLastModifiedMapFirst() gives, as it is when it is
    /// called, on the main thread, unless `context` is gone by then. The default reads it at
    /// once, before it returns, and raises as a read does; a cache may read it in bounded steps
    /// over later turns of the event loop, and calls `failed` instead of `ready` when a read of
    /// a later turn raised.
    virtual void attachmentIdToLastModifiedMapInSteps(qint64 roomId, const EntityIdRange& range,
        qint64 limit, QObject* context, std::function<void(EntityIdToLastModifiedMap map)> ready,
        std::function<void()> failed);
    virtual qint64 attachmentCount() = 0;
};
