/*
 * Converts the outcome of a login to and from a positional argument list and renders it as text
 * for logs. fromArgs walks the list with one reader in the order toArgs wrote it, and the reader
 * remembers a failure, so a single check after the last read covers them all. Index 2 in
 * SecretIndexes refers to that same order.
 */
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// The session id is a credential: the failure log shows only its type and size.
const QList<int> SecretIndexes = { 2 };

} // namespace

LoginResponse::LoginResponse()
    : Response(NetworkMessageType::LoginResponse)
    , m_status(LoginResponseStatus::UnknownError)
    , m_userId(0)
    , m_isCloudModeEnabled(false)
{ }

LoginResponse::LoginResponse(int requestId, const LoginResponseStatus& status,
    const QByteArray& userSessionId, qint64 userId, bool isCloudModeEnabled)
    : Response(NetworkMessageType::LoginResponse, requestId, ResponseError())
    , m_status(status)
    , m_userSessionId(userSessionId)
    , m_userId(userId)
    , m_isCloudModeEnabled(isCloudModeEnabled)
{ }

// Sent by toArgs, this becomes the id, status 3, an empty session id, user id 0 and false, so the
// receiver learns of the failure from the status alone.
LoginResponse::LoginResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::LoginResponse, requestId, error)
    , m_status(LoginResponseStatus::UnknownError)
    , m_userId(0)
    , m_isCloudModeEnabled(false)
{ }

ArgList LoginResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(m_status.value());
    args.appendByteArray(m_userSessionId);
    args.appendInt64(m_userId);
    args.appendBool(m_isCloudModeEnabled);
    return args;
}

LoginResponse LoginResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint8 statusValue = reader.nextInt8();
    const QByteArray userSessionId = reader.nextByteArray();
    // An absent user id gives -1, which keeps it apart from the 0 that the error constructor
    // sends. Being positional, the cloud flag can arrive only after a user id: four elements give
    // the id and false.
    const qint64 userId = reader.hasNext() ? reader.nextInt64() : -1;
    const bool isCloudModeEnabled = reader.hasNext() ? reader.nextBool() : false;
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return LoginResponse();
    }
    // An unknown status byte does not reject the message: fromInt turns it into UnknownError and
    // the other elements are kept.
    return LoginResponse(requestId, LoginResponseStatus::fromInt(statusValue), userSessionId,
        userId, isCloudModeEnabled);
}

QString LoginResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_status.name()"), m_status.name());
    helper.append(QStringLiteral("m_userSessionId.size()"), qint64(m_userSessionId.size()));
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_isCloudModeEnabled"), m_isCloudModeEnabled);
    return helper.toString();
}

} // namespace client_server_protocol
