#pragma once

// The storage over the real engine stack on a temporary database, with its attachments directory
// in a temporary directory, as the server builds it; the messages it sends to a room are kept.
// Helpers make attachments through the engine in the state in which a client uploads them.

#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkResponse.h"
#include "client_server_protocol/src/attachment/upload/AttachmentUploadProgressEvent.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "engine/tests/MessagesTestFixture.h"
#include "model/media_attachments/src/AttachmentState.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <functional>

namespace attachment_storage_test {

/// The owner's, the group's and the others' bits of a path; the current user's are left out,
/// since they repeat the owner's.
inline QFileDevice::Permissions ownerAndOthersPermissions(const QString& path)
{
    const QFileDevice::Permissions all = QFileInfo(path).permissions();
    return all
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

/// One answer of the storage to an appended chunk.
struct Answer
{
    int requestId;
    AppendAttachmentChunkError::Value error;
    bool operator==(const Answer&) const = default;
};

inline void PrintTo(const Answer& answer, std::ostream* os)
{
    *os << "{" << answer.requestId << ", " << int(answer.error) << "}";
}

/// One message sent to a room's connections.
struct RoomMessage
{
    qint64 roomId;
    int type;
    qint64 attachmentId;
    qint64 numberOfBytesDone;
    bool operator==(const RoomMessage&) const = default;
};

inline void PrintTo(const RoomMessage& message, std::ostream* os)
{
    *os << "{room " << message.roomId << ", type " << message.type << ", attachment "
        << message.attachmentId << ", bytes " << message.numberOfBytesDone << "}";
}

/// Spins the event loop, deferred deletions included: a test body runs outside any event loop,
/// where the framework leaves them for later.
inline bool settleUntil(const std::function<bool()>& predicate, int timeoutMs = 10000)
{
    return test_support::waitUntil(
        [&predicate] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return predicate();
        },
        timeoutMs);
}

/// Everything the log captured, for a failure message.
inline std::string allTexts(const test_support::LogCapture& log)
{
    return log.texts().join(u'\n').toStdString();
}

class AttachmentStorageTest : public engine_test::MessagesTestFixture
{
protected:
    AttachmentStorageTest()
        : m_attachmentsDir(m_dir.filePath(QStringLiteral("attachments")))
    {
        m_storage = new attachment_file_storage_impl::AttachmentFileStorageImpl(
            engine(), m_attachmentsDir,
            [this](qint64 roomId, const client_server_protocol::NetworkMessage& message) {
                const auto& event
                    = static_cast<const client_server_protocol::AttachmentUploadProgressEvent&>(
                        message);
                m_roomMessages.append({ roomId, int(message.type().value()), event.attachmentId(),
                    event.numberOfBytesDone() });
            },
            nullptr);
        QObject::connect(storage(), &AttachmentFileStorage::appendAttachmentChunkDone, storage(),
            [this](const client_server_protocol::AppendAttachmentChunkResponse& response) {
                m_answers.append(
                    { response.requestId(), response.appendAttachmentChunkError().value() });
            });
    }
    ~AttachmentStorageTest() override { delete m_storage; }

    AttachmentFileStorage* storage() const { return m_storage; }
    /// Ends the event-loop pass: its writes commit, and what waited for them runs.
    static void endPass() { engine_test::EngineTestStack::endPass(); }
    attachment_file_storage_impl::AttachmentFileStorageImpl* storageImpl() const
    {
        return m_storage;
    }

    /// An attachment of a message in a fresh room, in the upload state, with the checksum that
    /// the client stored for it.
    qint64 addUploadingAttachment(qint64 fileSize, const QByteArray& fileChecksum = QByteArray(),
        const QString& fileName = QStringLiteral("file.bin"))
    {
        if (m_userId == 0) {
            m_userId = addUser(QStringLiteral("uploader"));
            m_roomId = addRoom({ m_userId });
        }
        const qint64 textMessageId = addTextMessage(m_userId, m_roomId);
        const Attachment created
            = attachments()->createAttachment(textMessageId, fileName, fileSize);
        EXPECT_FALSE(created.isNull());
        attachments()->updateAttachment(Attachment(created.attachmentId(), created.textMessageId(),
            created.roomId(), AttachmentState::UploadFromClientToServerInProgress,
            created.fileName(), created.fileSize(), fileChecksum, created.properties(),
            created.createdUtcMillis(), created.lastModifiedUtcMillis() + 1));
        m_events.clear();
        return created.attachmentId();
    }

    AttachmentState::Value stateOf(qint64 attachmentId) const
    {
        return attachments()->findAttachmentByAttachmentId(attachmentId).attachmentState().value();
    }

    void append(qint64 attachmentId, qint64 offset, const QByteArray& data, int requestId = 0)
    {
        storage()->appendAttachmentChunk(client_server_protocol::AppendAttachmentChunkRequest(
            requestId, attachmentId, offset, data));
    }

    QByteArray fileBytes(qint64 attachmentId) const
    {
        QFile file(storage()->attachmentFilePathName(attachmentId));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<no file>");
        return file.readAll();
    }

    static QByteArray sha1(const QByteArray& data)
    {
        return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
    }

    test_support::TempDir m_dir;
    QString m_attachmentsDir;
    attachment_file_storage_impl::AttachmentFileStorageImpl* m_storage = nullptr;
    /// Only upload progress events are sent to rooms here.
    QList<RoomMessage> m_roomMessages;
    qint64 m_userId = 0;
    qint64 m_roomId = 0;
    QList<Answer> m_answers;
};

} // namespace attachment_storage_test
