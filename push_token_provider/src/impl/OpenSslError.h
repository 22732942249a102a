#pragma once

#include <QString>

namespace push_token_provider_impl {

/// Log text from the TLS library's error queue of the calling thread.
class OpenSslError
{
public:
    OpenSslError() = delete;

    /// Takes the earliest queued error and gives the library's text for it; later errors stay
    /// queued.
    static QString errorString();
    /// The message, "\n  ", then errorString().
    static QString formatErrorString(const QString& message);
};

} // namespace push_token_provider_impl
