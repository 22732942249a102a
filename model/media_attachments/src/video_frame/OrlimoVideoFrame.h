#pragma once

#include "model/media_attachments/src/video_frame/VideoCodingFormat.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

/// One encoded camera frame with its codec, stream, timing and auxiliary bytes.
class OrlimoVideoFrame
{
public:
    OrlimoVideoFrame();
    OrlimoVideoFrame(VideoCodingFormat videoCodingFormat, const QByteArray& encodedData,
        qint32 streamIndex, bool isKeyFrame, qint64 duration, qint64 presentationTimestamp,
        qint64 decompressionTimestamp, const QSize& timestampsTimeBase,
        const QByteArray& auxiliaryData);

    bool isNull() const { return m_isNull; }
    VideoCodingFormat videoCodingFormat() const { return m_videoCodingFormat; }
    QByteArray encodedData() const { return m_encodedData; }
    qint32 streamIndex() const { return m_streamIndex; }
    bool isKeyFrame() const { return m_isKeyFrame; }
    qint64 duration() const { return m_duration; }
    qint64 presentationTimestamp() const { return m_presentationTimestamp; }
    qint64 decompressionTimestamp() const { return m_decompressionTimestamp; }
    /// The time base of the duration and of both timestamps.
    QSize timestampsTimeBase() const { return m_timestampsTimeBase; }
    QByteArray auxiliaryData() const { return m_auxiliaryData; }

    /// Prints the sizes of the data, never the data.
    QString toString() const;

private:
    bool m_isNull;
    VideoCodingFormat m_videoCodingFormat;
    QByteArray m_encodedData;
    qint32 m_streamIndex;
    bool m_isKeyFrame;
    qint64 m_duration;
    qint64 m_presentationTimestamp;
    qint64 m_decompressionTimestamp;
    QSize m_timestampsTimeBase;
    QByteArray m_auxiliaryData;
};
