/*
 * Draws, compares and prints one issued verification code. The code is drawn once, in the
 * constructor, and no method here changes a record afterwards, so what is mailed is exactly what
 * matches() later compares with the client's input. The age of a record is not judged here; only
 * its time of issue is kept.
 */
#include "network_message_processor/registration/src/impl/EmailAddressVerificationData.h"

#include "foundation/prime/src/RandomUtil.h"
#include "foundation/prime/src/ToStringHelper.h"

namespace network_message_processor_impl {

namespace {
// Hexadecimal output keeps leading zeros (a byte of 10 gives "0A"), so the code is 16 characters
// long whatever the bytes are.
constexpr int kVerificationCodeByteCount = 8;
} // namespace

EmailAddressVerificationData::EmailAddressVerificationData(
    const QString& userName, const QString& emailAddress, qint64 createdUtcInMillis)
    : m_isNull(false)
    , m_userName(userName)
    , m_emailAddress(emailAddress)
    , m_verificationCode(QString::fromLatin1(
          RandomUtil::randomByteArray(kVerificationCodeByteCount).toHex().toUpper()))
    , m_createdUtcInMillis(createdUtcInMillis)
{ }

bool EmailAddressVerificationData::matches(
    const QString& userName, const QString& emailAddress, const QString& verificationCode) const
{
    // The null test is needed: a null record holds empty strings, so three empty arguments would
    // otherwise match it.
    return !m_isNull && m_userName == userName && m_emailAddress == emailAddress
        && m_verificationCode == verificationCode;
}

QString EmailAddressVerificationData::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_userName"), m_userName);
    helper.append(QStringLiteral("m_emailAddress"), m_emailAddress);
    helper.append(QStringLiteral("m_verificationCode.size()"), qint64(m_verificationCode.size()));
    helper.append(QStringLiteral("m_createdUtcInMillis"), m_createdUtcInMillis);
    return helper.toString();
}

} // namespace network_message_processor_impl
