#pragma once

#include "client_server_protocol/src/diagnostics/SimulateServerCrashRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/DeleteServerCrashReportsRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsRequest.h"
#include "network_message_processor/src/RequestHandler.h"
#include "serialization/src/DataFrame.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace network_message_processor_impl {

/// The texts of the newest crash reports, newest first, up to the request's limit.
/// Administrators only.
class ServerCrashReportsRequestHandler : public RequestHandler
{
public:
    /// The most data one frame may carry; the client drops a larger one with the connection.
    static constexpr qint64 MaxFrameDataSize = DataFrame::MaxDataSize;

    explicit ServerCrashReportsRequestHandler(
        const client_server_protocol::ServerCrashReportsRequest& request);

    client_server_protocol::Response* handle() override;

    /// Walks `filesOldestFirst` from the newest back. A file that cannot be opened is skipped
    /// and does not count; so is one whose text would make the answer to `requestId` too large
    /// for a frame (the walk goes on with the older, maybe smaller, ones).
    static QStringList collectCrashReports(
        const QList<QFileInfo>& filesOldestFirst, int limit, int requestId);

private:
    client_server_protocol::ServerCrashReportsRequest m_request;
};

/// Removes every crash report; answered as done whatever the removal achieved.
/// Administrators only.
class DeleteServerCrashReportsRequestHandler : public RequestHandler
{
public:
    explicit DeleteServerCrashReportsRequestHandler(
        const client_server_protocol::DeleteServerCrashReportsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::DeleteServerCrashReportsRequest m_request;
};

/// Exercises the crash reporting: faults the main thread (the process ends unanswered) or a
/// new thread (answered at once; the process ends as soon as that thread runs). Any other
/// crash thread type does nothing and is answered. Administrators only.
class SimulateServerCrashRequestHandler : public RequestHandler
{
public:
    explicit SimulateServerCrashRequestHandler(
        const client_server_protocol::SimulateServerCrashRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::SimulateServerCrashRequest m_request;
};

} // namespace network_message_processor_impl
