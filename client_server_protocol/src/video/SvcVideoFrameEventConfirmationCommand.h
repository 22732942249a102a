/*
 * Declares the small message that answers an SvcVideoFrameEvent with its id and a client time.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// A receiving client confirms that it took an SvcVideoFrameEvent, and when.
class SvcVideoFrameEventConfirmationCommand : public NetworkMessage
{
public:
    SvcVideoFrameEventConfirmationCommand();
    SvcVideoFrameEventConfirmationCommand(
        long long svcVideoFrameEventId, long long clientUtcTimestampInMillis);

    ArgList toArgs() const override;
    static SvcVideoFrameEventConfirmationCommand fromArgs(const ArgList& args);
    QString toString() const override;

    long long svcVideoFrameEventId() const { return m_svcVideoFrameEventId; }
    // Milliseconds of UTC by the client's clock, which may differ from the server's; allow for
    // that before subtracting one from the other.
    long long clientUtcTimestampInMillis() const { return m_clientUtcTimestampInMillis; }

private:
    qint64 m_svcVideoFrameEventId;
    qint64 m_clientUtcTimestampInMillis;
};

} // namespace client_server_protocol
