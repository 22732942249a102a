#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class SendTestEmailRequest : public Request
{
public:
    SendTestEmailRequest();
    SendTestEmailRequest(int requestId, const QString& recipientEmailAddress);
    ~SendTestEmailRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SendTestEmailRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const QString& recipientEmailAddress() const { return m_recipientEmailAddress; }

private:
    QString m_recipientEmailAddress;
};

} // namespace client_server_protocol
