/*
 * Declares the import reply on top of a template that is given the class itself and its message
 * type.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"

class ArgList;

namespace client_server_protocol {

class ImportUsersResponse
    : public ErrorOnlyResponse<ImportUsersResponse, NetworkMessageType::ImportUsersResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static ImportUsersResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so any source location decode() receives is that of this method
        // and not its own.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
