#include "server/tcp_connection/src/impl/OutgoingFrame.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "serialization/src/DataFrame.h"

namespace tcp_connection_impl {

OutgoingFrame::OutgoingFrame(QSharedPointer<const client_server_protocol::NetworkMessage> message)
    : m_message(std::move(message))
{ }

OutgoingFrame::~OutgoingFrame() = default;

const QByteArray& OutgoingFrame::bytes(bool isCompressionAllowed) const
{
    const int form = isCompressionAllowed ? 1 : 0;
    std::call_once(m_isEncoded[form], [this, form, isCompressionAllowed] {
        m_bytes[form] = DataFrame(m_message->toByteArray(isCompressionAllowed)).toByteArray();
        s_encodingCount.fetch_add(1, std::memory_order_relaxed);
    });
    return m_bytes[form];
}

} // namespace tcp_connection_impl
