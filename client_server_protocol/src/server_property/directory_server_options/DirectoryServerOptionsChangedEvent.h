#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"

class ArgList;

namespace client_server_protocol {

class DirectoryServerOptionsChangedEvent : public NetworkMessage
{
public:
    DirectoryServerOptionsChangedEvent();
    DirectoryServerOptionsChangedEvent(const DirectoryServerOptions& directoryServerOptions);
    ~DirectoryServerOptionsChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static DirectoryServerOptionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const DirectoryServerOptions& directoryServerOptions() const
    {
        return m_directoryServerOptions;
    }

private:
    DirectoryServerOptions m_directoryServerOptions;
};

} // namespace client_server_protocol
