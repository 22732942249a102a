#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/PresenceStatus.h"

#include <QMap>

namespace client_server_protocol {

/// User id to presence status. Carries no error on the wire.
class PresenceStatusesResponse : public Response
{
public:
    PresenceStatusesResponse();
    PresenceStatusesResponse(
        int requestId, const QMap<long long, PresenceStatus>& presenceStatuses);

    ArgList toArgs() const override;
    static PresenceStatusesResponse fromArgs(const ArgList& args);
    QString toString() const override;

    /// "{4:Available, 7:Away}": ascending user ids with the status names.
    static QString presenceStatusesText(const QMap<long long, PresenceStatus>& presenceStatuses);

    const QMap<long long, PresenceStatus>& presenceStatuses() const { return m_presenceStatuses; }

private:
    QMap<long long, PresenceStatus> m_presenceStatuses;
};

} // namespace client_server_protocol
