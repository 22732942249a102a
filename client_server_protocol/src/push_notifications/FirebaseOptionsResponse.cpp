/*
 * Answers a request with the three Firebase strings, written after the id of that request. Reading
 * follows the same order and ends in either a complete response or, after a masked log line, the
 * default one. The leading id shifts each string by one position, which the index of the masked
 * value has to follow.
 */
#include "client_server_protocol/src/push_notifications/FirebaseOptionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// The API key: the failure log shows only its type and size.
const QList<int> SecretIndexes = { 3 };

} // namespace

FirebaseOptionsResponse::FirebaseOptionsResponse()
    : Response(NetworkMessageType::FirebaseOptionsResponse)
    , m_firebaseOptions(QString(), QString(), QString())
{ }

// The default ResponseError is set here and toArgs does not send it, so a decoded response gets
// the same default through this constructor.
FirebaseOptionsResponse::FirebaseOptionsResponse(
    int requestId, const FirebaseOptions& firebaseOptions)
    : Response(NetworkMessageType::FirebaseOptionsResponse, requestId, ResponseError())
    , m_firebaseOptions(firebaseOptions)
{ }

ArgList FirebaseOptionsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_firebaseOptions.projectId());
    args.appendString(m_firebaseOptions.applicationId());
    // Index 3: the id takes 0, the project id 1 and the application id 2. SecretIndexes must
    // change along with this order.
    args.appendString(m_firebaseOptions.apiKey());
    return args;
}

FirebaseOptionsResponse FirebaseOptionsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString projectId = reader.nextString();
    const QString applicationId = reader.nextString();
    const QString apiKey = reader.nextString();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return FirebaseOptionsResponse();
    }
    return FirebaseOptionsResponse(requestId, FirebaseOptions(projectId, applicationId, apiKey));
}

QString FirebaseOptionsResponse::toString() const
{
    // The base class text is handed in as the second argument, so only the field of this class is
    // appended below.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_firebaseOptions.toString()"), m_firebaseOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
