/*
 * Declares the request that sets one user's personal global permissions, and its error-only
 * response. The request id is kept by the base class; the user id and the permissions are kept
 * here.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/permissions_options/src/GlobalPermissions.h"

// Declared outside the namespace because ArgList is a global type; inside, this would introduce a
// different class of the same name.
class ArgList;

namespace client_server_protocol {

/// Replaces the personal global permissions of one user.
class SetPersonalGlobalPermissionsRequest : public Request
{
public:
    SetPersonalGlobalPermissionsRequest();
    SetPersonalGlobalPermissionsRequest(
        int requestId, qint64 userId, const GlobalPermissions& personalGlobalPermissions);
    ~SetPersonalGlobalPermissionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetPersonalGlobalPermissionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const GlobalPermissions& personalGlobalPermissions() const
    {
        // The reference points into this message and is valid only while the message exists.
        return m_personalGlobalPermissions;
    }

private:
    qint64 m_userId = 0;
    GlobalPermissions m_personalGlobalPermissions;
};

class SetPersonalGlobalPermissionsResponse
    : public ErrorOnlyResponse<SetPersonalGlobalPermissionsResponse,
          NetworkMessageType::SetPersonalGlobalPermissionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetPersonalGlobalPermissionsResponse fromArgs(const ArgList& args)
    {
        // The location macros are expanded in this function, so decode can attribute a message to
        // this response type instead of to the shared template.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
