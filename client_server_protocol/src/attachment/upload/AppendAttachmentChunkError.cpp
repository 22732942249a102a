/*
 * Maps the outcomes of a chunk append between number, enum value and printable name. Both switches
 * run over plain integers, so the compiler does not point out a forgotten enumerator: a new one
 * has to be added to each by hand.
 */
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkError.h"

#include <QDebug>

AppendAttachmentChunkError AppendAttachmentChunkError::fromInt(int intValue)
{
    switch (intValue) {
    case NoError:
    case AttachmentNotFoundByAttachmentIdError:
    case WrongAttachmentStateError:
    case WrongChunkOffsetError:
    case ChunkDataTooLongError:
    case FileWriteError:
    case UnknownError:
        // The cast narrows to qint8 only after a match on the full int, so 259 is not wrapped to
        // 3.
        return AppendAttachmentChunkError(static_cast<Value>(intValue));
    }
    qCritical() << "Unexpected value:" << intValue;
    return AppendAttachmentChunkError(NoError);
}

QString AppendAttachmentChunkError::name() const
{
    switch (m_value) {
    case NoError:
        return QStringLiteral("NoError");
    case AttachmentNotFoundByAttachmentIdError:
        return QStringLiteral("AttachmentNotFoundByAttachmentIdError");
    case WrongAttachmentStateError:
        return QStringLiteral("WrongAttachmentStateError");
    case WrongChunkOffsetError:
        return QStringLiteral("WrongChunkOffsetError");
    case ChunkDataTooLongError:
        return QStringLiteral("ChunkDataTooLongError");
    case FileWriteError:
        return QStringLiteral("FileWriteError");
    case UnknownError:
        return QStringLiteral("UnknownError");
    }
    qCritical() << "Unexpected m_value:" << static_cast<int>(m_value);
    // A value outside the enumerators, such as 7, is shown as its number.
    return QString::number(static_cast<int>(m_value));
}
