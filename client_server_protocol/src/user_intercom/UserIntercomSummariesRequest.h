#pragma once

#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

class UserIntercomSummariesRequest : public Request
{
public:
    UserIntercomSummariesRequest();
    UserIntercomSummariesRequest(int requestId);
    ~UserIntercomSummariesRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserIntercomSummariesRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
