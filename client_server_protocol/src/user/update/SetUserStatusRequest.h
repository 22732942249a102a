/*
 * Declares the request that sets a user's status and the response that answers it. The request
 * keeps the status as a UserStatus value rather than a raw number. The response takes its
 * constructors from its base and adds a typed fromArgs.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/users_rooms/src/UserStatus.h"

class ArgList;

namespace client_server_protocol {

class SetUserStatusRequest : public Request
{
public:
    SetUserStatusRequest();
    SetUserStatusRequest(int requestId, qint64 userId, const UserStatus& userStatus);
    ~SetUserStatusRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserStatusRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const UserStatus& userStatus() const { return m_userStatus; }

private:
    qint64 m_userId = 0;
    // A null request therefore reports Active, which looks like a real choice; isNull() tells the
    // two apart.
    UserStatus m_userStatus = UserStatus::Active;
};

// Passing the class itself as the first template argument lets the shared decode return this type
// rather than a base object.
class SetUserStatusResponse
    : public ErrorOnlyResponse<SetUserStatusResponse, NetworkMessageType::SetUserStatusResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetUserStatusResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
