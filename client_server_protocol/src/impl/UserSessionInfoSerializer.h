#pragma once

#include <QByteArray>

class UserSessionInfo;
class UserSessionInfoList;

namespace client_server_protocol_impl {

/// The byte forms of one user-session description and of a list of them. A null info is zero
/// bytes, and zero bytes read as the null info. Readers log the reader's error text and leave
/// the output untouched on false.
class UserSessionInfoSerializer
{
public:
    static QByteArray toByteArray(const UserSessionInfo& userSessionInfo);
    static bool fromByteArray(
        const QByteArray& serializedUserSessionInfo, UserSessionInfo* userSessionInfo);
    /// One ByteArray element per info, in list order.
    static QByteArray toByteArray(const UserSessionInfoList& userSessionInfos);
    static bool fromByteArray(
        const QByteArray& serializedUserSessionInfos, UserSessionInfoList* userSessionInfos);
};

} // namespace client_server_protocol_impl
