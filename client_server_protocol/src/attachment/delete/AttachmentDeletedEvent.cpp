/*
 * Announces that an attachment is gone by carrying only its id. The argument list has that id as
 * its single entry, with no request id before it. fromArgs logs an unreadable list and returns the
 * null event.
 */
#include "client_server_protocol/src/attachment/delete/AttachmentDeletedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The id is 0 here, but it is the true flag that marks the event as null, so test isNull() and not
// the id.
AttachmentDeletedEvent::AttachmentDeletedEvent()
    : NetworkMessage(NetworkMessageType::AttachmentDeletedEvent, true)
    , m_attachmentId(0)
{ }

AttachmentDeletedEvent::AttachmentDeletedEvent(qint64 attachmentId)
    : NetworkMessage(NetworkMessageType::AttachmentDeletedEvent, false)
    , m_attachmentId(attachmentId)
{ }

AttachmentDeletedEvent::~AttachmentDeletedEvent() = default;

ArgList AttachmentDeletedEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_attachmentId);
    return args;
}

QString AttachmentDeletedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    return helper.toString();
}

AttachmentDeletedEvent AttachmentDeletedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 attachmentId = reader.nextInt64();
    // The id is used only after this check; an event built from a failed read would look like a
    // real deletion.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentDeletedEvent();
    }
    return AttachmentDeletedEvent(attachmentId);
}

} // namespace client_server_protocol
