/*
 * Builds the changed version of one stored user. The constructor copies the stored values, the
 * setters overwrite those copies and return the object for chaining, and apply() hands the result
 * to the user engine as one complete User. Nothing is written before apply(), and a write to the
 * same user made between construction and apply() would be overwritten.
 */
#include "network_message_processor/users/src/impl/UserChange.h"

#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"

#include <QDateTime>

namespace network_message_processor_impl {

// The copies are read from m_storedUser, so it must stay declared before them in the class.
UserChange::UserChange(qint64 userId, Engine* engine)
    : m_engine(engine)
    , m_storedUser(engine->userEngine()->findUserByUserId(userId))
    , m_userName(m_storedUser.userName())
    , m_passwordHash(m_storedUser.passwordHash())
    , m_status(m_storedUser.status())
    , m_isAdmin(m_storedUser.isAdmin())
    , m_properties(m_storedUser.properties())
{ }

UserChange& UserChange::setUserName(const QString& userName)
{
    m_userName = userName;
    return *this;
}

UserChange& UserChange::setStoredPasswordHash(const QString& storedPasswordHash)
{
    m_passwordHash = storedPasswordHash;
    return *this;
}

UserChange& UserChange::setStatus(const UserStatus& status)
{
    m_status = status;
    return *this;
}

UserChange& UserChange::setIsAdmin(bool isAdmin)
{
    m_isAdmin = isAdmin;
    return *this;
}

UserChange& UserChange::setProperties(const UserProperties& properties)
{
    m_properties = properties;
    return *this;
}

void UserChange::apply() const
{
    m_engine->userEngine()->updateUser(
        User(m_storedUser.userId(), m_userName, m_passwordHash, m_status, m_isAdmin, m_properties,
            m_storedUser.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch()));
}

} // namespace network_message_processor_impl
