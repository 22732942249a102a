/*
 * Turns the request's two parallel lists into one map from message id to read time and hands it to
 * the engine for the requester. The clock is read once per request, so the whole batch is measured
 * against the same moment.
 */
#include "network_message_processor/text_messages/src/impl/SetTextMessagesReadTimestampsRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>

#include <algorithm>

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetTextMessagesReadTimestampsRequestHandler::SetTextMessagesReadTimestampsRequestHandler(
    const SetTextMessagesReadTimestampsRequest& request)
    : m_request(request)
{ }

QMap<qint64, qint64> SetTextMessagesReadTimestampsRequestHandler::readTimestampsById(
    const QList<qint64>& textMessageIds, const QList<qint64>& readTimestamps, qint64 now)
{
    QMap<qint64, qint64> result;
    if (readTimestamps.isEmpty()) {
        for (const qint64 textMessageId : textMessageIds) {
            result.insert(textMessageId, now);
        }
        return result;
    }
    // Without equal lengths the pairs cannot be told, so nothing is recorded.
    if (readTimestamps.size() != textMessageIds.size()) {
        return result;
    }
    for (qsizetype i = 0; i < textMessageIds.size(); ++i) {
        // With now at 1700000000000, a sent 0 becomes 1658610000000 and a later time becomes now.
        // The lower bound is applied last, so it wins if the clock itself is behind it.
        const qint64 readUtcMillis
            = std::max(std::min(readTimestamps.at(i), now), MinReadUtcMillis);
        result.insert(textMessageIds.at(i), readUtcMillis);
    }
    return result;
}

Response* SetTextMessagesReadTimestampsRequestHandler::handle()
{
    const QMap<qint64, qint64> readTimestamps = readTimestampsById(m_request.textMessageIds(),
        m_request.readTimestamps(), QDateTime::currentMSecsSinceEpoch());
    if (!readTimestamps.isEmpty()) {
        server()->engine()->textMessageEngine()->setTextMessageReadTimestamps(
            userId(), readTimestamps);
    }
    return new SetTextMessagesReadTimestampsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
