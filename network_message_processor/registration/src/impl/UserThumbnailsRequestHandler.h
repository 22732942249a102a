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
/// the global thread pool, a batch at a time, while the handler holds its connection; the
/// answer goes once all of its entries are there.
class UserThumbnailsRequestHandler : public RequestHandler
{
public:
    /// Pictures one batch decodes at most, and their bytes (a batch takes one picture at
    /// least): a few milliseconds of one pool thread, and what a batch keeps in memory.
    static constexpr int MaxPicturesPerBatch = 16;
    static constexpr qint64 MaxPictureBytesPerBatch = 16 * 1024 * 1024;
    /// Ids one turn of the main thread looks at before it lets other work run.
    static constexpr int MaxIdsPerTurn = 4096;

    explicit UserThumbnailsRequestHandler(
        const client_server_protocol::UserThumbnailsRequest& request);

    void startAndDeleteLater() override;

private:
    /// One id of the batch being gathered, with its thumbnail, or the picture to make it of.
    struct Entry
    {
        qint64 userId = 0;
        QByteArray thumbnail;
        QByteArray pictureToDecode;
        bool isMadeInBatch = false;
    };

    /// Gathers the next entries from m_next (main thread), then adds them, after their
    /// pictures were decoded on the pool when some need it.
    void takeNextEntries();
    /// Adds the gathered entries to the answer in order; false once the answer is full.
    bool addGathered();
    void answer();

    client_server_protocol::UserThumbnailsRequest m_request;
    qsizetype m_next = 0;
    QList<Entry> m_gathered;
    AnswerSizeBudget m_budget;
    QMap<qint64, QByteArray> m_thumbnails;
};

} // namespace network_message_processor_impl
