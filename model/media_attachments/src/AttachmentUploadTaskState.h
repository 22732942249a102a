#pragma once

#include <QString>
#include <QtGlobal>

/// The state of one attachment upload. The numbers are stored.
class AttachmentUploadTaskState
{
public:
    enum Value : qint8 {
        Active = 1,
        Paused = 2,
    };

    AttachmentUploadTaskState(Value value);

    Value value() const { return m_value; }
    /// Logs critically and gives Active for a number that is not a state.
    static AttachmentUploadTaskState fromInt(int intValue);
    QString name() const;

    bool operator==(const AttachmentUploadTaskState& other) const = default;
    auto operator<=>(const AttachmentUploadTaskState& other) const = default;

private:
    Value m_value;
};
