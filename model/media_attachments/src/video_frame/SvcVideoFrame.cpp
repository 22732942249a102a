/*
 * Holds one scalable frame as an ordered list of layers and describes it for logs; whether it is
 * null is a stored flag set by the constructor used.
 */
#include "model/media_attachments/src/video_frame/SvcVideoFrame.h"

#include "foundation/prime/src/ToStringHelper.h"

SvcVideoFrame::SvcVideoFrame()
    : m_isNull(true)
    , m_sequenceNumber(0)
    , m_isKeyFrame(false)
    , m_originalSize(-1, -1)
{ }

// An empty layer list is accepted and still gives a non-null frame.
SvcVideoFrame::SvcVideoFrame(qint32 sequenceNumber, bool isKeyFrame,
    const QList<SvcVideoFrameLayer>& layers, const QSize& originalSize)
    : m_isNull(false)
    , m_sequenceNumber(sequenceNumber)
    , m_isKeyFrame(isKeyFrame)
    , m_layers(layers)
    , m_originalSize(originalSize)
{ }

QString SvcVideoFrame::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_sequenceNumber"), m_sequenceNumber);
    helper.append(QStringLiteral("m_isKeyFrame"), m_isKeyFrame);
    // Only the count is printed; each layer has its own toString().
    helper.append(QStringLiteral("m_layers.size()"), m_layers.size());
    helper.append(QStringLiteral("m_originalSize"), m_originalSize);
    return helper.toString();
}
