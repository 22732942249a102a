#pragma once

#include <QByteArray>
#include <QString>

namespace client_server_protocol {

/// The outcome that a response carries: code 0 is no error, any other code an error described
/// by the text. A code read from the wire is kept as it came.
class ResponseError
{
public:
    ResponseError();
    explicit ResponseError(const QString& errorText);

    bool hasError() const { return m_errorCode != 0; }
    qint8 errorCode() const { return m_errorCode; }
    const QString& errorText() const { return m_errorText; }

    /// Empty bytes for no error (whatever the text), else the argument list [Int8 code, String
    /// text].
    QByteArray toByteArray() const;
    /// Never fails: unreadable bytes log at critical level and give no error.
    static ResponseError fromByteArray(const QByteArray& serializedResponseError);

    QString toString() const;

    friend bool operator==(const ResponseError& a, const ResponseError& b)
    {
        return a.m_errorCode == b.m_errorCode && a.m_errorText == b.m_errorText;
    }
    friend bool operator!=(const ResponseError& a, const ResponseError& b) { return !(a == b); }

private:
    ResponseError(qint8 errorCode, const QString& errorText);

    qint8 m_errorCode;
    QString m_errorText;
};

} // namespace client_server_protocol
