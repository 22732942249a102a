/*
 * Packs the sync message bodies into positional ArgLists and unpacks them again. Elements carry no
 * names, so each writer's append order is the contract that the matching reader repeats as
 * indexes: moving an append means moving the index too. Maps and page lists travel as one byte
 * array element, converted by NetworkMessageUtil in both directions. Readers chain their steps
 * with short-circuit logic, so the first failure ends the read and later outputs are not touched.
 */
#include "client_server_protocol/src/impl/EntitySyncArgs.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "serialization/src/ArgList.h"

#include <QStringList>

namespace client_server_protocol_impl {

ArgList EntitySyncArgs::idToLastModifiedRequest(
    qint32 requestId, qint64 roomId, const EntityIdRange& idRange)
{
    ArgList args;
    args.appendInt32(requestId);
    args.appendInt64(roomId);
    args.appendInt64(idRange.minEntityId());
    args.appendInt64(idRange.maxEntityId());
    return args;
}

bool EntitySyncArgs::readIdToLastModifiedRequest(
    const ArgList& args, qint32* requestId, qint64* roomId, EntityIdRange* idRange)
{
    // The bounds land in locals first, so idRange is assigned only once all four elements have
    // been read; requestId and roomId may already be overwritten when a later element fails.
    qint64 firstId = 0;
    qint64 lastId = 0;
    if (!args.getInt32(0, requestId) || !args.getInt64(1, roomId) || !args.getInt64(2, &firstId)
        || !args.getInt64(3, &lastId)) {
        return false;
    }
    *idRange = EntityIdRange(firstId, lastId);
    return true;
}

ArgList EntitySyncArgs::idToLastModifiedResponse(qint32 requestId, qint64 roomId,
    const EntityIdRange& idRange, const QMap<qint64, qint64>& idToLastModified)
{
    // Building on the request fixes the map's place: the request fills indexes 0 to 3, so the map
    // becomes element 4. An element added to the request would shift it and break the matching
    // reader.
    ArgList args = idToLastModifiedRequest(requestId, roomId, idRange);
    args.appendByteArray(NetworkMessageUtil::toByteArray(idToLastModified));
    return args;
}

bool EntitySyncArgs::readIdToLastModifiedResponse(const ArgList& args, qint32* requestId,
    qint64* roomId, EntityIdRange* idRange, QMap<qint64, qint64>* idToLastModified)
{
    QByteArray serializedMap;
    // The request reader works on this longer list because it fetches by index and does not check
    // the size.
    return readIdToLastModifiedRequest(args, requestId, roomId, idRange)
        && args.getByteArray(4, &serializedMap)
        && NetworkMessageUtil::fromByteArray(serializedMap, idToLastModified);
}

ArgList EntitySyncArgs::pagesRequest(qint32 requestId, qint64 roomId, qint32 entitiesPerPage)
{
    ArgList args;
    args.appendInt32(requestId);
    args.appendInt64(roomId);
    args.appendInt32(entitiesPerPage);
    return args;
}

bool EntitySyncArgs::readPagesRequest(
    const ArgList& args, qint32* requestId, qint64* roomId, qint32* entitiesPerPage)
{
    // Index 2 is the last one pagesRequest writes, which makes three elements the length at which
    // the count is read.
    return args.getInt32(0, requestId) && args.getInt64(1, roomId)
        && readEntitiesPerPage(args, 2, entitiesPerPage);
}

ArgList EntitySyncArgs::pagesResponse(qint32 requestId, qint64 roomId, const EntityPageList& pages)
{
    ArgList args;
    args.appendInt32(requestId);
    args.appendInt64(roomId);
    args.appendByteArray(NetworkMessageUtil::toByteArray(pages));
    return args;
}

bool EntitySyncArgs::readPagesResponse(
    const ArgList& args, qint32* requestId, qint64* roomId, EntityPageList* pages)
{
    QByteArray serializedPages;
    return args.getInt32(0, requestId) && args.getInt64(1, roomId)
        && args.getByteArray(2, &serializedPages)
        && NetworkMessageUtil::fromByteArray(serializedPages, pages);
}

ArgList EntitySyncArgs::summaryChecksumsRequest(qint32 requestId, qint32 entitiesPerPage)
{
    ArgList args;
    args.appendInt32(requestId);
    args.appendInt32(entitiesPerPage);
    return args;
}

bool EntitySyncArgs::readSummaryChecksumsRequest(
    const ArgList& args, qint32* requestId, qint32* entitiesPerPage)
{
    return args.getInt32(0, requestId) && readEntitiesPerPage(args, 1, entitiesPerPage);
}

ArgList EntitySyncArgs::summaryChecksumsResponse(
    qint32 requestId, const QMap<qint64, QByteArray>& roomIdToChecksum)
{
    ArgList args;
    args.appendInt32(requestId);
    args.appendByteArray(NetworkMessageUtil::toByteArray(roomIdToChecksum));
    return args;
}

bool EntitySyncArgs::readSummaryChecksumsResponse(
    const ArgList& args, qint32* requestId, QMap<qint64, QByteArray>* roomIdToChecksum)
{
    QByteArray serializedMap;
    return args.getInt32(0, requestId) && args.getByteArray(1, &serializedMap)
        && NetworkMessageUtil::fromByteArray(serializedMap, roomIdToChecksum);
}

QString EntitySyncArgs::checksumsText(const QMap<qint64, QByteArray>& roomIdToChecksum)
{
    QStringList entries;
    // QMap iterates in ascending key order, so equal maps give equal text. Room 3 with bytes 0A FF
    // and room 7 with byte 01 become "{3:0aff, 7:01}"; an empty map gives "{}".
    for (auto it = roomIdToChecksum.cbegin(); it != roomIdToChecksum.cend(); ++it)
        entries.append(
            QString::number(it.key()) + QLatin1Char(':') + QString::fromLatin1(it.value().toHex()));
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool EntitySyncArgs::readEntitiesPerPage(const ArgList& args, qint64 index, qint32* entitiesPerPage)
{
    *entitiesPerPage = 10;
    // A length mismatch counts as success and keeps the default. With index 2, a list of three
    // elements is read and can fail, while two or four elements return true with 10.
    return args.size() != index + 1 || args.getInt32(index, entitiesPerPage);
}

} // namespace client_server_protocol_impl
