/*
 * Defines the message pair for changing a user's admin flag. The request carries a user id and the
 * new flag, while the response adds no fields of its own to its base. Each is rebuilt from an
 * ArgList by its static fromArgs.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

class SetUserAdminRoleRequest : public Request
{
public:
    SetUserAdminRoleRequest();
    SetUserAdminRoleRequest(int requestId, qint64 userId, bool isAdmin);
    ~SetUserAdminRoleRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserAdminRoleRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    bool isAdmin() const { return m_isAdmin; }

private:
    qint64 m_userId = 0;
    // False is also what a null request reports, so the flag means something only once isNull()
    // has been ruled out.
    bool m_isAdmin = false;
};

class SetUserAdminRoleResponse : public ErrorOnlyResponse<SetUserAdminRoleResponse,
                                     NetworkMessageType::SetUserAdminRoleResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetUserAdminRoleResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so decode is handed this function's location and not one inside
        // the shared template.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
