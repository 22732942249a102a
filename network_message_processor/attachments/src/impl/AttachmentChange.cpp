/*
 * Merges a set of optional changes into a stored attachment and passes the result to the engine as
 * an update.
 */
#include "network_message_processor/attachments/src/impl/AttachmentChange.h"

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"

#include <QDateTime>

namespace network_message_processor_impl {

Attachment changedAttachment(const Attachment& stored, const AttachmentChange& change)
{
    // A field that is set but empty still counts as a change: an empty fileName replaces the
    // stored name, and only an unset one falls back to it. The ids and the file size cannot be
    // changed this way.
    return Attachment(stored.attachmentId(), stored.textMessageId(), stored.roomId(),
        change.state.value_or(stored.attachmentState()),
        change.fileName.value_or(stored.fileName()), stored.fileSize(),
        change.fileChecksum.value_or(stored.fileChecksum()),
        change.properties.value_or(stored.properties()), stored.createdUtcMillis(),
        QDateTime::currentMSecsSinceEpoch());
}

void updateAttachment(Engine* engine, const Attachment& stored, const AttachmentChange& change)
{
    engine->attachmentEngine()->updateAttachment(changedAttachment(stored, change));
}

QString attachmentNotFoundText() { return QStringLiteral("Attachment not found by attachmentId."); }

} // namespace network_message_processor_impl
