#pragma once

#include <QByteArray>
#include <QString>

/// The three echo switches of one user session.
class UserSessionDiagnosticSettings
{
public:
    UserSessionDiagnosticSettings() = default;
    UserSessionDiagnosticSettings(
        bool isVoiceEchoEnabled, bool isScreenSharingEchoEnabled, bool isVideoEchoEnabled);

    bool isNull() const { return m_isNull; }
    bool isVoiceEchoEnabled() const { return m_isVoiceEchoEnabled; }
    bool isScreenSharingEchoEnabled() const { return m_isScreenSharingEchoEnabled; }
    bool isVideoEchoEnabled() const { return m_isVideoEchoEnabled; }

    /// The null flag is not written: the null value reads back as all switches off.
    QByteArray toByteArray() const;
    /// Unreadable bytes log critically and give the null value; a missing video switch is off.
    static UserSessionDiagnosticSettings fromByteArray(const QByteArray& bytes);

    bool operator==(const UserSessionDiagnosticSettings& other) const = default;

    QString toString() const;

private:
    bool m_isNull = true;
    bool m_isVoiceEchoEnabled = false;
    bool m_isScreenSharingEchoEnabled = false;
    bool m_isVideoEchoEnabled = false;
};
