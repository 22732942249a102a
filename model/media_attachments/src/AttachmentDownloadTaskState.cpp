/*
 * Turns stored numbers into download states and states into names, with a critical log entry for a
 * value that fits no state.
 */
#include "model/media_attachments/src/AttachmentDownloadTaskState.h"

#include <QDebug>

AttachmentDownloadTaskState::AttachmentDownloadTaskState(Value value)
    : m_value(value)
{ }

// The switch tests the full int before it is narrowed to qint8: 257 is rejected, where its low
// byte alone would read as 1, Active.
AttachmentDownloadTaskState AttachmentDownloadTaskState::fromInt(int intValue)
{
    switch (intValue) {
    case Active:
    case Paused:
    case Completed:
        return AttachmentDownloadTaskState(static_cast<Value>(intValue));
    default:
        qCritical() << "Unexpected value:" << intValue;
        return AttachmentDownloadTaskState(Active);
    }
}

QString AttachmentDownloadTaskState::name() const
{
    switch (m_value) {
    case Active:
        return QStringLiteral("Active");
    case Paused:
        return QStringLiteral("Paused");
    case Completed:
        return QStringLiteral("Completed");
    }
    qCritical() << "Unexpected m_value:" << static_cast<int>(m_value);
    return QString::number(static_cast<int>(m_value));
}
