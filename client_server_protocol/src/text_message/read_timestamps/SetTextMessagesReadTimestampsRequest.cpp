/*
 * Carries a list of message ids and a list of read timestamps to and from an argument list. The
 * lists are parallel: the timestamp at a position belongs to the id at the same position. toArgs()
 * writes both lists in every case, while fromArgs() also accepts a list without timestamps, and it
 * is the only place where the two lengths are compared.
 */
#include "client_server_protocol/src/text_message/read_timestamps/SetTextMessagesReadTimestampsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetTextMessagesReadTimestampsRequest::SetTextMessagesReadTimestampsRequest()
    : Request(NetworkMessageType::SetTextMessagesReadTimestampsRequest)
{ }

// The lengths are not compared here, so a caller has to pass either no timestamps or one for each
// id; fromArgs() turns down anything else on the receiving side.
SetTextMessagesReadTimestampsRequest::SetTextMessagesReadTimestampsRequest(
    int requestId, const QList<qint64>& textMessageIds, const QList<qint64>& readTimestamps)
    : Request(NetworkMessageType::SetTextMessagesReadTimestampsRequest, requestId)
    , m_textMessageIds(textMessageIds)
    , m_readTimestamps(readTimestamps)
{ }

SetTextMessagesReadTimestampsRequest::~SetTextMessagesReadTimestampsRequest() = default;

ArgList SetTextMessagesReadTimestampsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64List(m_textMessageIds);
    args.appendInt64List(m_readTimestamps);
    return args;
}

QString SetTextMessagesReadTimestampsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageIds.size()"), m_textMessageIds.size());
    helper.append(QStringLiteral("m_readTimestamps.size()"), m_readTimestamps.size());
    return helper.toString();
}

SetTextMessagesReadTimestampsRequest SetTextMessagesReadTimestampsRequest::fromArgs(
    const ArgList& args)
{
    qint32 requestId = 0;
    QList<qint64> textMessageIds;
    if (!args.getInt32(0, &requestId) || !args.getInt64List(1, &textMessageIds)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetTextMessagesReadTimestampsRequest();
    }
    QList<qint64> readTimestamps;
    // The third element is optional, so a list of two leaves readTimestamps empty. If it is there,
    // it must be readable.
    if (args.size() > 2 && !args.getInt64List(2, &readTimestamps)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetTextMessagesReadTimestampsRequest();
    }
    // Empty means that no timestamps were given and passes with any number of ids. Three ids with
    // three timestamps or with none are accepted, three ids with two are not.
    if (!readTimestamps.isEmpty() && readTimestamps.size() != textMessageIds.size()) {
        qCritical() << "Wrong readTimestamps size";
        return SetTextMessagesReadTimestampsRequest();
    }
    return SetTextMessagesReadTimestampsRequest(requestId, textMessageIds, readTimestamps);
}

} // namespace client_server_protocol
