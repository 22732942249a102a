/*
 * Keeps the settings of a directory server connection in one value and turns them into a byte
 * string and back. The byte form is a plain sequence without keys, so toByteArray() and
 * fromByteArray() must handle the same values in the same order and with the same types. The null
 * record maps to the empty byte string in both directions, and input that cannot be read also ends
 * as the null record. The field mapping travels inside as a nested byte array in its own format.
 */
#include "model/permissions_options/src/DirectoryServerOptions.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

// The flags and the interval have no initial value of their own, so they are set here. A record
// built by the other constructor from the same values still differs from this one, because
// operator== compares m_isNull too.
DirectoryServerOptions::DirectoryServerOptions()
    : m_isNull(true)
    , m_isDirectoryServerEnabled(false)
    , m_isSslEnabled(false)
    , m_isUserSyncEnabled(false)
    , m_userSyncIntervalInMillis(0)
{ }

// The result is non-null even when every argument is empty or false. Four QString parameters stand
// side by side, so swapped arguments compile without a warning.
DirectoryServerOptions::DirectoryServerOptions(bool isDirectoryServerEnabled,
    const HostPort& hostPort, bool isSslEnabled, const QString& adminDn,
    const QString& adminPassword, const QString& baseDnForUserAuth,
    const QString& attrNameForUserAuth, bool isUserSyncEnabled, qint64 userSyncIntervalInMillis,
    const DirectoryFieldMapping& fieldMapping)
    : m_isNull(false)
    , m_isDirectoryServerEnabled(isDirectoryServerEnabled)
    , m_hostPort(hostPort)
    , m_isSslEnabled(isSslEnabled)
    , m_adminDn(adminDn)
    , m_adminPassword(adminPassword)
    , m_baseDnForUserAuth(baseDnForUserAuth)
    , m_attrNameForUserAuth(attrNameForUserAuth)
    , m_isUserSyncEnabled(isUserSyncEnabled)
    , m_userSyncIntervalInMillis(userSyncIntervalInMillis)
    , m_fieldMapping(fieldMapping)
{ }

const DirectoryServerOptions& DirectoryServerOptions::defaultValue()
{
    // The directory server itself starts switched off, with no host, while TLS and synchronisation
    // are already on for the moment it is enabled. The interval is 60 * 60 * 1000 = 3600000
    // milliseconds.
    static const DirectoryServerOptions value(false, HostPort(QString(), 636), true, QString(),
        QString(), QString(), QString(), true, 3600000, DirectoryFieldMapping::defaultValue());
    return value;
}

QByteArray DirectoryServerOptions::toByteArray() const
{
    // Without this exit a null record would be written as a row of empty values and come back as a
    // non-null one.
    if (m_isNull)
        return QByteArray();
    ArgList args;
    args.appendBool(m_isDirectoryServerEnabled);
    // Host and port are two separate entries, which makes eleven entries for ten constructor
    // arguments.
    args.appendString(m_hostPort.m_host);
    args.appendUInt16(m_hostPort.m_port);
    args.appendBool(m_isSslEnabled);
    args.appendString(m_adminDn);
    args.appendString(m_adminPassword);
    args.appendString(m_baseDnForUserAuth);
    args.appendString(m_attrNameForUserAuth);
    args.appendBool(m_isUserSyncEnabled);
    args.appendInt64(m_userSyncIntervalInMillis);
    args.appendByteArray(m_fieldMapping.toByteArray());
    return args.data();
}

DirectoryServerOptions DirectoryServerOptions::fromByteArray(const QByteArray& bytes)
{
    // Handled before a reader exists, so that a stored null record does not cause a critical
    // message.
    if (bytes.isEmpty())
        return DirectoryServerOptions();
    ArgReader reader(bytes);
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return DirectoryServerOptions();
    }
    // Each call takes the next value, so the reads stand in separate statements: C++ does not fix
    // the order in which function arguments are evaluated.
    const bool isDirectoryServerEnabled = reader.nextBool();
    const QString host = reader.nextString();
    const quint16 port = reader.nextUInt16();
    const bool isSslEnabled = reader.nextBool();
    const QString adminDn = reader.nextString();
    const QString adminPassword = reader.nextString();
    const QString baseDnForUserAuth = reader.nextString();
    const QString attrNameForUserAuth = reader.nextString();
    const bool isUserSyncEnabled = reader.nextBool();
    const qint64 userSyncIntervalInMillis = reader.nextInt64();
    const QByteArray fieldMappingBytes = reader.nextByteArray();
    // One check after the last read stands for all eleven; nothing that was read is used before
    // it.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return DirectoryServerOptions();
    }
    // An unreadable mapping does not discard the record: the connection settings are kept and the
    // mapping gets empty attribute names.
    return DirectoryServerOptions(isDirectoryServerEnabled, HostPort(host, port), isSslEnabled,
        adminDn, adminPassword, baseDnForUserAuth, attrNameForUserAuth, isUserSyncEnabled,
        userSyncIntervalInMillis, DirectoryFieldMapping::fromByteArray(fieldMappingBytes));
}

bool DirectoryServerOptions::operator==(const DirectoryServerOptions& other) const
{
    // The password takes part, so a changed password alone makes two records different. A new
    // member must be added here as well as to both byte conversions and toString().
    return m_isNull == other.m_isNull
        && m_isDirectoryServerEnabled == other.m_isDirectoryServerEnabled
        && m_hostPort == other.m_hostPort && m_isSslEnabled == other.m_isSslEnabled
        && m_adminDn == other.m_adminDn && m_adminPassword == other.m_adminPassword
        && m_baseDnForUserAuth == other.m_baseDnForUserAuth
        && m_attrNameForUserAuth == other.m_attrNameForUserAuth
        && m_isUserSyncEnabled == other.m_isUserSyncEnabled
        && m_userSyncIntervalInMillis == other.m_userSyncIntervalInMillis
        && m_fieldMapping == other.m_fieldMapping;
}

QString DirectoryServerOptions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_isDirectoryServerEnabled"), m_isDirectoryServerEnabled);
    helper.append(QStringLiteral("m_hostPort.toString()"), m_hostPort.toString());
    helper.append(QStringLiteral("m_isSslEnabled"), m_isSslEnabled);
    helper.append(QStringLiteral("m_adminDn"), m_adminDn);
    helper.append(
        QStringLiteral("m_adminPassword.size()"), QString::number(m_adminPassword.size()));
    helper.append(QStringLiteral("m_baseDnForUserAuth"), m_baseDnForUserAuth);
    helper.append(QStringLiteral("m_attrNameForUserAuth"), m_attrNameForUserAuth);
    helper.append(QStringLiteral("m_isUserSyncEnabled"), m_isUserSyncEnabled);
    helper.append(
        QStringLiteral("m_userSyncIntervalInMillis"), QString::number(m_userSyncIntervalInMillis));
    helper.append(QStringLiteral("m_fieldMapping.toString()"), m_fieldMapping.toString());
    return helper.toString();
}
