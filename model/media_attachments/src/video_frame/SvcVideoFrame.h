#pragma once

#include "model/media_attachments/src/video_frame/SvcVideoFrameLayer.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QtGlobal>

/// One frame of scalable video: the same picture in several layers, first layer first. A
/// leading run of the layers makes a frame of lower quality.
class SvcVideoFrame
{
public:
    SvcVideoFrame();
    SvcVideoFrame(qint32 sequenceNumber, bool isKeyFrame, const QList<SvcVideoFrameLayer>& layers,
        const QSize& originalSize);

    bool isNull() const { return m_isNull; }
    qint32 sequenceNumber() const { return m_sequenceNumber; }
    bool isKeyFrame() const { return m_isKeyFrame; }
    QList<SvcVideoFrameLayer> layers() const { return m_layers; }
    QSize originalSize() const { return m_originalSize; }

    QString toString() const;

private:
    bool m_isNull;
    qint32 m_sequenceNumber;
    bool m_isKeyFrame;
    QList<SvcVideoFrameLayer> m_layers;
    QSize m_originalSize;
};
