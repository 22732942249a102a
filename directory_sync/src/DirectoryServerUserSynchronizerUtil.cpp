#include "directory_sync/src/DirectoryServerUserSynchronizerUtil.h"

#include "engine/src/Engine.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserPictureEngine.h"
#include "foundation/input_validators/src/UserNameInputValidator.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserPropertyKey.h"
#include "model/users_rooms/src/UserStatus.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QHash>

namespace {

/// ISO 8601, then RFC 2822, then the date part of an LDAP GeneralizedTime
/// (19800131120000Z); each later reading is tried only when the one before failed.
QDate parseDateOfBirth(const QByteArray& value)
{
    const QString text = QString::fromUtf8(value);
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date;
    date = QDate::fromString(text, Qt::RFC2822Date);
    if (date.isValid())
        return date;
    return QDate::fromString(QString::fromUtf8(value.left(8)), QStringLiteral("yyyyMMdd"));
}

using TextSetter = void (UserProperties::*)(const QString&);
using ListSetter = void (UserProperties::*)(const QStringList&);

// The fields that take the first value as text, and those that take every value.
const QHash<UserPropertyKey::Value, TextSetter> kTextSetters = {
    { UserPropertyKey::Title, &UserProperties::setTitle },
    { UserPropertyKey::FirstName, &UserProperties::setFirstName },
    { UserPropertyKey::MiddleName, &UserProperties::setMiddleName },
    { UserPropertyKey::LastName, &UserProperties::setLastName },
    { UserPropertyKey::Nickname, &UserProperties::setNickname },
    { UserPropertyKey::JobTitle, &UserProperties::setJobTitle },
    { UserPropertyKey::JobDepartment, &UserProperties::setJobDepartment },
    { UserPropertyKey::JobDescription, &UserProperties::setJobDescription },
};
const QHash<UserPropertyKey::Value, ListSetter> kListSetters = {
    { UserPropertyKey::PhoneNumbers, &UserProperties::setPhoneNumbers },
    { UserPropertyKey::SocialProfileUrls, &UserProperties::setSocialProfileUrls },
    { UserPropertyKey::PostalAddresses, &UserProperties::setPostalAddresses },
};

QStringList allValuesAsText(const LdapAttribute& attribute)
{
    return attribute.isNull() ? QStringList() : attribute.values().toStringList();
}

} // namespace

DirectoryServerUserSynchronizerUtil::DirectoryServerUserSynchronizerUtil(Engine* engine,
    const QString& userName, const QString& passwordHash, const QList<LdapAttribute>& attributes)
    : m_engine(engine)
    , m_userName(userName)
    , m_passwordHash(passwordHash)
    , m_attributes(attributes)
{ }

bool DirectoryServerUserSynchronizerUtil::sync()
{
    if (!UserNameInputValidator().validate(m_userName).isValid()) {
        qWarning().noquote() << "Can't synchronize User from Directory Server due to unsupported "
                                "Orlimo user name (validation failure), userName: "
                + m_userName;
        return false;
    }
    createOrUpdateUser();
    createOrUpdateUserAvatar();
    return true;
}

