#pragma once

#include <QString>
#include <QtGlobal>

/// The state of one attachment download. The numbers are stored.
class AttachmentDownloadTaskState
{
public:
    enum Value : qint8 {
        Active = 1,
        Paused = 2,
        Completed = 3,
    };

    AttachmentDownloadTaskState(Value value);

    Value value() const { return m_value; }
    /// Logs critically and gives Active for a number that is not a state.
    static AttachmentDownloadTaskState fromInt(int intValue);
    QString name() const;

    bool operator==(const AttachmentDownloadTaskState& other) const = default;
    auto operator<=>(const AttachmentDownloadTaskState& other) const = default;

private:
    Value m_value;
};
