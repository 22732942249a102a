/*
 * Answers AttachmentSummaryChecksumsRequest for several rooms at once, which is why it has a map
 * in place of a single room id.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QByteArray>
#include <QMap>

namespace client_server_protocol {

class AttachmentSummaryChecksumsResponse : public Response
{
public:
    AttachmentSummaryChecksumsResponse();
    AttachmentSummaryChecksumsResponse(
        int requestId, const QMap<qint64, QByteArray>& roomIdToChecksumMap);
    ~AttachmentSummaryChecksumsResponse() override;

    const QMap<qint64, QByteArray>& roomIdToChecksumMap() const { return m_roomIdToChecksumMap; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentSummaryChecksumsResponse fromArgs(const ArgList& args);

private:
    // One checksum per room id. QMap keeps its keys sorted, so iterating gives the rooms in
    // ascending order of id.
    QMap<qint64, QByteArray> m_roomIdToChecksumMap;
};

} // namespace client_server_protocol
