/*
 * Declares the request for text message checksums, whose single content field is the page size.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class TextMessageSummaryChecksumsRequest : public Request
{
public:
    TextMessageSummaryChecksumsRequest();
    TextMessageSummaryChecksumsRequest(int requestId, qint32 textMessagesPerPage);
    ~TextMessageSummaryChecksumsRequest() override;

    // Returned as stored, with no range check in this class, so test for 0 or less before dividing
    // by it.
    qint32 textMessagesPerPage() const { return m_textMessagesPerPage; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessageSummaryChecksumsRequest fromArgs(const ArgList& args);

private:
    qint32 m_textMessagesPerPage;
};

} // namespace client_server_protocol
