/*
 * Moves the data for a new account to and from an argument list. toArgs() writes the request id at
 * index 0, the name at 1, the password at 2 and the properties at 3. fromArgs() fetches by those
 * indexes instead of with a running reader, and only the first three are mandatory. The error log
 * masks the password element, and toString() prints just the password's length.
 */
#include "client_server_protocol/src/user/create/CreateUserRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

CreateUserRequest::CreateUserRequest()
    : Request(NetworkMessageType::CreateUserRequest)
{ }

CreateUserRequest::CreateUserRequest(int requestId, const QString& userName,
    const QString& password, const UserProperties& userProperties)
    : Request(NetworkMessageType::CreateUserRequest, requestId)
    , m_userName(userName)
    , m_password(password)
    , m_userProperties(userProperties)
{ }

CreateUserRequest::~CreateUserRequest() = default;

ArgList CreateUserRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_password);
    args.appendByteArray(m_userProperties.toByteArray());
    return args;
}

// Given (5, "ann", "pw"), indexes 0 to 2 succeed and index 3 finds nothing, so the request is
// still built, with id 5 and the properties that empty bytes give.
CreateUserRequest CreateUserRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QString userName;
    QString password;
    if (!args.getInt32(0, &requestId) || !args.getString(1, &userName)
        || !args.getString(2, &password)) {
        // Index 2 is the password's place in toArgs(). If the elements are reordered there, this
        // mask must move too, or the password reaches the log.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 2 });
        return CreateUserRequest();
    }
    // Older clients send no properties; a missing or mistyped element reads as none.
    QByteArray userPropertiesElement;
    args.getByteArray(3, &userPropertiesElement);
    return CreateUserRequest(
        requestId, userName, password, UserProperties::fromByteArray(userPropertiesElement));
}

QString CreateUserRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userName"), m_userName);
    helper.append(QStringLiteral("m_password.length()"), qint64(m_password.length()));
    helper.append(QStringLiteral("m_userProperties.toString()"), m_userProperties.toString());
    return helper.toString();
}

} // namespace client_server_protocol
