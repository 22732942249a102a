#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

/// `m_textMessageId` is the message the attachment belonged to.
class AttachmentDeletedEngineEvent : public EngineEvent
{
public:
    AttachmentDeletedEngineEvent(qint64 attachmentId, qint64 textMessageId);

    qint64 m_attachmentId;
    qint64 m_textMessageId;
};
