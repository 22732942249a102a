/*
 * Keeps the size, bitrate and bytes of one layer and describes them for logs, without checking any
 * of them.
 */
#include "model/media_attachments/src/video_frame/SvcVideoFrameLayer.h"

#include "foundation/prime/src/ToStringHelper.h"

SvcVideoFrameLayer::SvcVideoFrameLayer(
    const QSize& resolution, qint32 bitrate, const QByteArray& data)
    : m_resolution(resolution)
    , m_bitrate(bitrate)
    , m_data(data)
{ }

QString SvcVideoFrameLayer::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_resolution"), m_resolution);
    helper.append(QStringLiteral("m_bitrate"), m_bitrate);
    // The length stands in for the bytes, which could be many and unreadable.
    helper.append(QStringLiteral("m_data.size()"), m_data.size());
    return helper.toString();
}
