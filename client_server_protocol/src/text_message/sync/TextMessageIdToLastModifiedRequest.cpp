/*
 * Carries a room id and a range of text message ids to the other side, with the wire layout left
 * to EntitySyncArgs. toArgs and fromArgs call a matching pair of helpers there, so a layout change
 * belongs in that pair and not in this class. Unreadable input is logged and turned into a
 * default-constructed request.
 */
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedRequest.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// A qint64 member left out of this list would hold an indeterminate value, hence the explicit 0;
// the range relies on its own default constructor.
TextMessageIdToLastModifiedRequest::TextMessageIdToLastModifiedRequest()
    : Request(NetworkMessageType::TextMessageIdToLastModifiedRequest)
    , m_roomId(0)
{ }

TextMessageIdToLastModifiedRequest::TextMessageIdToLastModifiedRequest(
    int requestId, qint64 roomId, const EntityIdRange& textMessageIdRange)
    : Request(NetworkMessageType::TextMessageIdToLastModifiedRequest, requestId)
    , m_roomId(roomId)
    , m_textMessageIdRange(textMessageIdRange)
{ }

TextMessageIdToLastModifiedRequest::~TextMessageIdToLastModifiedRequest() = default;

ArgList TextMessageIdToLastModifiedRequest::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::idToLastModifiedRequest(
        requestId(), m_roomId, m_textMessageIdRange);
}

QString TextMessageIdToLastModifiedRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The null state and the request id are appended by hand because the helper gets no base class
    // text here, unlike in the responses, which pass Response::toString().
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(
        QStringLiteral("m_textMessageIdRange.toString()"), m_textMessageIdRange.toString());
    return helper.toString();
}

TextMessageIdToLastModifiedRequest TextMessageIdToLastModifiedRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    EntityIdRange idRange;
    // The helper fills the three locals through pointers; they are used only when it returns true.
    if (!client_server_protocol_impl::EntitySyncArgs::readIdToLastModifiedRequest(
            args, &requestId, &roomId, &idRange)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageIdToLastModifiedRequest();
    }
    return TextMessageIdToLastModifiedRequest(requestId, roomId, idRange);
}

} // namespace client_server_protocol
