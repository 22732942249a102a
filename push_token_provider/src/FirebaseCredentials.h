#pragma once

#include <QString>
#include <QUrl>

/// The identity of a Firebase service account: who signs the token request, with which key,
/// and where it is sent. A plain value; the default one is null. Its log form shows the private
/// key's size, never the key.
class FirebaseCredentials
{
public:
    /// The null credentials.
    FirebaseCredentials();
    FirebaseCredentials(const QString& projectId, const QString& privateKeyId,
        const QString& privateKey, const QString& clientEmail, const QUrl& tokenUri);

    bool isNull() const { return m_isNull; }
    const QString& projectId() const { return m_projectId; }
    const QString& privateKeyId() const { return m_privateKeyId; }
    /// PEM text; its line breaks may be the two characters backslash and "n".
    const QString& privateKey() const { return m_privateKey; }
    const QString& clientEmail() const { return m_clientEmail; }
    const QUrl& tokenUri() const { return m_tokenUri; }

    QString toString() const;

    /// Reads a service-account key file ("token_uri", "client_email", "private_key",
    /// "private_key_id", "project_id", all required and not blank); any fault is logged
    /// critical and gives the null credentials.
    static FirebaseCredentials fromJsonFile(const QString& path);

private:
    bool m_isNull;
    QString m_projectId;
    QString m_privateKeyId;
    QString m_privateKey;
    QString m_clientEmail;
    QUrl m_tokenUri;
};
