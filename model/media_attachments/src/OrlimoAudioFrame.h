#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// One Opus packet with its RTP sequence number and timestamp.
class OrlimoAudioFrame
{
public:
    OrlimoAudioFrame() = default;
    OrlimoAudioFrame(
        const QByteArray& encodedData, quint16 rtpSequenceNumber, quint32 rtpTimestamp);

    bool isNull() const { return m_isNull; }
    QByteArray encodedData() const { return m_encodedData; }
    quint16 rtpSequenceNumber() const { return m_rtpSequenceNumber; }
    quint32 rtpTimestamp() const { return m_rtpTimestamp; }

    /// 1 for mono, 2 for stereo, from the packet's table-of-contents byte; 0 without data.
    int channelCount() const;

    QString toString() const;

private:
    bool m_isNull = true;
    QByteArray m_encodedData;
    quint16 m_rtpSequenceNumber = 0;
    quint32 m_rtpTimestamp = 0;
};
