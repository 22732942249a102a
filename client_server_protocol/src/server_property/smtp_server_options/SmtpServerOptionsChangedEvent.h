#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/SmtpServerOptions.h"

class ArgList;

namespace client_server_protocol {

class SmtpServerOptionsChangedEvent : public NetworkMessage
{
public:
    SmtpServerOptionsChangedEvent();
    SmtpServerOptionsChangedEvent(const SmtpServerOptions& smtpServerOptions);
    ~SmtpServerOptionsChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SmtpServerOptionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const SmtpServerOptions& smtpServerOptions() const { return m_smtpServerOptions; }

private:
    SmtpServerOptions m_smtpServerOptions;
};

} // namespace client_server_protocol
