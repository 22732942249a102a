#pragma once

#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "attachment_file_storage/src/impl/AppendAttachmentChunkRoutineQueue.h"
#include "serialization/src/DataFrame.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class Engine;

namespace client_server_protocol {
class NetworkMessage;
}

namespace attachment_file_storage_impl {

class AttachmentFilePool;
class AttachmentUploadProgressEventSender;

/// Sends a message to every connection of a room.
using RoomMessageSender
    = std::function<void(qint64 roomId, const client_server_protocol::NetworkMessage& message)>;

class AttachmentFileStorageImpl : public AttachmentFileStorage
{
    Q_OBJECT

public:
    /// The largest chunk a read answers with: its response, compressed or not, stays within the
    /// largest data frame a client reads (8,388,608 bytes) with room for the message's head.
    static constexpr int kMaxChunkReadLength = DataFrame::MaxDataSize - 65536;

    /// The server builds it with its engine, its attachments directory and its connection
    /// selection; it needs nothing else of the server.
    AttachmentFileStorageImpl(Engine* engine, const QString& attachmentsDir,
        RoomMessageSender roomMessageSender, QObject* parent);
    ~AttachmentFileStorageImpl() override;

    /// The object name by which `instance` finds the storage among the server's children.
    static QString staticObjectName();

    QString attachmentFilePathName(qint64 attachmentId) const override;
    bool deleteAttachmentFileAlongWithThumbnail(qint64 attachmentId) override;
    void appendAttachmentChunk(
        const client_server_protocol::AppendAttachmentChunkRequest& request) override;
    client_server_protocol::AttachmentChunkResponse attachmentChunk(
        const client_server_protocol::AttachmentChunkRequest& request) override;
    bool setAttachment(qint64 attachmentId, QFile* file) override;
    bool setAttachment(qint64 attachmentId, const QByteArray& data) override;
    bool setAttachmentThumbnail(qint64 attachmentId, const QByteArray& data) override;
    bool attachmentThumbnail(qint64 attachmentId, QByteArray* data) override;

    QString thumbnailFilePathName(qint64 attachmentId) const;

    /// Deletes the files of attachments whose rows the current pass deleted, once that pass has
    /// committed; a lost pass brings the rows back, so its files stay. With `isLogged`, a debug
    /// line names each attachment after its deletion.
    void deleteAttachmentFilesOnceCommitted(const QList<qint64>& attachmentIds, bool isLogged);
    /// A new attachment may get the id of one whose rows a crash took away while its files
    /// stayed on disk; whatever lies at the id's paths is not the new attachment's. Files whose
    /// deletion waits for the current pass belong to the same attachment deleted and created
    /// again, and are left to that deletion.
    void removeLeftoverFiles(qint64 attachmentId);

    Engine* engine() const { return m_engine; }
    void sendToRoom(qint64 roomId, const client_server_protocol::NetworkMessage& message) const;
    AttachmentFilePool* attachmentFilePool() const { return m_attachmentFilePool; }
    AttachmentUploadProgressEventSender* uploadProgressEventSender() const
    {
        return m_uploadProgressEventSender;
    }
    const AppendAttachmentChunkRoutineQueue& appendAttachmentChunkRoutineQueue() const
    {
        return m_appendAttachmentChunkRoutineQueue;
    }

private:
    /// The thumbnail's path is the attachment file's with this appended.
    static constexpr QLatin1String kThumbnailSuffix { "_thumb.png" };

    /// Deletes the thumbnail and the attachment file at the file's path.
    static bool deleteFiles(const QString& filePathName);
    /// Writes the whole file owner only, creating its directory.
    static bool writeWholeFile(const QString& filePathName, const QByteArray& data);

    Engine* m_engine;
    QString m_attachmentsDir;
    RoomMessageSender m_roomMessageSender;
    AttachmentFilePool* m_attachmentFilePool;
    AttachmentUploadProgressEventSender* m_uploadProgressEventSender;
    AppendAttachmentChunkRoutineQueue m_appendAttachmentChunkRoutineQueue;
    /// The attachments whose file deletion waits for the open pass; emptied when it ends.
    QSet<qint64> m_idsAwaitingDeletion;
};

} // namespace attachment_file_storage_impl
