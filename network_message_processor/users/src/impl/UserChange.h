#pragma once

#include "model/users_rooms/src/User.h"

#include <QString>
#include <QtGlobal>

class Engine;

namespace network_message_processor_impl {

/// A change of one stored user: starts from the user as stored, replaces the fields a request
/// changes and stamps the modification time when it is applied. Keeps id and creation time.
/// Main thread only.
class UserChange
{
public:
    /// The stored user, or a change whose isTargetMissing() is true when there is none.
    UserChange(qint64 userId, Engine* engine);

    bool isTargetMissing() const { return m_storedUser.isNull(); }
    const User& storedUser() const { return m_storedUser; }

    UserChange& setUserName(const QString& userName);
    /// The finished value to store (`PasswordHashing::storedForm`, made on the password pool).
    UserChange& setStoredPasswordHash(const QString& storedPasswordHash);
    UserChange& setStatus(const UserStatus& status);
    UserChange& setIsAdmin(bool isAdmin);
    UserChange& setProperties(const UserProperties& properties);
    const UserProperties& properties() const { return m_properties; }

    /// Writes the changed user through the engine, last modified now.
    void apply() const;

private:
    Engine* m_engine;
    User m_storedUser;
    QString m_userName;
    QString m_passwordHash;
    UserStatus m_status;
    bool m_isAdmin = false;
    UserProperties m_properties;
};

} // namespace network_message_processor_impl
