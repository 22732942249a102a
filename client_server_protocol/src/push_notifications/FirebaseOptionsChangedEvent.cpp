/*
 * Sends the three Firebase strings as an event: project id, application id, API key. No request id
 * goes in front of them, since an event answers no request. fromArgs reads the strings in the
 * order in which toArgs wrote them, and falls back to the default event when the list does not
 * read. The position of the key matters twice, for decoding and for masking the failure log.
 */
#include "client_server_protocol/src/push_notifications/FirebaseOptionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// The API key: the failure log shows only its type and size.
const QList<int> SecretIndexes = { 2 };

} // namespace

FirebaseOptionsChangedEvent::FirebaseOptionsChangedEvent()
    : NetworkMessage(NetworkMessageType::FirebaseOptionsChangedEvent, true)
    , m_firebaseOptions(QString(), QString(), QString())
{ }

FirebaseOptionsChangedEvent::FirebaseOptionsChangedEvent(const FirebaseOptions& firebaseOptions)
    : NetworkMessage(NetworkMessageType::FirebaseOptionsChangedEvent, false)
    , m_firebaseOptions(firebaseOptions)
{ }

ArgList FirebaseOptionsChangedEvent::toArgs() const
{
    ArgList args;
    args.appendString(m_firebaseOptions.projectId());
    args.appendString(m_firebaseOptions.applicationId());
    // Third value, index 2 counted from zero. SecretIndexes names that index, so adding or moving
    // a string before the key means changing it too, or the log would mask the wrong value.
    args.appendString(m_firebaseOptions.apiKey());
    return args;
}

FirebaseOptionsChangedEvent FirebaseOptionsChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QString projectId = reader.nextString();
    const QString applicationId = reader.nextString();
    const QString apiKey = reader.nextString();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return FirebaseOptionsChangedEvent();
    }
    return FirebaseOptionsChangedEvent(FirebaseOptions(projectId, applicationId, apiKey));
}

QString FirebaseOptionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_firebaseOptions.toString()"), m_firebaseOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
