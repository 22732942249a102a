#include "push_token_provider/src/impl/OpenSslError.h"

#include <openssl/err.h>

namespace push_token_provider_impl {

QString OpenSslError::errorString()
{
    // ERR_error_string_n writes at most the buffer's size, terminator included.
    char buffer[256] = {};
    ERR_error_string_n(ERR_get_error(), buffer, sizeof(buffer));
    return QString::fromLatin1(buffer);
}

QString OpenSslError::formatErrorString(const QString& message)
{
    return message + QStringLiteral("\n  ") + errorString();
}

} // namespace push_token_provider_impl
