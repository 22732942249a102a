#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class ArgList;
class EntityIdRange;
class EntityPageList;

namespace client_server_protocol_impl {

/// The message bodies that text messages and attachments share, byte for byte, in their sync
/// exchange: the ids with their last-modified times in an id range of one room, the pages of one
/// room, and the summary checksums of every room. Readers return false without logging and may have
/// written some of their outputs: each message logs its own "Wrong args" line and answers with its
/// null form.
class EntitySyncArgs
{
public:
    /// Request id, room id, then the two bounds of the range: the range's null flag stays behind.
    static ArgList idToLastModifiedRequest(
        qint32 requestId, qint64 roomId, const EntityIdRange& idRange);
    static bool readIdToLastModifiedRequest(
        const ArgList& args, qint32* requestId, qint64* roomId, EntityIdRange* idRange);
    /// The request's elements with the map after them, as raw id pairs.
    static ArgList idToLastModifiedResponse(qint32 requestId, qint64 roomId,
        const EntityIdRange& idRange, const QMap<qint64, qint64>& idToLastModified);
    static bool readIdToLastModifiedResponse(const ArgList& args, qint32* requestId, qint64* roomId,
        EntityIdRange* idRange, QMap<qint64, qint64>* idToLastModified);

    /// Request id, room id and the entities per page.
    static ArgList pagesRequest(qint32 requestId, qint64 roomId, qint32 entitiesPerPage);
    /// The per-page count is read only from a list of exactly the written length; any other
    /// length leaves it at 10.
    static bool readPagesRequest(
        const ArgList& args, qint32* requestId, qint64* roomId, qint32* entitiesPerPage);
    /// Request id, room id, then the pages as one ByteArray element.
    static ArgList pagesResponse(qint32 requestId, qint64 roomId, const EntityPageList& pages);
    static bool readPagesResponse(
        const ArgList& args, qint32* requestId, qint64* roomId, EntityPageList* pages);

    /// Request id and the entities per page.
    static ArgList summaryChecksumsRequest(qint32 requestId, qint32 entitiesPerPage);
    /// The per-page count is read as for the pages request.
    static bool readSummaryChecksumsRequest(
        const ArgList& args, qint32* requestId, qint32* entitiesPerPage);
    /// Request id, then the room ids with their checksums as one ByteArray element.
    static ArgList summaryChecksumsResponse(
        qint32 requestId, const QMap<qint64, QByteArray>& roomIdToChecksum);
    static bool readSummaryChecksumsResponse(
        const ArgList& args, qint32* requestId, QMap<qint64, QByteArray>* roomIdToChecksum);
    /// "{roomId:checksum, ...}" with the checksums in lower-case hexadecimal.
    static QString checksumsText(const QMap<qint64, QByteArray>& roomIdToChecksum);

private:
    static bool readEntitiesPerPage(const ArgList& args, qint64 index, qint32* entitiesPerPage);
};

} // namespace client_server_protocol_impl
