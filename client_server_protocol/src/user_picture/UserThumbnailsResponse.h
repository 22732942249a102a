#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QMap>

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire. Thumbnails never print: the log form shows their count only.
class UserThumbnailsResponse : public Response
{
public:
    UserThumbnailsResponse();
    UserThumbnailsResponse(int requestId, const QMap<qint64, QByteArray>& userThumbnails);
    ~UserThumbnailsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserThumbnailsResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const QMap<qint64, QByteArray>& userThumbnails() const { return m_userThumbnails; }

private:
    QMap<qint64, QByteArray> m_userThumbnails;
};

} // namespace client_server_protocol
