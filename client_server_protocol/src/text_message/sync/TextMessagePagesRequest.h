/*
 * Declares the request that names a room and how many text messages go on one page.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class TextMessagePagesRequest : public Request
{
public:
    TextMessagePagesRequest();
    TextMessagePagesRequest(int requestId, qint64 roomId, qint32 textMessagesPerPage);
    ~TextMessagePagesRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint32 textMessagesPerPage() const { return m_textMessagesPerPage; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessagePagesRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    // A 32-bit value, as in the constructor and in the local that fromArgs fills; changing the
    // width means changing the EntitySyncArgs helpers too.
    qint32 m_textMessagesPerPage;
};

} // namespace client_server_protocol
