#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

/// One layer of a scalable-video frame.
class SvcVideoFrameLayer
{
public:
    SvcVideoFrameLayer(const QSize& resolution, qint32 bitrate, const QByteArray& data);

    /// The picture size that this layer yields.
    QSize resolution() const { return m_resolution; }
    qint32 bitrate() const { return m_bitrate; }
    QByteArray data() const { return m_data; }

    QString toString() const;

private:
    QSize m_resolution;
    qint32 m_bitrate;
    QByteArray m_data;
};
