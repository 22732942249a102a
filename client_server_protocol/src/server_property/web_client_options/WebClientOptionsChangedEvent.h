#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/WebClientOptions.h"

class ArgList;

namespace client_server_protocol {

/// Sent to administrators only. Has no null entry in its log form.
class WebClientOptionsChangedEvent : public NetworkMessage
{
public:
    WebClientOptionsChangedEvent();
    WebClientOptionsChangedEvent(const WebClientOptions& webClientOptions);
    ~WebClientOptionsChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static WebClientOptionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const WebClientOptions& webClientOptions() const { return m_webClientOptions; }

private:
    WebClientOptions m_webClientOptions;
};

} // namespace client_server_protocol
