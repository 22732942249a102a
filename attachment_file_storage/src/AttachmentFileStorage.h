#pragma once

#include <QObject>
#include <QtGlobal>

class OrlimoServer;
class QByteArray;
class QFile;
class QString;

namespace client_server_protocol {
class AppendAttachmentChunkRequest;
class AppendAttachmentChunkResponse;
class AttachmentChunkRequest;
class AttachmentChunkResponse;
} // namespace client_server_protocol

/// The bytes of every attachment file and of its thumbnail, kept as plain files under the
/// server's attachments directory. One per server, made on first use by `instance`; every file
/// is named, written and deleted through it. Main thread only.
class AttachmentFileStorage : public QObject
{
    Q_OBJECT

public:
    /// The server's storage, created as the server's child on first use.
    static AttachmentFileStorage* instance(OrlimoServer* server);

    /// The absolute path of the attachment file; neither creates nor checks anything.
    virtual QString attachmentFilePathName(qint64 attachmentId) const = 0;
    /// Deletes the attachment file and its thumbnail at once, and the directories they leave
    /// empty; true also when there was neither.
    virtual bool deleteAttachmentFileAlongWithThumbnail(qint64 attachmentId) = 0;
    /// Answered exactly once, later or within this call, through `appendAttachmentChunkDone`.
    virtual void appendAttachmentChunk(
        const client_server_protocol::AppendAttachmentChunkRequest& request)
        = 0;
    /// Answered at once; a failure carries "Cannot read attachment chunk" and no data.
    virtual client_server_protocol::AttachmentChunkResponse attachmentChunk(
        const client_server_protocol::AttachmentChunkRequest& request)
        = 0;
    /// Copies a whole file; false when the source is missing or the attachment file exists.
    virtual bool setAttachment(qint64 attachmentId, QFile* file) = 0;
    /// Writes a whole file, replacing an existing one.
    virtual bool setAttachment(qint64 attachmentId, const QByteArray& data) = 0;
    /// Stores the thumbnail bytes as given; empty data leaves an empty file.
    virtual bool setAttachmentThumbnail(qint64 attachmentId, const QByteArray& data) = 0;
    /// False, with `data` untouched, when there is no thumbnail file.
    virtual bool attachmentThumbnail(qint64 attachmentId, QByteArray* data) = 0;

signals:
    /// One per appended chunk; each receiver picks the response of its own request.
    void appendAttachmentChunkDone(
        const client_server_protocol::AppendAttachmentChunkResponse& response);

protected:
    explicit AttachmentFileStorage(QObject* parent);
};
