#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

/// Carries no ResponseError on the wire: the outcome is the error text, empty when the mail
/// went out.
class SendTestEmailResponse : public Response
{
public:
    SendTestEmailResponse();
    SendTestEmailResponse(int requestId, const QString& errorText);
    ~SendTestEmailResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SendTestEmailResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const QString& errorText() const { return m_errorText; }

private:
    QString m_errorText;
};

} // namespace client_server_protocol
