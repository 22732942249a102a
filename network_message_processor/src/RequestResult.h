#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace client_server_protocol {
class Response;
}

/// What a request answered without a handler object yields: a response or an error text.
class RequestResult
{
public:
    RequestResult() = default;
    explicit RequestResult(const QSharedPointer<client_server_protocol::Response>& response);
    explicit RequestResult(const QString& errorText);

    QString toString() const;

    QSharedPointer<client_server_protocol::Response> m_response;
    QString m_errorText;
};

Q_DECLARE_METATYPE(RequestResult)
