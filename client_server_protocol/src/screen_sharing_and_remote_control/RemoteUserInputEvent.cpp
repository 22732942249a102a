/*
 * Encodes and decodes an event that carries remote user input from a master user to a slave user
 * in a room. The input itself is a byte array that passes through unread, so its format is a
 * matter for the code that builds and consumes it. Three 64-bit ids come before it, in an order
 * that toArgs and fromArgs share. A list that cannot be read is logged and gives a null event.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteUserInputEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

RemoteUserInputEvent::RemoteUserInputEvent()
    : NetworkMessage(NetworkMessageType::RemoteUserInputEvent, true)
    , m_roomId(-1)
    , m_masterUserId(-1)
    , m_slaveUserId(-1)
{ }

RemoteUserInputEvent::RemoteUserInputEvent(
    long long roomId, long long masterUserId, long long slaveUserId, const QByteArray& eventData)
    : NetworkMessage(NetworkMessageType::RemoteUserInputEvent, false)
    , m_roomId(roomId)
    , m_masterUserId(masterUserId)
    , m_slaveUserId(slaveUserId)
    , m_eventData(eventData)
{ }

ArgList RemoteUserInputEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    // Master goes before slave. With room 7, master 3 and slave 9 the ids are 7, 3, 9; swapping
    // the last two on one side would decode without error but reverse the roles.
    args.appendInt64(m_masterUserId);
    args.appendInt64(m_slaveUserId);
    args.appendByteArray(m_eventData);
    return args;
}

RemoteUserInputEvent RemoteUserInputEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 roomId = reader.nextInt64();
    const qint64 masterUserId = reader.nextInt64();
    const qint64 slaveUserId = reader.nextInt64();
    const QByteArray eventData = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RemoteUserInputEvent();
    }
    return RemoteUserInputEvent(roomId, masterUserId, slaveUserId, eventData);
}

QString RemoteUserInputEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_masterUserId"), m_masterUserId);
    helper.append(QStringLiteral("m_slaveUserId"), m_slaveUserId);
    // Shows the length and not the content, so user input stays out of the log; 12 bytes print as
    // QByteArray[size=12].
    helper.append(QStringLiteral("m_eventData"),
        QStringLiteral("QByteArray[size=%1]").arg(m_eventData.size()));
    return helper.toString();
}

} // namespace client_server_protocol
