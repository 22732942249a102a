#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Tells a client to synchronise its data with the server again.
class DataSyncRequiredEvent : public NetworkMessage
{
public:
    /// Senders pass false.
    explicit DataSyncRequiredEvent(bool isNull);

    ArgList toArgs() const override;
    /// Never fails: the body is not read.
    static DataSyncRequiredEvent fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