QStringList DirectoryServerUserSynchronizerUtil::directoryAttributeNamesToSynchronize(
    Engine* engine)
{
    const DirectoryServerOptions options = engine->serverPropertyEngine()->directoryServerOptions();
    QStringList names { options.attrNameForUserAuth() };
    for (const UserPropertyKey& key : UserPropertyKey::all()) {
        const QString name = options.fieldMapping().value(key);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

LdapAttribute DirectoryServerUserSynchronizerUtil::findAttributeByAttributeName(
    const QString& name) const
{
    for (const LdapAttribute& attribute : m_attributes) {
        if (attribute.name() == name)
            return attribute;
    }
    return LdapAttribute();
}

QByteArray DirectoryServerUserSynchronizerUtil::firstValue(const QString& attributeName) const
{
    const LdapAttribute attribute = findAttributeByAttributeName(attributeName);
    if (attribute.isNull() || attribute.values().isEmpty())
        return QByteArray();
    return attribute.values().first().toByteArray();
}

UserProperties DirectoryServerUserSynchronizerUtil::fetchUserProperties() const
{
    const DirectoryServerOptions options
        = m_engine->serverPropertyEngine()->directoryServerOptions();
    const User user = m_engine->userEngine()->findUserByUserName(m_userName);
    UserProperties properties = user.isNull() ? UserProperties() : user.properties();

    for (const UserPropertyKey& key : UserPropertyKey::all()) {
        const QString attributeName = options.fieldMapping().value(key);
        if (attributeName.isEmpty())
            continue;
        const QByteArray first = firstValue(attributeName);
        if (const auto text = kTextSetters.constFind(key.value()); text != kTextSetters.cend())
            (properties.*text.value())(QString::fromUtf8(first));
        else if (const auto list = kListSetters.constFind(key.value()); list != kListSetters.cend())
            (properties.*list.value())(
                allValuesAsText(findAttributeByAttributeName(attributeName)));
        else if (key == UserPropertyKey::DateOfBirth)
            properties.setDateOfBirth(parseDateOfBirth(first));
        else if (key == UserPropertyKey::EmailAddresses)
            // Only the first address; without one the list holds one empty address.
            properties.setEmailAddress(QString::fromUtf8(first));
        // The permissions, the flags and the picture are not profile text.
    }
    return properties;
}

void DirectoryServerUserSynchronizerUtil::createOrUpdateUser()
{
    UserEngine* users = m_engine->userEngine();
    const User user = users->findUserByUserName(m_userName);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();

    if (user.isNull()) {
        qInfo().noquote() << "Creating User from Directory Server, userName: " + m_userName;
        UserProperties properties = fetchUserProperties();
        properties.setIsUserFromDirectoryServer(true);
        users->createUser(User(users->nextUserId(), m_userName, m_passwordHash, UserStatus::Active,
            false, properties, now, now));
        return;
    }

    const UserProperties properties = fetchUserProperties();
    // The engine keeps a salted stretch of the hash, never the given text itself: a given value
    // that verifies against the stored one is the same password, and the stored value is kept.
    // A fresh stretch of it would differ from the stored text and end every session of the user
    // as a password change does. The cheap text comparison comes first, so the stretch is
    // computed only for a hash that really differs from the stored text.
    // A given value already stretched (the directory login stretches off this thread) is a new
    // password when it is not the stored text.
    const bool isSamePassword = user.passwordHash() == m_passwordHash
        || (PasswordHashing::isLegacyHash(m_passwordHash)
            && PasswordHashing::matches(user.passwordHash(), m_passwordHash));
    if (isSamePassword && properties == user.properties())
        return;
    const QString passwordHash = isSamePassword ? user.passwordHash() : m_passwordHash;
    users->updateUser(User(user.userId(), user.userName(), passwordHash, user.status(),
        user.isAdmin(), properties, user.createdUtcMillis(), now));
}

void DirectoryServerUserSynchronizerUtil::createOrUpdateUserAvatar()
{
    const DirectoryServerOptions options
        = m_engine->serverPropertyEngine()->directoryServerOptions();
    const QString attributeName = options.fieldMapping().value(UserPropertyKey::UserAvatar);
    if (attributeName.isEmpty())
        return;
    const User user = m_engine->userEngine()->findUserByUserName(m_userName);
    if (user.isNull())
        return;

    UserPictureEngine* pictures = m_engine->userPictureEngine();
    const UserPicture current = pictures->findUserPictureByUserId(user.userId());
    const QByteArray imageData = firstValue(attributeName);
    if (imageData.isEmpty()) {
        // Deleting announces itself to every client even when there was nothing to delete.
        if (!current.isNull())
            pictures->deleteUserPictureByUserId(user.userId());
        return;
    }
    if (!current.isNull() && current.imageData() == imageData)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    pictures->createOrUpdateUserPicture(
        UserPicture(user.userId(), imageData, UserPictureProperties(), now, now));
}
