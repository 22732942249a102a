#pragma once

// How much of one frame an answer takes, as the client's reader counts it.

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "server/tcp_connection/tests/TestProtocolClient.h"

#include <QtGlobal>

namespace network_message_processor_test {

/// The data of one frame at most.
constexpr qint64 MaxFrameDataSize = 8388608;

/// The data bytes of the frame the message travels in: the frame without its header (magic,
/// length, checksum).
inline qint64 frameDataSize(const client_server_protocol::NetworkMessage& message)
{
    constexpr qint64 frameHeaderSize = 16;
    return tcp_connection_test::TestProtocolClient::frame(message).size() - frameHeaderSize;
}

} // namespace network_message_processor_test
