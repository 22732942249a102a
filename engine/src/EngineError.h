#pragma once

#include <QString>
#include <QtGlobal>

/// The texts of the engine's failures, shared by everything that reports the same failure (the
/// engine's own critical log lines, permission rules, request handlers, the web API).
class EngineError
{
public:
    EngineError() = delete;

    static QString msgUserToRoomRelationNotFound(qint64 userId, qint64 roomId);
    static QString msgUserNotFoundByUserId(qint64 userId);
    static QString msgRoomNotFoundByRoomId(qint64 roomId);
    static QString msgAttachmentNotFoundByAttachmentId(qint64 attachmentId);
    static QString msgTextMessageNotFoundByTextMessageId(qint64 textMessageId);
    static QString msgTopLevelTextMessageExpectedByTextMessageId(qint64 textMessageId);
    static QString msgTextMessageAlreadyExistsWithTextMessageId(qint64 textMessageId);
    static QString msgAttachmentUploadTaskNotFoundByAttachmentId(qint64 attachmentId);
    static QString msgAttachmentDownloadTaskNotFoundByAttachmentId(qint64 attachmentId);
};
