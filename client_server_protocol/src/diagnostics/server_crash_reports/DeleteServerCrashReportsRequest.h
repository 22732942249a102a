/*
 * Declares the deletion request, which sends nothing but its id, and the matching answer, built on
 * the ErrorOnlyResponse template.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks the server to delete all its crash report files.
class DeleteServerCrashReportsRequest : public Request
{
public:
    DeleteServerCrashReportsRequest();
    explicit DeleteServerCrashReportsRequest(int requestId);

    ArgList toArgs() const override;
    static DeleteServerCrashReportsRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

// The template receives this class and its message type as arguments, so the type is fixed at
// compile time and the inherited constructors need no message type parameter.
class DeleteServerCrashReportsResponse : public ErrorOnlyResponse<DeleteServerCrashReportsResponse,
                                             NetworkMessageType::DeleteServerCrashReportsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static DeleteServerCrashReportsResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
