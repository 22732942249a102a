#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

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
    QList<qint64> m_readTimestamps;
};

class SetTextMessagesReadTimestampsResponse : public Response
{
public:
    SetTextMessagesReadTimestampsResponse();
    SetTextMessagesReadTimestampsResponse(int requestId, const ResponseError& error);
    ~SetTextMessagesReadTimestampsResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessagesReadTimestampsResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
