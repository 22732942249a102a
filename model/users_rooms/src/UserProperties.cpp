/*
 * Moves a user's profile between memory, its byte form and a log text, and offers clean-up for
 * profile texts. toByteArray and fromByteArray mirror each other through an ArgMap keyed by
 * UserPropertyKey, so a field has to appear in both with the same key and value type, and in
 * operator== to count in comparisons. Reading starts from a default object: bytes that are no map
 * leave it as constructed, and an absent key takes the fallback given at its line. The simplified
 * functions are static and change no profile; a caller has to store their result.
 */
#include "model/users_rooms/src/UserProperties.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/users_rooms/src/UserPropertyKey.h"
#include "serialization/src/ArgMap.h"

namespace {

// Stored dates that are not valid (the null date above all) travel as this Julian day.
const qint32 kInvalidJulianDay = -1;

// Entries "a" and "b" give {a, b}, and an empty list gives {}. Commas inside an entry are not
// escaped, so the text is for reading, not for parsing back.
QString listText(const QStringList& list)
{
    return QLatin1Char('{') + list.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

// Only the two flags need a value here; the other fields are class types whose own default
// constructors run, which leave the texts and lists empty and the date null.
UserProperties::UserProperties()
    : m_isUserForcedToChangeItsPassword(false)
    , m_isUserFromDirectoryServer(false)
{ }

QString UserProperties::emailAddress() const
{
    // first() needs a non-empty list, so the empty case is split off. The first entry is returned
    // even when it is itself empty.
    return m_emailAddresses.isEmpty() ? QString(QLatin1String("")) : m_emailAddresses.first();
}

void UserProperties::setEmailAddress(const QString& emailAddress)
{
    // The list ends up with exactly one entry, so after an empty argument emailAddresses() is
    // still not an empty list, and further addresses set before are lost.
    m_emailAddresses = QStringList { emailAddress };
}

bool UserProperties::operator==(const UserProperties& other) const
{
    // The lists compare by order as well: the same two phone numbers swapped make the properties
    // unequal.
    return m_title == other.m_title && m_firstName == other.m_firstName
        && m_middleName == other.m_middleName && m_lastName == other.m_lastName
        && m_nickname == other.m_nickname && m_dateOfBirth == other.m_dateOfBirth
        && m_jobTitle == other.m_jobTitle && m_jobDepartment == other.m_jobDepartment
        && m_jobDescription == other.m_jobDescription && m_phoneNumbers == other.m_phoneNumbers
        && m_emailAddresses == other.m_emailAddresses
        && m_socialProfileUrls == other.m_socialProfileUrls
        && m_postalAddresses == other.m_postalAddresses
        && m_personalGlobalPermissions == other.m_personalGlobalPermissions
        && m_isUserForcedToChangeItsPassword == other.m_isUserForcedToChangeItsPassword
        && m_isUserFromDirectoryServer == other.m_isUserFromDirectoryServer;
}

QString UserProperties::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_title"), m_title);
    helper.append(QStringLiteral("m_firstName"), m_firstName);
    helper.append(QStringLiteral("m_middleName"), m_middleName);
    helper.append(QStringLiteral("m_lastName"), m_lastName);
    helper.append(QStringLiteral("m_nickname"), m_nickname);
    helper.append(QStringLiteral("m_dateOfBirth.toString()"), m_dateOfBirth.toString());
    helper.append(QStringLiteral("m_jobTitle"), m_jobTitle);
    helper.append(QStringLiteral("m_jobDepartment"), m_jobDepartment);
    helper.append(QStringLiteral("m_jobDescription"), m_jobDescription);
    helper.append(QStringLiteral("m_phoneNumbers"), listText(m_phoneNumbers));
    helper.append(QStringLiteral("m_emailAddresses"), listText(m_emailAddresses));
    helper.append(QStringLiteral("m_socialProfileUrls"), listText(m_socialProfileUrls));
    helper.append(QStringLiteral("m_postalAddresses"), listText(m_postalAddresses));
    helper.append(QStringLiteral("m_personalGlobalPermissions.toString()"),
        m_personalGlobalPermissions.toString());
    helper.append(
        QStringLiteral("m_isUserForcedToChangeItsPassword"), m_isUserForcedToChangeItsPassword);
    helper.append(QStringLiteral("m_isUserFromDirectoryServer"), m_isUserFromDirectoryServer);
    return helper.toString();
}

QByteArray UserProperties::toByteArray() const
{
    ArgMap map;
    map.insertString(UserPropertyKey::Title, m_title);
    map.insertString(UserPropertyKey::FirstName, m_firstName);
    map.insertString(UserPropertyKey::MiddleName, m_middleName);
    map.insertString(UserPropertyKey::LastName, m_lastName);
    map.insertString(UserPropertyKey::Nickname, m_nickname);
    // The date travels as a day number: 1 January 2000 becomes 2451545. An invalid date has no day
    // number of its own, hence the marker.
    map.insertInt32(UserPropertyKey::DateOfBirth,
        m_dateOfBirth.isValid() ? static_cast<qint32>(m_dateOfBirth.toJulianDay())
                                : kInvalidJulianDay);
    map.insertString(UserPropertyKey::JobTitle, m_jobTitle);
    map.insertString(UserPropertyKey::JobDepartment, m_jobDepartment);
    map.insertString(UserPropertyKey::JobDescription, m_jobDescription);
    map.insertStringList(UserPropertyKey::PhoneNumbers, m_phoneNumbers);
    map.insertStringList(UserPropertyKey::EmailAddresses, m_emailAddresses);
    map.insertStringList(UserPropertyKey::SocialProfileUrls, m_socialProfileUrls);
    map.insertStringList(UserPropertyKey::PostalAddresses, m_postalAddresses);
    map.insertByteArray(
        UserPropertyKey::PersonalGlobalPermissions, m_personalGlobalPermissions.toByteArray());
    map.insertBool(
        UserPropertyKey::IsUserForcedToChangeItsPassword, m_isUserForcedToChangeItsPassword);
    map.insertBool(UserPropertyKey::IsUserFromDirectoryServer, m_isUserFromDirectoryServer);
    return map.toByteArray();
}

UserProperties UserProperties::fromByteArray(const QByteArray& bytes)
{
    UserProperties result;
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map))
        return result;
    result.m_title = map.getString(UserPropertyKey::Title, QString());
    result.m_firstName = map.getString(UserPropertyKey::FirstName, QString());
    result.m_middleName = map.getString(UserPropertyKey::MiddleName, QString());
    result.m_lastName = map.getString(UserPropertyKey::LastName, QString());
    result.m_nickname = map.getString(UserPropertyKey::Nickname, QString());
    // An absent key reads as Julian day 0, a valid (ancient) date: older rows depend on it.
    const qint32 julianDay = map.getInt32(UserPropertyKey::DateOfBirth, 0);
    // The marker must be caught before fromJulianDay, which would turn -1 into a valid date, the
    // day before day 0.
    result.m_dateOfBirth
        = julianDay == kInvalidJulianDay ? QDate() : QDate::fromJulianDay(julianDay);
    result.m_jobTitle = map.getString(UserPropertyKey::JobTitle, QString());
    result.m_jobDepartment = map.getString(UserPropertyKey::JobDepartment, QString());
    result.m_jobDescription = map.getString(UserPropertyKey::JobDescription, QString());
    result.m_phoneNumbers = map.getStringList(UserPropertyKey::PhoneNumbers, QStringList());
    result.m_emailAddresses = map.getStringList(UserPropertyKey::EmailAddresses, QStringList());
    result.m_socialProfileUrls
        = map.getStringList(UserPropertyKey::SocialProfileUrls, QStringList());
    result.m_postalAddresses = map.getStringList(UserPropertyKey::PostalAddresses, QStringList());
    // An absent key hands an empty byte array to GlobalPermissions::fromByteArray, which then
    // decides the permissions.
    result.m_personalGlobalPermissions = GlobalPermissions::fromByteArray(
        map.getByteArray(UserPropertyKey::PersonalGlobalPermissions, QByteArray()));
    result.m_isUserForcedToChangeItsPassword
        = map.getBool(UserPropertyKey::IsUserForcedToChangeItsPassword, false);
    result.m_isUserFromDirectoryServer
        = map.getBool(UserPropertyKey::IsUserFromDirectoryServer, false);
    return result;
}

QString UserProperties::simplified(const QString& text)
{
    // "  Ann   Lee " becomes "Ann Lee". Blanks alone become the null text, so a missing value has
    // one form whether the input was null, empty or white space.
    const QString result = text.simplified();
    return result.isEmpty() ? QString() : result;
}

QStringList UserProperties::simplified(const QStringList& texts)
{
    QStringList result;
    for (const QString& text : texts) {
        const QString entry = simplified(text);
        // Entries are compared after clean-up and with case: " a  b", "a b", "" and "A b" give "a
        // b" and "A b". The first occurrence keeps its place.
        if (!entry.isEmpty() && !result.contains(entry))
            result.append(entry);
    }
    return result;
}
