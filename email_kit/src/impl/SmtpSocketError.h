/*
 * Holds a failure code with a separate null flag, and derives from the code whether a retry makes
 * sense.
 */
#pragma once

#include "email_kit/src/SmtpClientError.h"

#include <QAbstractSocket>

namespace email_kit_impl {

/// Why a connection failed; a null error means none.
class SmtpSocketError
{
public:
    // The order matters: isRecoverable accepts the codes below EncryptionError, so a new code's
    // position decides whether it is retried.
    enum Code {
        NoError = 0,
        ConnectionError = 1,
        EncryptionError = 2,
        SmtpServerError = 3,
        AuthError = 4,
        UnexpectedError = 5,
    };

    SmtpSocketError() = default;
    // The result is not null, whatever code is passed.
    explicit SmtpSocketError(Code code)
        : m_isNull(false)
        , m_code(code)
    { }

    static SmtpSocketError createFrom(QAbstractSocket::SocketError error);

    bool isNull() const { return m_isNull; }
    Code code() const { return m_code; }
    bool isRecoverable() const { return m_code < EncryptionError; }
    SmtpClientError toSmtpClientError() const;

private:
    bool m_isNull = true;
    Code m_code = NoError;
};

} // namespace email_kit_impl
