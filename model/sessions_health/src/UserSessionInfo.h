#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// The public description of one user session: the hash of its id (never the id itself), its
/// creation time, the client's IPv4 address and the client type's number.
class UserSessionInfo
{
public:
    UserSessionInfo() = default;
    UserSessionInfo(const QByteArray& userSessionIdHash, qint64 userSessionCreatedUtcInMillis,
        quint32 clientIpV4Address, qint8 clientType);

    bool isNull() const { return m_isNull; }
    QByteArray userSessionIdHash() const { return m_userSessionIdHash; }
    qint64 userSessionCreatedUtcInMillis() const { return m_userSessionCreatedUtcInMillis; }
    /// The first octet in the high byte.
    quint32 clientIpV4Address() const { return m_clientIpV4Address; }
    /// The number of the session's ClientType.
    qint8 clientType() const { return m_clientType; }

    bool operator==(const UserSessionInfo& other) const = default;

    QString toString() const;

private:
    bool m_isNull = true;
    QByteArray m_userSessionIdHash;
    qint64 m_userSessionCreatedUtcInMillis = 0;
    quint32 m_clientIpV4Address = 0;
    qint8 m_clientType = 0;
};
