/*
 * Keeps two registration flags with a null mark and turns them into an argument list of two bools
 * and back. The elements are known only by position, so toByteArray() and fromByteArray() must
 * keep the same order: enabled first, e-mail verification second. The null mark is not written;
 * after reading, it is set only when the bytes could not be read.
 */
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

UserSelfRegistrationOptions::UserSelfRegistrationOptions()
    : m_isNull(true)
    , m_isUserSelfRegistrationEnabled(false)
    , m_isEmailVerificationRequired(false)
{ }

UserSelfRegistrationOptions::UserSelfRegistrationOptions(
    bool isUserSelfRegistrationEnabled, bool isEmailVerificationRequired)
    : m_isNull(false)
    , m_isUserSelfRegistrationEnabled(isUserSelfRegistrationEnabled)
    , m_isEmailVerificationRequired(isEmailVerificationRequired)
{ }

const UserSelfRegistrationOptions& UserSelfRegistrationOptions::defaultValue()
{
    // Built at the first call; the language makes concurrent first calls wait until it is ready.
    static const UserSelfRegistrationOptions value(false, false);
    return value;
}

QByteArray UserSelfRegistrationOptions::toByteArray() const
{
    ArgList args;
    args.appendBool(m_isUserSelfRegistrationEnabled);
    args.appendBool(m_isEmailVerificationRequired);
    return args.data();
}

UserSelfRegistrationOptions UserSelfRegistrationOptions::fromByteArray(const QByteArray& bytes)
{
    ArgReader reader(bytes);
    const bool isUserSelfRegistrationEnabled = reader.nextBool();
    const bool isEmailVerificationRequired = reader.nextBool();
    // One check covers both reads above, so neither value may be used before it.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return UserSelfRegistrationOptions();
    }
    return UserSelfRegistrationOptions(isUserSelfRegistrationEnabled, isEmailVerificationRequired);
}

// The null mark counts too: the null record and defaultValue() hold the same two flags, yet they
// are unequal.
bool UserSelfRegistrationOptions::operator==(const UserSelfRegistrationOptions& other) const
{
    return m_isNull == other.m_isNull
        && m_isUserSelfRegistrationEnabled == other.m_isUserSelfRegistrationEnabled
        && m_isEmailVerificationRequired == other.m_isEmailVerificationRequired;
}

QString UserSelfRegistrationOptions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(
        QStringLiteral("m_isUserSelfRegistrationEnabled"), m_isUserSelfRegistrationEnabled);
    helper.append(QStringLiteral("m_isEmailVerificationRequired"), m_isEmailVerificationRequired);
    return helper.toString();
}
