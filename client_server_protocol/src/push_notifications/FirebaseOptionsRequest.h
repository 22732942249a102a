#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks for the Firebase account data with which a mobile client registers for push.
class FirebaseOptionsRequest : public Request
{
public:
    FirebaseOptionsRequest();
    explicit FirebaseOptionsRequest(int requestId);

    ArgList toArgs() const override;
    static FirebaseOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
