#pragma once

#include <QString>
#include <QtGlobal>

/// The outcome of appending one chunk of file data to an attachment, as the upload response
/// carries it to the client.
class AppendAttachmentChunkError
{
public:
    enum Value : qint8 {
        NoError = 0,
        AttachmentNotFoundByAttachmentIdError = 1,
        WrongAttachmentStateError = 2,
        WrongChunkOffsetError = 3,
        ChunkDataTooLongError = 4,
        FileWriteError = 5,
        UnknownError = 6,
    };

    AppendAttachmentChunkError(Value value)
        : m_value(value)
    { }

    Value value() const { return static_cast<Value>(m_value); }

    /// Never fails: a number outside the table is logged and read as NoError.
    static AppendAttachmentChunkError fromInt(int intValue);
    QString name() const;

    bool operator==(const AppendAttachmentChunkError& other) const
    {
        return m_value == other.m_value;
    }
    bool operator!=(const AppendAttachmentChunkError& other) const
    {
        return m_value != other.m_value;
    }

private:
    qint8 m_value;
};
