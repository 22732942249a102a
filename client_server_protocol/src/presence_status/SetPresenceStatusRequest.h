/*
 * Pairs the request for a chosen presence status with its reply; the request holds the status as a
 * typed value, and the reply adds only a decoding entry point to its template base.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/users_rooms/src/PresenceStatus.h"

namespace client_server_protocol {

/// Sets the presence status that the user chose.
class SetPresenceStatusRequest : public Request
{
public:
    SetPresenceStatusRequest();
    SetPresenceStatusRequest(int requestId, const PresenceStatus& presenceStatus);

    ArgList toArgs() const override;
    /// An unknown status byte decodes as Undefined.
    static SetPresenceStatusRequest fromArgs(const ArgList& args);
    QString toString() const override;

    // Returns a copy, so the result stays valid after the request is gone.
    PresenceStatus presenceStatus() const { return m_presenceStatus; }

private:
    PresenceStatus m_presenceStatus;
};

class SetPresenceStatusResponse : public ErrorOnlyResponse<SetPresenceStatusResponse,
                                      NetworkMessageType::SetPresenceStatusResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetPresenceStatusResponse fromArgs(const ArgList& args)
    {
        // File, line and function are taken at this call, which lets decode report this class
        // instead of the shared template.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
