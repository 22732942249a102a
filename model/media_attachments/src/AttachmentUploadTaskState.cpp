/*
 * Turns stored numbers into upload states and states into names, logging critically when a value
 * fits neither state.
 */
#include "model/media_attachments/src/AttachmentUploadTaskState.h"

#include <QDebug>

AttachmentUploadTaskState::AttachmentUploadTaskState(Value value)
    : m_value(value)
{ }

// Uploads have no completed state, so 3, which is valid for a download task, is logged here and
// read as Active.
AttachmentUploadTaskState AttachmentUploadTaskState::fromInt(int intValue)
{
    switch (intValue) {
    case Active:
    case Paused:
        return AttachmentUploadTaskState(static_cast<Value>(intValue));
    default:
        qCritical() << "Unexpected value:" << intValue;
        return AttachmentUploadTaskState(Active);
    }
}

QString AttachmentUploadTaskState::name() const
{
    switch (m_value) {
    case Active:
        return QStringLiteral("Active");
    case Paused:
        return QStringLiteral("Paused");
    }
    qCritical() << "Unexpected m_value:" << static_cast<int>(m_value);
    return QString::number(static_cast<int>(m_value));
}
