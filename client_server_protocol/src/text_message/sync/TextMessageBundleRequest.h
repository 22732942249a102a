/*
 * Declares the request that carries a minimum text message id for each listed room; the map is set
 * at construction and has no setter here.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QMap>

namespace client_server_protocol {

class TextMessageBundleRequest : public Request
{
public:
    TextMessageBundleRequest();
    TextMessageBundleRequest(
        int requestId, const QMap<qint64, qint64>& roomIdToMinTextMessageIdMap);
    ~TextMessageBundleRequest() override;

    // The reference points into this object, so copy the map if it must outlive the request, for
    // instance one returned by fromArgs as a temporary.
    const QMap<qint64, qint64>& roomIdToMinTextMessageIdMap() const
    {
        return m_roomIdToMinTextMessageIdMap;
    }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessageBundleRequest fromArgs(const ArgList& args);

private:
    QMap<qint64, qint64> m_roomIdToMinTextMessageIdMap;
};

} // namespace client_server_protocol
