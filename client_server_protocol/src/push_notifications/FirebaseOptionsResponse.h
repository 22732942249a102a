#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/FirebaseOptions.h"

namespace client_server_protocol {

/// The Firebase account data; three empty strings when no custom Android push options are in
/// use. Carries no error on the wire.
class FirebaseOptionsResponse : public Response
{
public:
    FirebaseOptionsResponse();
    FirebaseOptionsResponse(int requestId, const FirebaseOptions& firebaseOptions);

    ArgList toArgs() const override;
    /// A failure log never shows the API key.
    static FirebaseOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const FirebaseOptions& firebaseOptions() const { return m_firebaseOptions; }

private:
    FirebaseOptions m_firebaseOptions;
};

} // namespace client_server_protocol
