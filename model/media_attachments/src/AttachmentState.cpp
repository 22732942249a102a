/*
 * Turns numbers into upload states, states into names, and decides which states call for a
 * progress indicator. All three list the enumerators by hand, so a new state has to be considered
 * in each of them.
 */
#include "model/media_attachments/src/AttachmentState.h"

#include <QDebug>

AttachmentState::AttachmentState(Value value)
    : m_value(value)
{ }

// The numbers have gaps, so the cases are listed one by one; a range check from 1 to 15 would let
// 2 or 10 through. The full int is tested before narrowing: 264 is rejected, though its low byte
// is 8, the number of a running upload. An enumerator left out here would load as Initial.
AttachmentState AttachmentState::fromInt(int intValue)
{
    switch (intValue) {
    case Initial:
    case ChecksumCalculationOnClientSideInProgress:
    case ChecksumCalculationOnClientSideFailed:
    case UploadFromClientToServerInProgress:
    case UploadFromClientToServerFailed:
    case ChecksumVerificationOnServerSideInProgress:
    case ChecksumVerificationOnServerSideMismatch:
    case ChecksumVerificationOnServerSideFailed:
    case ReadyForDownloadFromServerToClient:
        return AttachmentState(static_cast<Value>(intValue));
    default:
        qCritical() << "Unexpected intValue:" << intValue;
        return AttachmentState(Initial);
    }
}

QString AttachmentState::name() const
{
    switch (m_value) {
    case Initial:
        return QStringLiteral("Initial");
    case ChecksumCalculationOnClientSideInProgress:
        return QStringLiteral("ChecksumCalculationOnClientSideInProgress");
    case ChecksumCalculationOnClientSideFailed:
        return QStringLiteral("ChecksumCalculationOnClientSideFailed");
    case UploadFromClientToServerInProgress:
        return QStringLiteral("UploadFromClientToServerInProgress");
    case UploadFromClientToServerFailed:
        return QStringLiteral("UploadFromClientToServerFailed");
    case ChecksumVerificationOnServerSideInProgress:
        return QStringLiteral("ChecksumVerificationOnServerSideInProgress");
    case ChecksumVerificationOnServerSideMismatch:
        return QStringLiteral("ChecksumVerificationOnServerSideMismatch");
    case ChecksumVerificationOnServerSideFailed:
        return QStringLiteral("ChecksumVerificationOnServerSideFailed");
    case ReadyForDownloadFromServerToClient:
        return QStringLiteral("ReadyForDownloadFromServerToClient");
    }
    // Reached only when m_value holds a number outside the enum, for instance after an unchecked
    // cast; the number itself then serves as the name.
    qCritical() << "Unexpected m_value:" << static_cast<int>(m_value);
    return QString::number(static_cast<int>(m_value));
}

// Initial, the failures, the mismatch and the ready state all give false, and so does a new state
// until it is added here.
bool AttachmentState::isShowProgressToUserRequired() const
{
    return m_value == ChecksumCalculationOnClientSideInProgress
        || m_value == UploadFromClientToServerInProgress
        || m_value == ChecksumVerificationOnServerSideInProgress;
}
