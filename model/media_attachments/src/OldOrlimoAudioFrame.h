#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// The older audio frame form, with a 64-bit sequence number and a capture time.
class OldOrlimoAudioFrame
{
public:
    OldOrlimoAudioFrame() = default;
    OldOrlimoAudioFrame(
        const QByteArray& encodedData, qint64 sequenceNumber, qint64 timestampUtcMillis);

    bool isNull() const { return m_isNull; }
    QByteArray encodedData() const { return m_encodedData; }
    qint64 sequenceNumber() const { return m_sequenceNumber; }
    qint64 timestampUtcMillis() const { return m_timestampUtcMillis; }

    QString toString() const;

private:
    bool m_isNull = true;
    QByteArray m_encodedData;
    qint64 m_sequenceNumber = -1;
    qint64 m_timestampUtcMillis = -1;
};
