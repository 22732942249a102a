#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

#include <QString>

namespace client_server_protocol {

/// Tells a client that the server rejected something it sent or did not handle it, and why.
class ServerErrorEvent : public NetworkMessage
{
public:
    /// The null event.
    ServerErrorEvent();
    explicit ServerErrorEvent(const QString& explanation);

    ArgList toArgs() const override;
    /// Logs "Wrong args:" and gives the null event when element 0 is not a String.
    static ServerErrorEvent fromArgs(const ArgList& args);
    QString toString() const override;

    /// "Permission denied.", shared by every denial that has no text of its own.
    static const ServerErrorEvent PermissionDenied;

    const QString& explanation() const { return m_explanation; }

private:
    QString m_explanation;
};

} // namespace client_server_protocol
