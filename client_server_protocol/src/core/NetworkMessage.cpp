#include "client_server_protocol/src/core/NetworkMessage.h"

#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QCryptographicHash>

namespace client_server_protocol {

NetworkMessage::NetworkMessage(NetworkMessageType networkMessageType, bool isNull)
    : m_networkMessageType(networkMessageType)
    , m_isNull(isNull)
{ }

NetworkMessage::~NetworkMessage() = default;

bool NetworkMessage::isRequest() const { return false; }

bool NetworkMessage::isResponse() const { return false; }

QByteArray NetworkMessage::toByteArray(bool isCompressionAllowed) const
{
    return NetworkMessageFrame::write(m_networkMessageType, toArgs().data(), isCompressionAllowed);
}

QString NetworkMessage::toStringBounded(qsizetype maxLength) const
{
    // The class's own form, whose byte arrays, id lists and texts stop rendering past the
    // bound: a body of megabytes does not become a text of megabytes only to be cut.
    const ToStringHelper::RenderBound bound(maxLength);
    return BoundedText::cut(toString(), maxLength);
}

NetworkMessageType NetworkMessage::type(const QByteArray& serializedNetworkMessage)
{
    return NetworkMessageFrame::peekType(serializedNetworkMessage);
}

QByteArray NetworkMessage::userSessionIdHash(const QByteArray& userSessionId)
{
    return QCryptographicHash::hash(userSessionId, QCryptographicHash::Sha1).left(16);
}

} // namespace client_server_protocol
