#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/FirebaseOptions.h"

namespace client_server_protocol {

/// Tells Android clients that the Firebase account data changed.
class FirebaseOptionsChangedEvent : public NetworkMessage
{
public:
    FirebaseOptionsChangedEvent();
    explicit FirebaseOptionsChangedEvent(const FirebaseOptions& firebaseOptions);

    ArgList toArgs() const override;
    /// A failure log never shows the API key.
    static FirebaseOptionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const FirebaseOptions& firebaseOptions() const { return m_firebaseOptions; }

private:
    FirebaseOptions m_firebaseOptions;
};

} // namespace client_server_protocol
