/*
 * Builds an audio frame from its encoded bytes, sequence number and timestamp, and prints it for
 * logs.
 */
#include "model/media_attachments/src/OldOrlimoAudioFrame.h"

#include "foundation/prime/src/ToStringHelper.h"

// Frames made here are non-null even without data.
OldOrlimoAudioFrame::OldOrlimoAudioFrame(
    const QByteArray& encodedData, qint64 sequenceNumber, qint64 timestampUtcMillis)
    : m_isNull(false)
    , m_encodedData(encodedData)
    , m_sequenceNumber(sequenceNumber)
    , m_timestampUtcMillis(timestampUtcMillis)
{ }

QString OldOrlimoAudioFrame::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Only the size of the audio is logged, not its bytes. A default frame shows as size 0 with
    // both numbers at -1.
    helper.append(QStringLiteral("m_encodedData.size()"), m_encodedData.size());
    helper.append(QStringLiteral("m_sequenceNumber"), m_sequenceNumber);
    helper.append(QStringLiteral("m_timestampUtcMillis"), m_timestampUtcMillis);
    return helper.toString();
}
