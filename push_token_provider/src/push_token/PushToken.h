#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

/// A short-lived bearer credential of a push service and the instant it expires. A plain value;
/// the default one is null. Its log form shows the token's size, never the token.
class PushToken
{
public:
    /// The null token.
    PushToken();
    /// Not null, even for an empty access token.
    PushToken(const QByteArray& accessToken, const QDateTime& expiresAt);

    bool isNull() const { return m_isNull; }
    const QByteArray& accessToken() const { return m_accessToken; }
    const QDateTime& expiresAt() const { return m_expiresAt; }

    bool operator==(const PushToken& other) const;
    bool operator!=(const PushToken& other) const { return !(*this == other); }

    QString toString() const;

private:
    bool m_isNull;
    QByteArray m_accessToken;
    QDateTime m_expiresAt;
};

Q_DECLARE_METATYPE(PushToken)
