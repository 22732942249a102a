/*
 * Carries pairs of text message id and last-modified value for one room, together with the id
 * range that was asked for. EntitySyncArgs defines the wire form in both directions, and this
 * class adds storage, log text and the handling of bad input. A response that cannot be read is
 * logged and replaced by a default-constructed one.
 */
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TextMessageIdToLastModifiedResponse::TextMessageIdToLastModifiedResponse()
    : Response(NetworkMessageType::TextMessageIdToLastModifiedResponse)
    , m_roomId(0)
{ }

// Fills in a default ResponseError, so this constructor is the one for an answer with content; it
// has no parameter for an error.
TextMessageIdToLastModifiedResponse::TextMessageIdToLastModifiedResponse(int requestId,
    qint64 roomId, const EntityIdRange& requestedTextMessageIdRange,
    const EntityIdToLastModifiedMap& textMessageIdToLastModifiedMap)
    : Response(NetworkMessageType::TextMessageIdToLastModifiedResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_requestedTextMessageIdRange(requestedTextMessageIdRange)
    , m_textMessageIdToLastModifiedMap(textMessageIdToLastModifiedMap)
{ }

TextMessageIdToLastModifiedResponse::~TextMessageIdToLastModifiedResponse() = default;

ArgList TextMessageIdToLastModifiedResponse::toArgs() const
{
    // The argument order matches the order in which fromArgs receives the values: request id, room
    // id, range, map.
    return client_server_protocol_impl::EntitySyncArgs::idToLastModifiedResponse(
        requestId(), m_roomId, m_requestedTextMessageIdRange, m_textMessageIdToLastModifiedMap);
}

QString TextMessageIdToLastModifiedResponse::toString() const
{
    // Response::toString() supplies the text of the base part, so the lines below add only the
    // members of this class.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_requestedTextMessageIdRange.toString()"),
        m_requestedTextMessageIdRange.toString());
    helper.append(QStringLiteral("m_textMessageIdToLastModifiedMap.toString()"),
        m_textMessageIdToLastModifiedMap.toString());
    return helper.toString();
}

TextMessageIdToLastModifiedResponse TextMessageIdToLastModifiedResponse::fromArgs(
    const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    EntityIdRange idRange;
    EntityIdToLastModifiedMap map;
    // On failure the locals may be partly filled, so the branch returns a new default object and
    // does not use them.
    if (!client_server_protocol_impl::EntitySyncArgs::readIdToLastModifiedResponse(
            args, &requestId, &roomId, &idRange, &map)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageIdToLastModifiedResponse();
    }
    return TextMessageIdToLastModifiedResponse(requestId, roomId, idRange, map);
}

} // namespace client_server_protocol
