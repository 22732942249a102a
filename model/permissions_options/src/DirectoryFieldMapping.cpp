/*
 * Maps user properties to directory attribute names, keyed by the property's integer value. The
 * constructor enters every listed key with an empty name, and defaultValue() and fromByteArray()
 * start from that state and overwrite entries through insert(). An unmapped property is therefore
 * present with an empty text. The byte form is a run of number and text pairs with no count in
 * front, read until the input ends.
 */
#include "model/permissions_options/src/DirectoryFieldMapping.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>
#include <QStringList>

DirectoryFieldMapping::DirectoryFieldMapping()
{
    for (const UserPropertyKey& key : userPropertyKeys())
        m_map.insert(key.value(), QString());
}

const QList<UserPropertyKey>& DirectoryFieldMapping::userPropertyKeys()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<UserPropertyKey> keys {
        UserPropertyKey::FirstName,
        UserPropertyKey::MiddleName,
        UserPropertyKey::LastName,
        UserPropertyKey::Title,
        UserPropertyKey::UserAvatar,
        UserPropertyKey::Nickname,
        UserPropertyKey::DateOfBirth,
        UserPropertyKey::JobTitle,
        UserPropertyKey::JobDepartment,
        UserPropertyKey::JobDescription,
        UserPropertyKey::PhoneNumbers,
        UserPropertyKey::EmailAddresses,
        UserPropertyKey::SocialProfileUrls,
        UserPropertyKey::PostalAddresses,
    };
    return keys;
}

DirectoryFieldMapping DirectoryFieldMapping::defaultValue()
{
    // Ten of the fourteen keys get a name; Title, DateOfBirth, JobDescription and
    // SocialProfileUrls keep the empty text from the constructor.
    DirectoryFieldMapping mapping;
    mapping.insert(UserPropertyKey::FirstName, QStringLiteral("givenName"));
    mapping.insert(UserPropertyKey::MiddleName, QStringLiteral("initials"));
    mapping.insert(UserPropertyKey::LastName, QStringLiteral("sn"));
    mapping.insert(UserPropertyKey::UserAvatar, QStringLiteral("thumbnailPhoto"));
    mapping.insert(UserPropertyKey::Nickname, QStringLiteral("displayName"));
    mapping.insert(UserPropertyKey::JobTitle, QStringLiteral("title"));
    mapping.insert(UserPropertyKey::JobDepartment, QStringLiteral("department"));
    mapping.insert(UserPropertyKey::PhoneNumbers, QStringLiteral("telephoneNumber"));
    mapping.insert(UserPropertyKey::EmailAddresses, QStringLiteral("mail"));
    mapping.insert(UserPropertyKey::PostalAddresses, QStringLiteral("streetAddress"));
    return mapping;
}

void DirectoryFieldMapping::insert(const UserPropertyKey& key, const QString& attributeName)
{
    // Replaces the name already held for the key.
    m_map.insert(key.value(), attributeName);
}

QString DirectoryFieldMapping::value(const UserPropertyKey& key) const
{
    // A key that is not in the map also gives an empty text, so callers cannot tell it from an
    // unmapped one.
    return m_map.value(key.value());
}

QByteArray DirectoryFieldMapping::toByteArray() const
{
    ArgList args;
    // Empty names are written too. Keys go out as 16-bit numbers, so property values must fit that
    // range.
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        args.appendInt16(it.key());
        args.appendString(it.value());
    }
    return args.data();
}

DirectoryFieldMapping DirectoryFieldMapping::fromByteArray(const QByteArray& bytes)
{
    // Keys missing from the bytes stay empty and do not take the names from defaultValue(). If a
    // key occurs twice, the later pair wins.
    DirectoryFieldMapping mapping;
    ArgReader reader(bytes);
    while (reader.hasNext()) {
        const UserPropertyKey key = UserPropertyKey::fromInt(reader.nextInt16());
        const QString attributeName = reader.nextString();
        mapping.insert(key, attributeName);
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        // Pairs read before the error are dropped with the local mapping; the result has only
        // empty names.
        return DirectoryFieldMapping();
    }
    return mapping;
}

QString DirectoryFieldMapping::toString() const
{
    QStringList entries;
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        // The map holds plain integers, so the key is rebuilt to get its name; the cast takes the
        // number as it is, without going through fromInt().
        const UserPropertyKey key(static_cast<UserPropertyKey::Value>(it.key()));
        entries.append(key.name() + QLatin1Char('=') + it.value());
    }
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}
