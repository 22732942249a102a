#include "client_server_protocol/src/core/NetworkMessage.h"

#include "client_server_protocol/src/core/NetworkMessageFrame.h"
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
    const ArgList args = toArgs();
    if (args.data().size() <= MaxBodyShownInFull) {
        return BoundedText::cut(toString(), maxLength);
    }
    // The class's own text shows every byte in hexadecimal and every id of a list: for a body
    // of megabytes it would run to hundreds of megabytes before the cut.
    BoundedText text(maxLength);
    text.append(QStringView(m_networkMessageType.name()));
    text.append(QLatin1Char('['));
    text.append(QStringView(args.toStringBounded(maxLength)));
    text.append(QLatin1Char(']'));
    return text.toString();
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
