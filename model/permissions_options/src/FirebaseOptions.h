#pragma once

#include <QString>

/// The part of the custom Android push options that clients are given; three empty texts mean
/// that no custom project is in use.
class FirebaseOptions
{
public:
    FirebaseOptions(const QString& projectId, const QString& applicationId, const QString& apiKey);

    const QString& projectId() const { return m_projectId; }
    const QString& applicationId() const { return m_applicationId; }
    const QString& apiKey() const { return m_apiKey; }

    bool operator==(const FirebaseOptions& other) const;
    bool operator!=(const FirebaseOptions& other) const { return !(*this == other); }

    /// The API key shows as its length only.
    QString toString() const;

private:
    QString m_projectId;
    QString m_applicationId;
    QString m_apiKey;
};
