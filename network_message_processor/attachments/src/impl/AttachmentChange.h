#pragma once

#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentProperties.h"
#include "model/media_attachments/src/AttachmentState.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Engine;

namespace network_message_processor_impl {

/// The fields a handler changes on a stored attachment; a field left unset keeps its stored
/// value.
struct AttachmentChange
{
    std::optional<AttachmentState> state;
    std::optional<QString> fileName;
    std::optional<QByteArray> fileChecksum;
    std::optional<AttachmentProperties> properties;
};

/// A copy of the stored attachment with the change applied and modified now; everything else,
/// the creation time included, as stored.
Attachment changedAttachment(const Attachment& stored, const AttachmentChange& change);

/// Stores changedAttachment(stored, change) through the engine.
void updateAttachment(Engine* engine, const Attachment& stored, const AttachmentChange& change);

/// The answer of the upload steps that name no attachment id in their not-found text.
QString attachmentNotFoundText();

} // namespace network_message_processor_impl
