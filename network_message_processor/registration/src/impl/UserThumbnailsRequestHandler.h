#pragma once

#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "network_message_processor/src/RequestHandler.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"

#include <QByteArray>
#include <QList>
#include <QMap>

namespace network_message_processor_impl {

/// The thumbnails of the users asked for: one entry per id, empty for a user without a usable
/// picture and for an unknown id, from the lowest id for as long as the entries fit one answer
/// (the client asks again for the ids past the last one). Thumbnails not yet made are made on
/// the global thread pool, a round of them at a time, while the handler holds its connection;
/// the answer goes once all of its entries are there. A round that fails on a later turn (a
/// storage read that raises) closes the connection, as the answer has no error form, and the
/// exception goes on to the event loop's net.
class UserThumbnailsRequestHandler : public RequestHandler
{
public:
    /// Pictures one round decodes at most, each on a pool thread of its own, and their bytes (a
    /// round takes one picture at least): what one request asks of the pool and the processors
    /// at a time (more in parallel shortened the answer but delayed everyone else's), and what a
    /// round keeps in memory.
    static constexpr int MaxPicturesPerRound = 4;
    static constexpr qint64 MaxPictureBytesPerRound = 16 * 1024 * 1024;
    /// Ids one turn of the main thread looks at before it lets other work run.
    static constexpr int MaxIdsPerTurn = 4096;

    explicit UserThumbnailsRequestHandler(
        const client_server_protocol::UserThumbnailsRequest& request);

    void startAndDeleteLater() override;

private:
    /// One id of the round being gathered, with its thumbnail, or the picture to make it of.
    struct Entry
    {
        qint64 userId = 0;
        QByteArray thumbnail;
        QByteArray pictureToDecode;
    };

    /// Gathers the next entries from m_next (main thread), then adds them, after their
    /// pictures were decoded on the pool when some need it.
    void takeNextEntries();
    /// The thumbnail of the gathered entry at index, back from the pool.
    void onThumbnailMade(qsizetype index, QByteArray thumbnail);
    /// Adds the gathered entries to the answer in order; false once the answer is full.
    bool addGathered();
    void answer();
    /// Runs a step entered on a later turn; should it throw, the connection is closed and the
    /// handler goes before the exception goes on.
    template <typename Step> void closeOnFault(Step step);

    client_server_protocol::UserThumbnailsRequest m_request;
    qsizetype m_next = 0;
    QList<Entry> m_gathered;
    int m_picturesBeingMade = 0;
    // The engine's picture change count when the round's pictures were read.
    qint64 m_changeCount = 0;
    AnswerSizeBudget m_budget;
    QMap<qint64, QByteArray> m_thumbnails;
};

} // namespace network_message_processor_impl
