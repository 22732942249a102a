#pragma once

#include "network_message_processor/src/RequestHandler.h"
#include "server/src/UserSession.h"

#include <QtGlobal>

namespace network_message_processor_impl {

/// Applies a setting to the requester's own session. A session that has gone meanwhile changes
/// nothing and logs "UserSession not found"; the request is answered as done either way.
template <typename Apply> void applyToRequesterSession(const RequestHandler& handler, Apply apply)
{
    if (UserSession* userSession = handler.findRequesterSession()) {
        apply(userSession);
    } else {
        qCritical() << "UserSession not found";
    }
}

} // namespace network_message_processor_impl
