#pragma once

#include <QByteArray>
#include <QString>

/// The organisation's own Firebase project for Android push notifications, with the service
/// account that the server uses to obtain push credentials.
class CustomPushOptionsForAndroid
{
public:
    /// The null record: every text empty.
    CustomPushOptionsForAndroid();
    CustomPushOptionsForAndroid(const QString& projectId, const QString& applicationId,
        const QString& apiKey, const QString& privateKeyId, const QString& privateKey,
        const QString& clientEmail, const QString& tokenUri);

    bool isNull() const { return m_isNull; }
    const QString& projectId() const { return m_projectId; }
    const QString& applicationId() const { return m_applicationId; }
    const QString& apiKey() const { return m_apiKey; }
    const QString& privateKeyId() const { return m_privateKeyId; }
    const QString& privateKey() const { return m_privateKey; }
    const QString& clientEmail() const { return m_clientEmail; }
    const QString& tokenUri() const { return m_tokenUri; }

    /// The null record gives an empty byte string.
    QByteArray toByteArray() const;
    /// An empty input gives the null record silently; unreadable bytes log a critical message
    /// and give the null record.
    static CustomPushOptionsForAndroid fromByteArray(const QByteArray& bytes);

    bool operator==(const CustomPushOptionsForAndroid& other) const;
    bool operator!=(const CustomPushOptionsForAndroid& other) const { return !(*this == other); }

    /// The API key and the private key show as their lengths only.
    QString toString() const;

private:
    bool m_isNull;
    QString m_projectId;
    QString m_applicationId;
    QString m_apiKey;
    QString m_privateKeyId;
    QString m_privateKey;
    QString m_clientEmail;
    QString m_tokenUri;
};
