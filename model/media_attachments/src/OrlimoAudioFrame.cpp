/*
 * Holds one encoded packet and tells its channel count from the first byte, without decoding the
 * audio.
 */
#include "model/media_attachments/src/OrlimoAudioFrame.h"

#include "foundation/prime/src/ToStringHelper.h"

namespace {

constexpr quint8 kOpusStereoFlag = 0x04;

} // namespace

OrlimoAudioFrame::OrlimoAudioFrame(
    const QByteArray& encodedData, quint16 rtpSequenceNumber, quint32 rtpTimestamp)
    : m_isNull(false)
    , m_encodedData(encodedData)
    , m_rtpSequenceNumber(rtpSequenceNumber)
    , m_rtpTimestamp(rtpTimestamp)
{ }

int OrlimoAudioFrame::channelCount() const
{
    // A frame that is not null can still hold no bytes, and at(0) needs one.
    if (m_isNull || m_encodedData.isEmpty())
        return 0;
    const auto tocByte = static_cast<quint8>(m_encodedData.at(0));
    // Opus marks stereo in this bit: 0xFC & 0x04 is 4 and gives 2, 0x78 & 0x04 is 0 and gives 1.
    return (tocByte & kOpusStereoFlag) ? 2 : 1;
}

QString OrlimoAudioFrame::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_encodedData.size()"), m_encodedData.size());
    helper.append(QStringLiteral("m_rtpSequenceNumber"), m_rtpSequenceNumber);
    helper.append(QStringLiteral("m_rtpTimestamp"), m_rtpTimestamp);
    return helper.toString();
}
