#pragma once

#include <QString>
#include <QtGlobal>

/// Where an attachment's file stands in its upload. The numbers are stored and transmitted.
class AttachmentState
{
public:
    enum Value : qint8 {
        Initial = 1,
        ChecksumCalculationOnClientSideInProgress = 5,
        ChecksumCalculationOnClientSideFailed = 7,
        UploadFromClientToServerInProgress = 8,
        UploadFromClientToServerFailed = 9,
        ChecksumVerificationOnServerSideInProgress = 12,
        ChecksumVerificationOnServerSideMismatch = 13,
        ChecksumVerificationOnServerSideFailed = 14,
        ReadyForDownloadFromServerToClient = 15,
    };

    AttachmentState(Value value);

    Value value() const { return m_value; }
    /// Logs critically and gives Initial for a number that is not a state.
    static AttachmentState fromInt(int intValue);
    QString name() const;
    /// True while work is under way on the file and a progress indicator belongs on screen.
    bool isShowProgressToUserRequired() const;

    bool operator==(const AttachmentState& other) const = default;
    auto operator<=>(const AttachmentState& other) const = default;

private:
    Value m_value;
};
