#pragma once

// What the attachment and entity synchronisation tests share: one request answered, and the
// synchronisation digest as a client computes it from its own copies.

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QPair>
#include <QtEndian>

#include <gtest/gtest.h>

namespace network_message_processor_test {

/// Sends the request and returns its answer, checked to echo the request id; null when none
/// came.
template <typename ResponseType, typename Client>
QSharedPointer<ResponseType> askFor(const Client& client,
    const client_server_protocol::Request& request,
    client_server_protocol::NetworkMessageType responseType)
{
    client.client->send(request);
    const auto response = client.client->template waitFor<ResponseType>(responseType);
    EXPECT_TRUE(response) << request.toString().toStdString();
    if (response) {
        EXPECT_EQ(response->requestId(), request.requestId());
    }
    return response;
}

/// SHA-1 over each entity's id and last-modified time, 8 bytes each, little-endian, in the
/// order given.
inline QByteArray idAndTimeDigest(const QList<QPair<qint64, qint64>>& idAndLastModified)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& [id, lastModified] : idAndLastModified) {
        char entry[16];
        qToLittleEndian<qint64>(id, entry);
        qToLittleEndian<qint64>(lastModified, entry + 8);
        hash.addData(QByteArrayView(entry, sizeof(entry)));
    }
    return hash.result();
}

} // namespace network_message_processor_test
