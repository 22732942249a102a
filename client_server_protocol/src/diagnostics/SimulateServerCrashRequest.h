#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Makes the server crash, to exercise its crash guard and crash reports.
class SimulateServerCrashRequest : public Request
{
public:
    /// Values other than these travel unchanged and crash nothing.
    enum CrashThreadType : qint8 {
        CrashInCurrentThread = 0,
        CrashInNewThread = 1,
    };

    SimulateServerCrashRequest();
    SimulateServerCrashRequest(int requestId, CrashThreadType crashThreadType);

    ArgList toArgs() const override;
    /// Never fails: an unreadable id reads as 0, a missing or non-Int8 type as
    /// CrashInCurrentThread.
    static SimulateServerCrashRequest fromArgs(const ArgList& args);
    QString toString() const override;

    CrashThreadType crashThreadType() const { return m_crashThreadType; }

private:
    CrashThreadType m_crashThreadType;
};

class SimulateServerCrashResponse : public ErrorOnlyResponse<SimulateServerCrashResponse,
                                        NetworkMessageType::SimulateServerCrashResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SimulateServerCrashResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
