/*
 * Submits a self-registration: user name, password, email address and verification code, preceded
 * by the request id. fromArgs() mirrors toArgs() element by element. The four values are all
 * strings, so a change of order on one side alone would decode without an error and mix up the
 * fields. The argument list holds the password and the code in full, but toString() and the
 * failure log do not show them.
 */
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserSelfRegistrationRequest::UserSelfRegistrationRequest()
    : Request(NetworkMessageType::UserSelfRegistrationRequest)
{ }

UserSelfRegistrationRequest::UserSelfRegistrationRequest(int requestId, const QString& userName,
    const QString& password, const QString& emailAddress, const QString& verificationCode)
    : Request(NetworkMessageType::UserSelfRegistrationRequest, requestId)
    , m_userName(userName)
    , m_password(password)
    , m_emailAddress(emailAddress)
    , m_verificationCode(verificationCode)
{ }

UserSelfRegistrationRequest::~UserSelfRegistrationRequest() = default;

ArgList UserSelfRegistrationRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    // The positions of the password and the verification code are repeated as mask indices in
    // fromArgs(), so moving either one means changing those too.
    args.appendString(m_password);
    args.appendString(m_emailAddress);
    args.appendString(m_verificationCode);
    return args;
}

UserSelfRegistrationRequest UserSelfRegistrationRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString userName = reader.nextString();
    const QString password = reader.nextString();
    const QString emailAddress = reader.nextString();
    const QString verificationCode = reader.nextString();
    // Checked once after the last read; until then the local values may come from a failed read.
    if (reader.hasError()) {
        // Counting the request id as 0, the password is element 2 and the verification code
        // element 4. The user name and email address stay readable in the log.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 2, 4 });
        return UserSelfRegistrationRequest();
    }
    return UserSelfRegistrationRequest(
        requestId, userName, password, emailAddress, verificationCode);
}

QString UserSelfRegistrationRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userName"), m_userName);
    // The length still reveals an empty password, which shows as 0.
    helper.append(QStringLiteral("m_password.size()"), qint64(m_password.size()));
    helper.append(QStringLiteral("m_emailAddress"), m_emailAddress);
    helper.append(QStringLiteral("m_verificationCode.size()"), qint64(m_verificationCode.size()));
    return helper.toString();
}

} // namespace client_server_protocol
