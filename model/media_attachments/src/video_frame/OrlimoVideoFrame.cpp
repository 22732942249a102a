/*
 * Builds an encoded video frame as a plain value and describes it for logs. The default
 * constructor makes the null frame and the long one a real frame. Which of the two an object is
 * stands in a stored flag and is not worked out from the other fields.
 */
#include "model/media_attachments/src/video_frame/OrlimoVideoFrame.h"

#include "foundation/prime/src/ToStringHelper.h"

// The index, timestamps and time base are -1 but the duration is 0, so ask isNull() rather than
// testing a field.
OrlimoVideoFrame::OrlimoVideoFrame()
    : m_isNull(true)
    , m_videoCodingFormat(VideoCodingFormat::Undefined)
    , m_streamIndex(-1)
    , m_isKeyFrame(false)
    , m_duration(0)
    , m_presentationTimestamp(-1)
    , m_decompressionTimestamp(-1)
    , m_timestampsTimeBase(-1, -1)
{ }

// Nothing is checked: empty data or a stream index of -1 still gives a frame whose isNull() is
// false.
OrlimoVideoFrame::OrlimoVideoFrame(VideoCodingFormat videoCodingFormat,
    const QByteArray& encodedData, qint32 streamIndex, bool isKeyFrame, qint64 duration,
    qint64 presentationTimestamp, qint64 decompressionTimestamp, const QSize& timestampsTimeBase,
    const QByteArray& auxiliaryData)
    : m_isNull(false)
    , m_videoCodingFormat(videoCodingFormat)
    , m_encodedData(encodedData)
    , m_streamIndex(streamIndex)
    , m_isKeyFrame(isKeyFrame)
    , m_duration(duration)
    , m_presentationTimestamp(presentationTimestamp)
    , m_decompressionTimestamp(decompressionTimestamp)
    , m_timestampsTimeBase(timestampsTimeBase)
    , m_auxiliaryData(auxiliaryData)
{ }

QString OrlimoVideoFrame::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_videoCodingFormat.name()"), m_videoCodingFormat.name());
    // A byte count keeps the log line short however large the frame is.
    helper.append(QStringLiteral("m_encodedData.size()"), m_encodedData.size());
    helper.append(QStringLiteral("m_streamIndex"), m_streamIndex);
    helper.append(QStringLiteral("m_isKeyFrame"), m_isKeyFrame);
    helper.append(QStringLiteral("m_duration"), m_duration);
    helper.append(QStringLiteral("m_presentationTimestamp"), m_presentationTimestamp);
    helper.append(QStringLiteral("m_decompressionTimestamp"), m_decompressionTimestamp);
    helper.append(QStringLiteral("m_timestampsTimeBase"), m_timestampsTimeBase);
    helper.append(QStringLiteral("m_auxiliaryData.size()"), m_auxiliaryData.size());
    return helper.toString();
}
