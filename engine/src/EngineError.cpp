/*
 * Builds the engine's failure texts, each naming the ids involved and ending with a full stop.
 * Messages with a single id go through withId(); the relation message has two ids and is joined in
 * place.
 */
#include "engine/src/EngineError.h"

namespace {

// The prefix has to bring its own "=": "Room not found by roomId=" with id 7 gives "Room not found
// by roomId=7." It is read as Latin-1, so UTF-8 text beyond ASCII would come out garbled.
QString withId(const char* prefix, qint64 id)
{
    return QLatin1String(prefix) + QString::number(id) + QLatin1Char('.');
}

} // namespace

QString EngineError::msgUserToRoomRelationNotFound(qint64 userId, qint64 roomId)
{
    // For user 3 and room 8 this ends in "userId=3 and roomId=8."
    return QStringLiteral("UserToRoomRelation not found by userId=") + QString::number(userId)
        + QStringLiteral(" and roomId=") + QString::number(roomId) + QLatin1Char('.');
}

QString EngineError::msgUserNotFoundByUserId(qint64 userId)
{
    return withId("User not found by userId=", userId);
}

QString EngineError::msgRoomNotFoundByRoomId(qint64 roomId)
{
    return withId("Room not found by roomId=", roomId);
}

QString EngineError::msgAttachmentNotFoundByAttachmentId(qint64 attachmentId)
{
    return withId("Attachment not found by attachmentId=", attachmentId);
}

QString EngineError::msgTextMessageNotFoundByTextMessageId(qint64 textMessageId)
{
    return withId("TextMessage not found by textMessageId=", textMessageId);
}

QString EngineError::msgTopLevelTextMessageExpectedByTextMessageId(qint64 textMessageId)
{
    return withId("Top level TextMessage expected by textMessageId=", textMessageId);
}

QString EngineError::msgTextMessageAlreadyExistsWithTextMessageId(qint64 textMessageId)
{
    return withId("TextMessage already exists with textMessageId=", textMessageId);
}

QString EngineError::msgAttachmentUploadTaskNotFoundByAttachmentId(qint64 attachmentId)
{
    return withId("AttachmentUploadTask not found by attachmentId=", attachmentId);
}

QString EngineError::msgAttachmentDownloadTaskNotFoundByAttachmentId(qint64 attachmentId)
{
    return withId("AttachmentDownloadTask not found by attachmentId=", attachmentId);
}
