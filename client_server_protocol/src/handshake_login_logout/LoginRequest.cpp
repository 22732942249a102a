/*
 * Converts a login request to and from a positional argument list and renders it as text for logs.
 * toArgs writes six elements in a fixed order and fromArgs picks them up by index, so a moved
 * element has to move in both, and in SecretIndexes too if it is a secret. The two ends of the
 * list are treated differently: elements 0 to 2 are required, while the later ones fall back to
 * defaults when the list is short.
 */
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// Password and device token: the failure log shows only their type and size.
const QList<int> SecretIndexes = { 2, 4 };

} // namespace

LoginRequest::LoginRequest()
    : Request(NetworkMessageType::LoginRequest)
    , m_clientType(ClientType::Unknown)
    , m_isClientSignedByProductionCertificate(false)
{ }

LoginRequest::LoginRequest(int requestId, const QString& userName, const QString& password,
    const ClientType& clientType, const QString& clientDeviceToken,
    bool isClientSignedByProductionCertificate)
    : Request(NetworkMessageType::LoginRequest, requestId)
    , m_userName(userName)
    , m_password(password)
    , m_clientType(clientType)
    , m_clientDeviceToken(clientDeviceToken)
    , m_isClientSignedByProductionCertificate(isClientSignedByProductionCertificate)
{ }

ArgList LoginRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_password);
    args.appendInt8(m_clientType.value());
    args.appendString(m_clientDeviceToken);
    args.appendBool(m_isClientSignedByProductionCertificate);
    return args;
}

LoginRequest LoginRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QString userName;
    QString password;
    // Stays Unknown when the list has four elements or fewer.
    qint8 clientTypeValue = ClientType::Unknown;
    QString clientDeviceToken;
    // Stands when a readable list ends before index 5. The default constructor uses false instead,
    // so a short list and a failed read differ in this flag.
    bool isClientSignedByProductionCertificate = true;
    bool ok = args.getInt32(0, &requestId) && args.getString(1, &userName)
        && args.getString(2, &password);
    // With five elements both of these are read and the flag below keeps its default; with exactly
    // four, element 3 is ignored because its partner is absent.
    if (ok && args.size() > 4)
        ok = args.getInt8(3, &clientTypeValue) && args.getString(4, &clientDeviceToken);
    if (ok && args.size() > 5)
        ok = args.getBool(5, &isClientSignedByProductionCertificate);
    // One unreadable element discards the whole request, including an id that was already read.
    if (!ok) {
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return LoginRequest();
    }
    return LoginRequest(requestId, userName, password, ClientType::fromInt(clientTypeValue),
        clientDeviceToken, isClientSignedByProductionCertificate);
}

QString LoginRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userName"), m_userName);
    helper.append(QStringLiteral("m_clientType.name()"), m_clientType.name());
    helper.append(QStringLiteral("m_clientDeviceToken.size()"), qint64(m_clientDeviceToken.size()));
    helper.append(QStringLiteral("m_isClientSignedByProductionCertificate"),
        m_isClientSignedByProductionCertificate);
    return helper.toString();
}

} // namespace client_server_protocol
