/*
 * Translates error codes in two steps: Qt socket errors become the codes of this layer, and those
 * become the errors reported to users of the client. The second step is coarser, since connection
 * and encryption failures come out the same.
 */
#include "email_kit/src/impl/SmtpSocketError.h"

namespace email_kit_impl {

SmtpSocketError SmtpSocketError::createFrom(QAbstractSocket::SocketError error)
{
    switch (error) {
    // Qt reports this value for a socket that has recorded no error, so it maps to the null error.
    case QAbstractSocket::UnknownSocketError:
        return SmtpSocketError();
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::SocketResourceError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::OperationError:
    case QAbstractSocket::TemporaryError:
        return SmtpSocketError(ConnectionError);
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return SmtpSocketError(EncryptionError);
    // Socket errors not listed above end up here and are not recoverable, so they stop the
    // reconnecting.
    default:
        return SmtpSocketError(UnexpectedError);
    }
}

SmtpClientError SmtpSocketError::toSmtpClientError() const
{
    switch (m_code) {
    case NoError:
        return SmtpClientError::NoError;
    case ConnectionError:
    case EncryptionError:
        return SmtpClientError::ConnectionError;
    case SmtpServerError:
        return SmtpClientError::SmtpServerError;
    case AuthError:
        return SmtpClientError::AuthError;
    default:
        return SmtpClientError::InconsistentStateError;
    }
}

} // namespace email_kit_impl
