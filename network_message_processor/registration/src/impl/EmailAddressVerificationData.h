#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace network_message_processor_impl {

/// One issued e-mail verification code: the user name and address it was issued for, exactly
/// as the client sent them, the code and the moment of issue. The default value is the null
/// record that stands for a missing one.
class EmailAddressVerificationData
{
public:
    EmailAddressVerificationData() = default;
    /// Draws a new code: 8 random bytes as 16 upper-case hexadecimal digits.
    EmailAddressVerificationData(const QString& userName, const QString& emailAddress,
        qint64 createdUtcInMillis = QDateTime::currentMSecsSinceEpoch());

    bool isNull() const { return m_isNull; }
    const QString& userName() const { return m_userName; }
    const QString& emailAddress() const { return m_emailAddress; }
    const QString& verificationCode() const { return m_verificationCode; }
    qint64 createdUtcInMillis() const { return m_createdUtcInMillis; }

    /// True when this is a live record issued for exactly that user name, address and code
    /// (case-sensitive, nothing trimmed).
    bool matches(const QString& userName, const QString& emailAddress,
        const QString& verificationCode) const;

    /// The code shows as its length only: it is the proof of the address.
    QString toString() const;

private:
    bool m_isNull = true;
    QString m_userName;
    QString m_emailAddress;
    QString m_verificationCode;
    qint64 m_createdUtcInMillis = 0;
};

} // namespace network_message_processor_impl
