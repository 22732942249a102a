/*
 * Stores the outgoing mail settings, converts them to and from bytes and judges whether they are
 * complete enough to send mail. toByteArray() and fromByteArray() share one fixed order of eight
 * elements and have to change together. Reading checks only that the elements can be decoded;
 * whether the values make sense is left to isValidForEmailing(), so a decoded record may still be
 * unusable for mail.
 */
#include "model/permissions_options/src/SmtpServerOptions.h"

#include "foundation/input_validators/src/EmailAddressInputValidator.h"
#include "foundation/input_validators/src/HostNameInputValidator.h"
#include "foundation/input_validators/src/InputValidationResult.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "foundation/input_validators/src/PortNumberInputValidator.h"
#include "foundation/input_validators/src/UserNameInputValidator.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

// The numbers and flags need explicit values because built-in types are not initialised by
// themselves, and operator== and toByteArray() read them in the null record too.
SmtpServerOptions::SmtpServerOptions()
    : m_isNull(true)
    , m_smtpServerPort(0)
    , m_useSmtpsProtocol(false)
    , m_isUnencryptedSmtpConnectionAllowed(false)
{ }

SmtpServerOptions::SmtpServerOptions(const QString& smtpServerHost, quint16 smtpServerPort,
    const QString& userName, const QString& password, const QString& senderEmail,
    const QString& senderDisplayName, bool useSmtpsProtocol,
    bool isUnencryptedSmtpConnectionAllowed)
    : m_isNull(false)
    , m_smtpServerHost(smtpServerHost)
    , m_smtpServerPort(smtpServerPort)
    , m_userName(userName)
    , m_password(password)
    , m_senderEmail(senderEmail)
    , m_senderDisplayName(senderDisplayName)
    , m_useSmtpsProtocol(useSmtpsProtocol)
    , m_isUnencryptedSmtpConnectionAllowed(isUnencryptedSmtpConnectionAllowed)
{ }

const SmtpServerOptions& SmtpServerOptions::defaultValue()
{
    // The default differs from the null record in two ways: it is non-null and it has port 587,
    // the standard mail submission port, instead of 0. The two therefore compare unequal, although
    // all texts are empty in both.
    static const SmtpServerOptions value(
        QString(), 587, QString(), QString(), QString(), QString(), false, false);
    return value;
}

QByteArray SmtpServerOptions::toByteArray() const
{
    // The null flag is not written. A null record read back from its own bytes is non-null with
    // port 0, and so does not equal the record it came from.
    ArgList args;
    args.appendString(m_smtpServerHost);
    args.appendUInt16(m_smtpServerPort);
    args.appendString(m_userName);
    // The password is written in full, so these bytes do not belong in a log; toString() is the
    // form meant for that.
    args.appendString(m_password);
    args.appendString(m_senderEmail);
    args.appendString(m_senderDisplayName);
    args.appendBool(m_useSmtpsProtocol);
    args.appendBool(m_isUnencryptedSmtpConnectionAllowed);
    return args.data();
}

SmtpServerOptions SmtpServerOptions::fromByteArray(const QByteArray& bytes)
{
    // The reads mirror toByteArray() element by element. Most of the neighbours are texts, so a
    // swapped pair would still decode and would put, say, the password into the sender address.
    ArgReader reader(bytes);
    const QString smtpServerHost = reader.nextString();
    const quint16 smtpServerPort = reader.nextUInt16();
    const QString userName = reader.nextString();
    const QString password = reader.nextString();
    const QString senderEmail = reader.nextString();
    const QString senderDisplayName = reader.nextString();
    const bool useSmtpsProtocol = reader.nextBool();
    const bool isUnencryptedSmtpConnectionAllowed = reader.nextBool();
    // The check has to come before the full constructor, which marks its result as non-null
    // whatever it is given.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return SmtpServerOptions();
    }
    return SmtpServerOptions(smtpServerHost, smtpServerPort, userName, password, senderEmail,
        senderDisplayName, useSmtpsProtocol, isUnencryptedSmtpConnectionAllowed);
}

bool SmtpServerOptions::operator==(const SmtpServerOptions& other) const
{
    // The null flag takes part, so a null record differs from a non-null one that has the same
    // empty fields.
    return m_isNull == other.m_isNull && m_smtpServerHost == other.m_smtpServerHost
        && m_smtpServerPort == other.m_smtpServerPort && m_userName == other.m_userName
        && m_password == other.m_password && m_senderEmail == other.m_senderEmail
        && m_senderDisplayName == other.m_senderDisplayName
        && m_useSmtpsProtocol == other.m_useSmtpsProtocol
        && m_isUnencryptedSmtpConnectionAllowed == other.m_isUnencryptedSmtpConnectionAllowed;
}

// Stops at the first field that its validator rejects and reports only false, not which field it
// was. The sender display name and the two connection flags have no influence on the result. There
// is no separate test for null: such a record goes through the same checks with its empty texts
// and port 0.
bool SmtpServerOptions::isValidForEmailing() const
{
    if (!HostNameInputValidator().validate(m_smtpServerHost).isValid())
        return false;
    // The validator works on text, so the number is converted first, for example 587 to "587".
    if (!PortNumberInputValidator().validate(QString::number(m_smtpServerPort)).isValid())
        return false;
    if (!UserNameInputValidator().validate(m_userName).isValid())
        return false;
    // The mode passed here selects the validator's LengthOnly rule for the password.
    if (!PasswordInputValidator(PasswordInputValidator::LengthOnly, nullptr)
             .validate(m_password)
             .isValid())
        return false;
    return EmailAddressInputValidator().validate(m_senderEmail).isValid();
}

QString SmtpServerOptions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_smtpServerHost"), m_smtpServerHost);
    helper.append(QStringLiteral("m_smtpServerPort"), QString::number(m_smtpServerPort));
    helper.append(QStringLiteral("m_userName"), m_userName);
    // Only the length goes into the text, which still tells a missing password (0) from a stored
    // one. The user name and the sender address appear in full.
    helper.append(QStringLiteral("m_password.size()"), QString::number(m_password.size()));
    helper.append(QStringLiteral("m_senderEmail"), m_senderEmail);
    helper.append(QStringLiteral("m_senderDisplayName"), m_senderDisplayName);
    helper.append(QStringLiteral("m_useSmtpsProtocol"), m_useSmtpsProtocol);
    helper.append(QStringLiteral("m_isUnencryptedSmtpConnectionAllowed"),
        m_isUnencryptedSmtpConnectionAllowed);
    return helper.toString();
}
