#pragma once

#include "foundation/misc/src/HostPort.h"
#include "model/permissions_options/src/DirectoryFieldMapping.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// The connection to the directory server from which users are synchronised and through which
/// directory users log in.
class DirectoryServerOptions
{
public:
    /// The null record.
    DirectoryServerOptions();
    DirectoryServerOptions(bool isDirectoryServerEnabled, const HostPort& hostPort,
        bool isSslEnabled, const QString& adminDn, const QString& adminPassword,
        const QString& baseDnForUserAuth, const QString& attrNameForUserAuth,
        bool isUserSyncEnabled, qint64 userSyncIntervalInMillis,
        const DirectoryFieldMapping& fieldMapping);

    bool isNull() const { return m_isNull; }
    bool isDirectoryServerEnabled() const { return m_isDirectoryServerEnabled; }
    const HostPort& hostPort() const { return m_hostPort; }
    bool isSslEnabled() const { return m_isSslEnabled; }
    const QString& adminDn() const { return m_adminDn; }
    const QString& adminPassword() const { return m_adminPassword; }
    const QString& baseDnForUserAuth() const { return m_baseDnForUserAuth; }
    const QString& attrNameForUserAuth() const { return m_attrNameForUserAuth; }
    bool isUserSyncEnabled() const { return m_isUserSyncEnabled; }
    qint64 userSyncIntervalInMillis() const { return m_userSyncIntervalInMillis; }
    const DirectoryFieldMapping& fieldMapping() const { return m_fieldMapping; }

    /// Port 636 with TLS, hourly synchronisation, the default field mapping; built once, shared.
    static const DirectoryServerOptions& defaultValue();

    /// The null record gives an empty byte string.
    QByteArray toByteArray() const;
    /// An empty input gives the null record silently; unreadable bytes log a critical message
    /// and give the null record.
    static DirectoryServerOptions fromByteArray(const QByteArray& bytes);

    bool operator==(const DirectoryServerOptions& other) const;
    bool operator!=(const DirectoryServerOptions& other) const { return !(*this == other); }

    /// The admin password shows as its length only.
    QString toString() const;

private:
    bool m_isNull;
    bool m_isDirectoryServerEnabled;
    HostPort m_hostPort;
    bool m_isSslEnabled;
    QString m_adminDn;
    QString m_adminPassword;
    QString m_baseDnForUserAuth;
    QString m_attrNameForUserAuth;
    bool m_isUserSyncEnabled;
    qint64 m_userSyncIntervalInMillis;
    DirectoryFieldMapping m_fieldMapping;
};
