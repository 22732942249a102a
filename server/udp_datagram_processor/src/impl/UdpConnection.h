#pragma once

#include "model/media_attachments/src/UserIntercomSummary.h"
#include "qtaux_network/src/AesCrypt.h"
#include "server/udp_datagram_processor/src/impl/UdpReplayWindow.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QtGlobal>

namespace udp_datagram_processor_impl {

/// The relay's record of one user session: its key, its intercom summary, its echo switch, the
/// client address of its latest valid datagram and its audio stream numbers. Relay thread only.
class UdpConnection
{
public:
    UdpConnection(
        qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash);
    UdpConnection(const UdpConnection&) = delete;
    UdpConnection& operator=(const UdpConnection&) = delete;

    qint64 userId() const { return m_userId; }
    const QByteArray& userSessionId() const { return m_userSessionId; }
    const QByteArray& userSessionIdHash() const { return m_userSessionIdHash; }

    const UserIntercomSummary& userIntercomSummary() const { return m_userIntercomSummary; }
    void setUserIntercomSummary(const UserIntercomSummary& summary)
    {
        m_userIntercomSummary = summary;
    }

    bool isVoiceEchoEnabled() const { return m_isVoiceEchoEnabled; }
    void setVoiceEchoEnabled(bool isEnabled) { m_isVoiceEchoEnabled = isEnabled; }

    const QHostAddress& clientAddress() const { return m_clientAddress; }
    quint16 clientPort() const { return m_clientPort; }
    /// False until the first valid datagram of the session has arrived.
    bool hasClientAddress() const { return m_clientPort != 0 && !m_clientAddress.isNull(); }
    void setClientAddress(const QHostAddress& address, quint16 port);

    const QByteArray& udpCryptKey() const { return m_udpCryptKey; }
    /// Also forgets the initialization vectors seen under the previous key.
    void setUdpCryptKey(const QByteArray& key);

    /// Empty on failure, after the cipher's own log line.
    QByteArray encryptData(const QByteArray& data);
    QByteArray decryptData(const QByteArray& data);

    /// The initialization vectors of the session's recent valid datagrams.
    UdpReplayWindow& replayWindow() { return m_replayWindow; }

    /// The stream number of this session's audio to the room (-1: all its talk rooms), handed
    /// out from the process-wide counter on first use and kept until the connection goes.
    qint32 ssrcByRoomId(qint64 roomId);

private:
    const qint64 m_userId;
    const QByteArray m_userSessionId;
    const QByteArray m_userSessionIdHash;
    QMap<qint64, qint32> m_ssrcByRoomId;
    UserIntercomSummary m_userIntercomSummary;
    bool m_isVoiceEchoEnabled = false;
    QHostAddress m_clientAddress;
    quint16 m_clientPort = 0;
    QByteArray m_udpCryptKey;
    AesCrypt m_aesCrypt;
    UdpReplayWindow m_replayWindow;
};

} // namespace udp_datagram_processor_impl
