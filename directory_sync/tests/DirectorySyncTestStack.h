#pragma once

// What the directory tests share: the engine over a fresh temporary database, the directory
// options that point it at a test directory server, and short ways to build entries and users.

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "foundation/misc/src/HostPort.h"
#include "ldap/src/LdapAttribute.h"
#include "ldap/src/LdapAttributeValueList.h"
#include "model/permissions_options/src/DirectoryFieldMapping.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserPropertyKey.h"
#include "model/users_rooms/src/UserStatus.h"
#include "test_support/src/SlapdFixture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>

namespace directory_sync_test {

inline LdapAttribute attribute(const QString& name, std::initializer_list<QByteArray> values)
{
    return LdapAttribute(name, LdapAttributeValueList::createFrom(QList<QByteArray>(values)));
}

/// The default mapping with the names the test server's schemas use where they differ.
inline DirectoryFieldMapping schemaFieldMapping()
{
    DirectoryFieldMapping mapping = DirectoryFieldMapping::defaultValue();
    for (const UserPropertyKey& key : UserPropertyKey::all()) {
        const QString name = mapping.value(key);
        if (!name.isEmpty())
            mapping.insert(key, test_support::SlapdFixture::schemaAttributeName(name));
    }
    return mapping;
}

struct DirectoryOptions
{
    bool enabled = true;
    bool syncEnabled = true;
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;
    bool tls = false;
    QString adminDn;
    QString adminPassword;
    QString baseDn;
    QString userNameAttribute = QStringLiteral("uid");
    qint64 intervalMillis = 3600000;
    DirectoryFieldMapping mapping = schemaFieldMapping();

    /// Plain LDAP to the fixture, bound as its size-limited administrator, users under people.
    static DirectoryOptions forServer(const test_support::SlapdFixture& server)
    {
        DirectoryOptions options;
        options.port = server.port();
        options.adminDn = server.adminDn();
        options.adminPassword = server.adminPassword();
        options.baseDn = server.peopleDn();
        return options;
    }

    DirectoryServerOptions toOptions() const
    {
        return DirectoryServerOptions(enabled, HostPort(host, port), tls, adminDn, adminPassword,
            baseDn, userNameAttribute, syncEnabled, intervalMillis, mapping);
    }
};

class DirectorySyncTestStack
{
public:
    Engine* engine() const { return m_stack.engine(); }
    UserEngine* users() const { return engine()->userEngine(); }

    void setOptions(const DirectoryOptions& options)
    {
        engine()->serverPropertyEngine()->setDirectoryServerOptions(options.toOptions());
    }

    /// A user made the way the server makes one, with a known password.
    User createUser(const QString& userName, bool isFromDirectory,
        const UserStatus& status = UserStatus::Active,
        const QString& password = QStringLiteral("local-password"))
    {
        UserProperties properties;
        properties.setIsUserFromDirectoryServer(isFromDirectory);
        const qint64 userId = users()->nextUserId();
        users()->createUser(User(
            userId, userName, User::passwordHash(password), status, false, properties, 1000, 2000));
        return users()->findUserByUserId(userId);
    }

    User user(const QString& userName) const { return users()->findUserByUserName(userName); }

private:
    engine_test::EngineTestStack m_stack;
};

} // namespace directory_sync_test
