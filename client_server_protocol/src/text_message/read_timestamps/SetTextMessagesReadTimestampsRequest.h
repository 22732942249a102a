/*
 * Declares the request that gives read timestamps for a set of messages, and its response, which
 * has no fields beyond those of the error-only template.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QList>

namespace client_server_protocol {

class SetTextMessagesReadTimestampsRequest : public Request
{
public:
    SetTextMessagesReadTimestampsRequest();
    SetTextMessagesReadTimestampsRequest(
        int requestId, const QList<qint64>& textMessageIds, const QList<qint64>& readTimestamps);
    ~SetTextMessagesReadTimestampsRequest() override;

    const QList<qint64>& textMessageIds() const { return m_textMessageIds; }
    const QList<qint64>& readTimestamps() const { return m_readTimestamps; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessagesReadTimestampsRequest fromArgs(const ArgList& args);

private:
    QList<qint64> m_textMessageIds;
    // Either empty or as long as m_textMessageIds in a request that came from fromArgs(); the
    // constructor does not enforce this.
    QList<qint64> m_readTimestamps;
};

class SetTextMessagesReadTimestampsResponse
    : public ErrorOnlyResponse<SetTextMessagesReadTimestampsResponse,
          NetworkMessageType::SetTextMessagesReadTimestampsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetTextMessagesReadTimestampsResponse fromArgs(const ArgList& args)
    {
        // Passes the location of this wrapper to the shared decode(), since the macros take on the
        // position where they are written.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
