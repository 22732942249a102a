/*
 * Declares the storage-backed attachment engine. Callers change attachments through the overridden
 * methods and learn of the outcome through the engineEvent signal, as most writes return nothing
 * and a refused one is just logged. Reads come in two forms: those that return their result
 * directly, and those that take a context object with a ready and a failed callback.
 */
#pragma once

#include "engine/src/AttachmentEngine.h"

class AttachmentDao;
class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

/// The attachments over the storage's attachment table; deleting one also removes its upload
/// and download tasks. Holds no state of its own. Main thread only.
class AttachmentEngineImpl : public AttachmentEngine
{
    Q_OBJECT

public:
    AttachmentEngineImpl(Storage* storage, Engine* engine);

    // The two overloads differ in who supplies the id: this one draws the next id from the storage
    // and returns the new attachment, the other stores a complete attachment under the id it
    // carries.
    Attachment createAttachment(
        qint64 textMessageId, const QString& fileName, qint64 fileSize) override;
    void createAttachment(const Attachment& attachment, bool isNewlyCreated) override;
    void updateAttachment(const Attachment& attachment) override;
    // Refreshes the modification time, but only if the state really changes.
    void updateAttachmentState(
        qint64 attachmentId, const AttachmentState& attachmentState) override;
    void createOrUpdateAttachments(const AttachmentSet& attachments) override;
    void deleteAttachmentByAttachmentId(qint64 attachmentId) override;
    void deleteAttachmentsByRoomIdAndAttachmentIdRange(
        qint64 roomId, const EntityIdRange& attachmentIdRange) override;
    // Keeps the id, the state and the creation time; message, room and modification time change.
    void moveAttachmentToAnotherTextMessage(qint64 attachmentId, qint64 textMessageId) override;
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) const override;
    AttachmentSet attachmentsByTextMessageId(qint64 textMessageId) const override;
    AttachmentSet attachmentsByAttachmentIds(const FlatSet<qint64>& attachmentIds) const override;
    QList<EntityPage> paginateAttachmentsByRoomId(qint64 roomId, int pageSize) const override;
    QByteArray attachmentsSummaryChecksum(qint64 roomId, int pageSize) const override;
    void attachmentsSummaryChecksums(const QList<qint64>& roomIds, int pageSize, QObject* context,
        std::function<void(const QHash<qint64, QByteArray>&)> ready,
        std::function<void()> failed) const override;
    void attachmentPages(qint64 roomId, int pageSize, QObject* context,
        std::function<void(const EntityPageList&, qint64)> ready,
        std::function<void()> failed) const override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) const override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& attachmentIdRange) const override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& attachmentIdRange, qint64 limit) const override;
    void attachmentIdToLastModifiedMapInSteps(qint64 roomId, const EntityIdRange& attachmentIdRange,
        qint64 limit, QObject* context, std::function<void(EntityIdToLastModifiedMap)> ready,
        std::function<void()> failed) const override;
    qint64 attachmentCount() const override;

signals:
    // Emitted with an event that lives on the emitting method's stack, so a receiver must copy
    // whatever it wants to keep.
    void engineEvent(const EngineEvent& event);

private:
    // Asks the storage on each call, so no DAO pointer is kept here.
    AttachmentDao* attachmentDao() const;
    /// The checks of the text message and room that an attachment must pass to be stored.
    bool checkTextMessageAndRoom(const Attachment& attachment) const;

    // Used by each operation, so it has to stay valid for as long as this object is in use.
    Storage* m_storage;
    Engine* m_engine;
};

} // namespace engine_impl
