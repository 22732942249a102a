#pragma once

#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

class UserPicturesChecksumRequest : public Request
{
public:
    UserPicturesChecksumRequest();
    UserPicturesChecksumRequest(int requestId);
    ~UserPicturesChecksumRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserPicturesChecksumRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
