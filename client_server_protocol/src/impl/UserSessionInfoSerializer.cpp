#include "client_server_protocol/src/impl/UserSessionInfoSerializer.h"

#include "model/media_attachments/src/UserSessionInfo.h"
#include "model/media_attachments/src/UserSessionInfoList.h"
#include "model/users_rooms/src/ClientType.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol_impl {

QByteArray UserSessionInfoSerializer::toByteArray(const UserSessionInfo& userSessionInfo)
{
    if (userSessionInfo.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendByteArray(userSessionInfo.userSessionIdHash());
    args.appendInt64(userSessionInfo.userSessionCreatedUtcInMillis());
    args.appendUInt32(userSessionInfo.clientIpV4Address());
    args.appendInt8(userSessionInfo.clientType());
    return args.data();
}

bool UserSessionInfoSerializer::fromByteArray(
    const QByteArray& serializedUserSessionInfo, UserSessionInfo* userSessionInfo)
{
    if (serializedUserSessionInfo.isEmpty()) {
        *userSessionInfo = UserSessionInfo();
        return true;
    }
    ArgReader it(serializedUserSessionInfo);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    const QByteArray userSessionIdHash = it.nextByteArray();
    const qint64 userSessionCreatedUtcInMillis = it.nextInt64();
    const quint32 clientIpV4Address = it.nextUInt32();
    const qint8 clientType = it.nextInt8();
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    *userSessionInfo = UserSessionInfo(userSessionIdHash, userSessionCreatedUtcInMillis,
        clientIpV4Address, ClientType::fromInt(clientType).value());
    return true;
}

QByteArray UserSessionInfoSerializer::toByteArray(const UserSessionInfoList& userSessionInfos)
{
    ArgList args;
    for (const UserSessionInfo& userSessionInfo : userSessionInfos.userSessionInfos()) {
        args.appendByteArray(toByteArray(userSessionInfo));
    }
    return args.data();
}

bool UserSessionInfoSerializer::fromByteArray(
    const QByteArray& serializedUserSessionInfos, UserSessionInfoList* userSessionInfos)
{
    ArgReader it(serializedUserSessionInfos);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    QList<UserSessionInfo> result;
    while (it.hasNext()) {
        const QByteArray serializedUserSessionInfo = it.nextByteArray();
        if (it.hasError()) {
            qCritical() << it.errorText();
            return false;
        }
        UserSessionInfo userSessionInfo;
        if (!fromByteArray(serializedUserSessionInfo, &userSessionInfo)) {
            return false;
        }
        result.append(userSessionInfo);
    }
    *userSessionInfos = UserSessionInfoList(result);
    return true;
}

} // namespace client_server_protocol_impl
