/*
 * Declares the response that gives a checksum for each listed room, stored in a map that is set at
 * construction.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QByteArray>
#include <QMap>

namespace client_server_protocol {

class TextMessageSummaryChecksumsResponse : public Response
{
public:
    TextMessageSummaryChecksumsResponse();
    TextMessageSummaryChecksumsResponse(
        int requestId, const QMap<qint64, QByteArray>& roomIdToChecksumMap);
    ~TextMessageSummaryChecksumsResponse() override;

    const QMap<qint64, QByteArray>& roomIdToChecksumMap() const { return m_roomIdToChecksumMap; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessageSummaryChecksumsResponse fromArgs(const ArgList& args);

private:
    // QMap holds one value per room id and iterates in ascending id order, so walking it gives a
    // stable order.
    QMap<qint64, QByteArray> m_roomIdToChecksumMap;
};

} // namespace client_server_protocol
