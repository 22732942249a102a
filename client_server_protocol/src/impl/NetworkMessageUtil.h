#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

template <typename T> class FlatSet;
class ArgList;
class AttachmentFileInfo;
class EntityPage;
class PresenceStatus;
class UserToRoomRelation;
class UsersToRoomsChart;

class EntityPageList;

namespace client_server_protocol_impl {

/// The byte forms of the small structures of message bodies: id-keyed maps, memberships, sync
/// pages, upload-probe answers and the users-to-rooms chart. Readers return false with a
/// critical log line and leave the output untouched when the bytes do not hold what they
/// expect; on true the output is replaced whole.
class NetworkMessageUtil
{
public:
    /// Raw pairs: 16 bytes per entry (key, value; 8 bytes each, little-endian), ascending keys.
    static QByteArray toByteArray(const QMap<qint64, qint64>& idToId);
    /// When a key repeats, the pair nearest the start decides its value.
    static bool fromByteArray(const QByteArray& bytes, QMap<qint64, qint64>* idToId);

    /// Raw records: 9 bytes per entry (8-byte key, 1-byte status), ascending keys.
    static QByteArray toByteArray(const QMap<qint64, PresenceStatus>& idToPresenceStatus);
    /// Never fails: an incomplete trailing record is ignored; a repeated key takes its later value.
    static bool fromByteArray(
        const QByteArray& bytes, QMap<qint64, PresenceStatus>* idToPresenceStatus);

    /// Raw ids: 8 bytes each (little-endian) in ascending order, with no count and no tags,
    /// unlike an Int64List element: the form in which clients ask for text messages and
    /// attachments by id.
    static QByteArray toRawIdArray(const FlatSet<qint64>& ids);
    /// Never fails: a trailing remainder of 1 to 7 bytes is ignored; the ids come back sorted,
    /// without repeats, in whatever order and with whatever repeats they were written.
    static FlatSet<qint64> fromRawIdArray(const QByteArray& bytes);

    /// Int64 key and ByteArray value per entry, ascending keys.
    static ArgList toArgs(const QMap<qint64, QByteArray>& idToBytes);
    static QByteArray toByteArray(const QMap<qint64, QByteArray>& idToBytes);
    static bool fromArgs(const ArgList& args, QMap<qint64, QByteArray>* idToBytes);
    static bool fromByteArray(const QByteArray& bytes, QMap<qint64, QByteArray>* idToBytes);

    /// Int64 key and StringList value per entry, ascending keys. Written only.
    static QByteArray toByteArray(const QMap<qint64, QList<QString>>& idToStrings);

    static QByteArray toByteArray(const UserToRoomRelation& relation);
    static bool fromByteArray(const QByteArray& bytes, UserToRoomRelation* relation);
    /// One ByteArray element per relation, in list order.
    static QByteArray toByteArray(const QList<UserToRoomRelation>& relations);
    static bool fromByteArray(const QByteArray& bytes, QList<UserToRoomRelation>* relations);

    static QByteArray toByteArray(const EntityPage& page);
    static bool fromByteArray(const QByteArray& bytes, EntityPage* page);
    /// One ByteArray element per page, in list order.
    static QByteArray toByteArray(const EntityPageList& pages);
    static bool fromByteArray(const QByteArray& bytes, EntityPageList* pages);

    static QByteArray toByteArray(const AttachmentFileInfo& attachmentFileInfo);
    static bool fromByteArray(const QByteArray& bytes, AttachmentFileInfo* attachmentFileInfo);

    /// The null flag is not written: a null chart reads back as a chart of target 0, empty.
    static QByteArray toByteArray(const UsersToRoomsChart& chart);
    static bool fromByteArray(const QByteArray& bytes, UsersToRoomsChart* chart);
};

} // namespace client_server_protocol_impl
