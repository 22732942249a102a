#pragma once

#include <QByteArray>
#include <QtGlobal>

/// One user's web API bearer token, kept only as the SHA-1 digest of the token data.
class WebApiAccessToken
{
public:
    /// The null token.
    WebApiAccessToken();
    WebApiAccessToken(qint64 userId, qint64 expireUtcInMillis, const QByteArray& tokenDataHash);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    /// -1 for a token without expiry.
    qint64 expireUtcInMillis() const { return m_expireUtcInMillis; }
    const QByteArray& tokenDataHash() const { return m_tokenDataHash; }

    /// The null token gives an empty byte string.
    QByteArray toByteArray() const;
    /// Unreadable bytes (an empty input included) log "Wrong args" and give the null token.
    static WebApiAccessToken fromByteArray(const QByteArray& bytes);

private:
    bool m_isNull;
    qint64 m_userId;
    qint64 m_expireUtcInMillis;
    QByteArray m_tokenDataHash;
};
