/*
 * Codes the description of one session as four typed elements, and a list of them as nested byte
 * arrays, one per session. The single forms do the work and the list forms hand them to
 * EntitySerializer as callbacks, so a change to the four elements changes the list form too.
 */
#include "client_server_protocol/src/impl/UserSessionInfoSerializer.h"

#include "client_server_protocol/src/impl/EntitySerializer.h"
#include "model/sessions_health/src/UserSessionInfo.h"
#include "model/sessions_health/src/UserSessionInfoList.h"
#include "model/users_rooms/src/ClientType.h"

namespace client_server_protocol_impl {

QByteArray UserSessionInfoSerializer::toByteArray(const UserSessionInfo& userSessionInfo)
{
    return EntitySerializer::toByteArray(userSessionInfo, [&](ArgList* args) {
        args->appendByteArray(userSessionInfo.userSessionIdHash());
        args->appendInt64(userSessionInfo.userSessionCreatedUtcInMillis());
        // Unsigned on both sides: an address with its top bit set, such as the number 3000000000,
        // is beyond the qint32 maximum of 2147483647.
        args->appendUInt32(userSessionInfo.clientIpV4Address());
        args->appendInt8(userSessionInfo.clientType());
    });
}

bool UserSessionInfoSerializer::fromByteArray(
    const QByteArray& serializedUserSessionInfo, UserSessionInfo* userSessionInfo)
{
    return EntitySerializer::fromByteArray(
        serializedUserSessionInfo, userSessionInfo, Q_FUNC_INFO, [](ArgReader& it) {
            const QByteArray userSessionIdHash = it.nextByteArray();
            const qint64 userSessionCreatedUtcInMillis = it.nextInt64();
            const quint32 clientIpV4Address = it.nextUInt32();
            const qint8 clientType = it.nextInt8();
            return [=] {
                // UserSessionInfo takes the unwrapped client type, so the byte goes through
                // ClientType::fromInt first and value() unwraps the result.
                return UserSessionInfo(userSessionIdHash, userSessionCreatedUtcInMillis,
                    clientIpV4Address, ClientType::fromInt(clientType).value());
            };
        });
}

QByteArray UserSessionInfoSerializer::toByteArray(const UserSessionInfoList& userSessionInfos)
{
    return EntitySerializer::listToByteArray(
        userSessionInfos.userSessionInfos(), &UserSessionInfoSerializer::toByteArray);
}

bool UserSessionInfoSerializer::fromByteArray(
    const QByteArray& serializedUserSessionInfos, UserSessionInfoList* userSessionInfos)
{
    return EntitySerializer::listFromByteArray<UserSessionInfo>(serializedUserSessionInfos,
        userSessionInfos, Q_FUNC_INFO, &UserSessionInfoSerializer::fromByteArray);
}

} // namespace client_server_protocol_impl
