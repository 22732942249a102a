/*
 * Turns small structures into the bytes of message bodies and back, without keeping any state
 * between calls. Two layouts are used: fixed-width little-endian records with no header, and
 * ArgList sequences whose elements are found by position. Larger structures nest: each inner one
 * is serialized to a byte array first and then stored as one ArgList element, so reading unwraps
 * in the same steps. A reader decodes into local variables and assigns the output as its last
 * step. Each writer and its reader must change together, since nothing in the bytes names the
 * fields.
 */
#include "client_server_protocol/src/impl/NetworkMessageUtil.h"

#include "model/media_attachments/src/AttachmentFileInfo.h"
#include "model/users_rooms/src/EntityPage.h"
#include "model/users_rooms/src/PresenceStatus.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ByteArrayReader.h"
#include "serialization/src/ByteArrayWriter.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>
#include <QtEndian>

namespace client_server_protocol_impl {

namespace {

// Two 8-byte integers. The value's offset inside a pair is written as a literal 8 in both the
// writer and the reader, so a new layout has to change those too.
constexpr qsizetype kIdPairSize = 16;
// An 8-byte key followed by one status byte at offset 8.
constexpr qsizetype kPresenceRecordSize = 9;

// First step of the ArgList-based byte readers. It logs its own failure, so callers just return
// false; logWrongArgs is for bytes that did parse but hold the wrong elements.
bool parseArgs(const QByteArray& bytes, ArgList* args)
{
    if (!ArgList::fromByteArray(bytes, args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    return true;
}

void logWrongArgs(const ArgList& args) { qCritical() << "Wrong args:" << args.toStringBounded(); }

} // namespace

QByteArray NetworkMessageUtil::toByteArray(const QMap<qint64, qint64>& idToId)
{
    // The buffer starts uninitialized, so the loop has to fill every byte: 3 entries give 48
    // bytes, written as three steps of 16.
    QByteArray bytes(idToId.size() * kIdPairSize, Qt::Uninitialized);
    char* out = bytes.data();
    for (auto it = idToId.cbegin(); it != idToId.cend(); ++it) {
        qToLittleEndian<qint64>(it.key(), out);
        qToLittleEndian<qint64>(it.value(), out + 8);
        out += kIdPairSize;
    }
    return bytes;
}

bool NetworkMessageUtil::fromByteArray(const QByteArray& bytes, QMap<qint64, qint64>* idToId)
{
    // An odd number of 8-byte values would leave half a pair unread: refused like any other
    // length that no writer produces.
    if (bytes.size() % kIdPairSize != 0) {
        qCritical() << "Invalid byteArray.length():" << bytes.size();
        return false;
    }
    QMap<qint64, qint64> result;
    const char* in = bytes.constData();
    // Walks from the last pair to the first, because insert replaces an existing value and the
    // pair nearest the start has to win. With 32 bytes pos is 16, then 0, then -16, which ends the
    // loop. This needs a signed index; empty input starts at -16 and gives an empty map.
    for (qsizetype pos = bytes.size() - kIdPairSize; pos >= 0; pos -= kIdPairSize) {
        result.insert(qFromLittleEndian<qint64>(in + pos), qFromLittleEndian<qint64>(in + pos + 8));
    }
    *idToId = result;
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const QMap<qint64, PresenceStatus>& idToPresenceStatus)
{
    QByteArray bytes(idToPresenceStatus.size() * kPresenceRecordSize, Qt::Uninitialized);
    char* out = bytes.data();
    for (auto it = idToPresenceStatus.cbegin(); it != idToPresenceStatus.cend(); ++it) {
        qToLittleEndian<qint64>(it.key(), out);
        // The status is narrowed to one signed byte, so only values from -128 to 127 survive the
        // trip.
        out[8] = char(qint8(it.value().value()));
        out += kPresenceRecordSize;
    }
    return bytes;
}

bool NetworkMessageUtil::fromByteArray(
    const QByteArray& bytes, QMap<qint64, PresenceStatus>* idToPresenceStatus)
{
    QMap<qint64, PresenceStatus> result;
    const char* in = bytes.constData();
    // Comparing the remaining length with a full record keeps reads inside the buffer. With 20
    // bytes, records are read at 0 and 9; at 18 only 2 bytes remain and the loop stops.
    for (qsizetype pos = 0; bytes.size() - pos >= kPresenceRecordSize; pos += kPresenceRecordSize) {
        // The cast through qint8 keeps negative statuses negative even where plain char is
        // unsigned: byte 0xFF becomes -1, not 255.
        result.insert(
            qFromLittleEndian<qint64>(in + pos), PresenceStatus::fromInt(qint8(in[pos + 8])));
    }
    *idToPresenceStatus = result;
    return true;
}

QByteArray NetworkMessageUtil::toRawIdArray(const FlatSet<qint64>& ids)
{
    ByteArrayWriter writer;
    writer.writeInt64List(ids.list());
    return writer.takeData();
}

FlatSet<qint64> NetworkMessageUtil::fromRawIdArray(const QByteArray& bytes)
{
    ByteArrayReader reader(&bytes);
    // The raw form carries no count, so -1 is passed where a number of ids would go.
    return FlatSet<qint64>(reader.readInt64List(-1));
}

// Entry n occupies elements 2n (key) and 2n + 1 (value), the pairing that fromArgs steps through.
ArgList NetworkMessageUtil::toArgs(const QMap<qint64, QByteArray>& idToBytes)
{
    ArgList args;
    for (auto it = idToBytes.cbegin(); it != idToBytes.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendByteArray(it.value());
    }
    return args;
}

QByteArray NetworkMessageUtil::toByteArray(const QMap<qint64, QByteArray>& idToBytes)
{
    return toArgs(idToBytes).data();
}

// Reads elements two at a time and gives up at the first one that cannot be read as expected,
// dropping the entries gathered so far.
bool NetworkMessageUtil::fromArgs(const ArgList& args, QMap<qint64, QByteArray>* idToBytes)
{
    QMap<qint64, QByteArray> result;
    for (qint64 i = 0; i < args.size(); i += 2) {
        qint64 key = 0;
        QByteArray value;
        if (!args.getInt64(i, &key) || !args.getByteArray(i + 1, &value)) {
            logWrongArgs(args);
            return false;
        }
        // Entries are taken front to back, so a repeated key keeps its last value, the opposite of
        // the id-to-id reader.
        result.insert(key, value);
    }
    *idToBytes = result;
    return true;
}

bool NetworkMessageUtil::fromByteArray(const QByteArray& bytes, QMap<qint64, QByteArray>* idToBytes)
{
    ArgList args;
    if (!parseArgs(bytes, &args)) {
        return false;
    }
    // Checked before pairing: with 3 elements, the third would be a key without a value.
    if (args.size() % 2 != 0) {
        logWrongArgs(args);
        return false;
    }
    return fromArgs(args, idToBytes);
}

// Uses the same alternating layout as toArgs, with a string list in the value position. A key
// whose list is empty still gets both of its elements.
QByteArray NetworkMessageUtil::toByteArray(const QMap<qint64, QList<QString>>& idToStrings)
{
    ArgList args;
    for (auto it = idToStrings.cbegin(); it != idToStrings.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendStringList(it.value());
    }
    return args.data();
}

QByteArray NetworkMessageUtil::toByteArray(const UserToRoomRelation& relation)
{
    ArgList args;
    args.appendInt64(relation.userId());
    args.appendInt64(relation.roomId());
    args.appendByteArray(relation.properties().toByteArray());
    return args.data();
}

bool NetworkMessageUtil::fromByteArray(const QByteArray& bytes, UserToRoomRelation* relation)
{
    ArgList args;
    if (!parseArgs(bytes, &args)) {
        return false;
    }
    qint64 userId = 0;
    qint64 roomId = 0;
    QByteArray properties;
    // Positions 0, 1 and 2 mirror the append order in the writer. The element count is not
    // compared, so elements after the third do not cause a refusal.
    if (!args.getInt64(0, &userId) || !args.getInt64(1, &roomId)
        || !args.getByteArray(2, &properties)) {
        logWrongArgs(args);
        return false;
    }
    *relation = UserToRoomRelation(
        userId, roomId, UserToRoomRelationProperties::fromByteArray(properties));
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const QList<UserToRoomRelation>& relations)
{
    ArgList args;
    for (const UserToRoomRelation& relation : relations) {
        args.appendByteArray(toByteArray(relation));
    }
    return args.data();
}

bool NetworkMessageUtil::fromByteArray(
    const QByteArray& bytes, QList<UserToRoomRelation>* relations)
{
    ArgList args;
    if (!parseArgs(bytes, &args)) {
        return false;
    }
    QList<UserToRoomRelation> result;
    result.reserve(args.size());
    for (qint64 i = 0; i < args.size(); ++i) {
        QByteArray item;
        UserToRoomRelation relation;
        // The type of the output pointer selects the overload, here the single-relation reader.
        // One bad item refuses the whole list, and the log then shows the inner failure followed
        // by the outer list.
        if (!args.getByteArray(i, &item) || !fromByteArray(item, &relation)) {
            logWrongArgs(args);
            return false;
        }
        result.append(relation);
    }
    *relations = result;
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const EntityPage& page)
{
    ArgList args;
    // The order minimum, maximum, checksum is the contract with the reader; swapping the two ids
    // would still parse, but with the bounds exchanged.
    args.appendInt64(page.minEntityId());
    args.appendInt64(page.maxEntityId());
    args.appendByteArray(page.checksum());
    return args.data();
}

bool NetworkMessageUtil::fromByteArray(const QByteArray& bytes, EntityPage* page)
{
    ArgList args;
    if (!parseArgs(bytes, &args)) {
        return false;
    }
    qint64 minEntityId = 0;
    qint64 maxEntityId = 0;
    QByteArray checksum;
    if (!args.getInt64(0, &minEntityId) || !args.getInt64(1, &maxEntityId)
        || !args.getByteArray(2, &checksum)) {
        logWrongArgs(args);
        return false;
    }
    *page = EntityPage(minEntityId, maxEntityId, checksum);
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const EntityPageList& pages)
{
    ArgList args;
    for (const EntityPage& page : pages) {
        args.appendByteArray(toByteArray(page));
    }
    return args.data();
}

bool NetworkMessageUtil::fromByteArray(const QByteArray& bytes, EntityPageList* pages)
{
    ArgList args;
    if (!parseArgs(bytes, &args)) {
        return false;
    }
    EntityPageList result;
    result.reserve(args.size());
    for (qint64 i = 0; i < args.size(); ++i) {
        QByteArray item;
        // Placeholder values that give the item reader an object to assign to; they never reach
        // the result, because a failed read returns before the append.
        EntityPage page(0, 0, QByteArray());
        if (!args.getByteArray(i, &item) || !fromByteArray(item, &page)) {
            logWrongArgs(args);
            return false;
        }
        result.append(page);
    }
    *pages = result;
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const AttachmentFileInfo& attachmentFileInfo)
{
    ArgList args;
    args.appendInt64(attachmentFileInfo.attachmentId());
    args.appendBool(attachmentFileInfo.isFileExistOnServer());
    args.appendInt64(attachmentFileInfo.uploadedPartSize());
    args.appendByteArray(attachmentFileInfo.uploadedPartChecksum());
    return args.data();
}

bool NetworkMessageUtil::fromByteArray(
    const QByteArray& bytes, AttachmentFileInfo* attachmentFileInfo)
{
    ArgList args;
    if (!parseArgs(bytes, &args)) {
        return false;
    }
    qint64 attachmentId = 0;
    bool isFileExistOnServer = false;
    qint64 uploadedPartSize = 0;
    QByteArray uploadedPartChecksum;
    // The getters run left to right and stop at the first failure, so the object below is built
    // only when all four elements were read.
    if (!args.getInt64(0, &attachmentId) || !args.getBool(1, &isFileExistOnServer)
        || !args.getInt64(2, &uploadedPartSize) || !args.getByteArray(3, &uploadedPartChecksum)) {
        logWrongArgs(args);
        return false;
    }
    *attachmentFileInfo = AttachmentFileInfo(
        attachmentId, isFileExistOnServer, uploadedPartSize, uploadedPartChecksum);
    return true;
}

// Element 0 is a plain integer and the other three are nested blobs: two in the raw 16-byte pair
// form, and one an ArgList whose elements are themselves serialized relations.
QByteArray NetworkMessageUtil::toByteArray(const UsersToRoomsChart& chart)
{
    ArgList args;
    args.appendInt64(chart.targetUserId());
    args.appendByteArray(toByteArray(chart.userIdToLastModifiedPairs()));
    args.appendByteArray(toByteArray(chart.roomIdToLastModifiedPairs()));
    args.appendByteArray(toByteArray(chart.userToRoomRelations().relations()));
    return args.data();
}

bool NetworkMessageUtil::fromByteArray(const QByteArray& bytes, UsersToRoomsChart* chart)
{
    ArgList args;
    if (!parseArgs(bytes, &args)) {
        return false;
    }
    qint64 targetUserId = 0;
    QByteArray serializedUserIdPairs;
    QByteArray serializedRoomIdPairs;
    QByteArray serializedRelations;
    if (!args.getInt64(0, &targetUserId) || !args.getByteArray(1, &serializedUserIdPairs)
        || !args.getByteArray(2, &serializedRoomIdPairs)
        || !args.getByteArray(3, &serializedRelations)) {
        logWrongArgs(args);
        return false;
    }
    QMap<qint64, qint64> userIdToLastModified;
    // The nested blobs are decoded one after another into locals, so a failure in the last one
    // still leaves the caller's chart as it was. An empty blob is valid here and yields an empty
    // map.
    if (!fromByteArray(serializedUserIdPairs, &userIdToLastModified)) {
        logWrongArgs(args);
        return false;
    }
    QMap<qint64, qint64> roomIdToLastModified;
    if (!fromByteArray(serializedRoomIdPairs, &roomIdToLastModified)) {
        logWrongArgs(args);
        return false;
    }
    // Relations travel as a plain list, and the set is rebuilt from it only when the chart is
    // constructed.
    QList<UserToRoomRelation> relations;
    if (!fromByteArray(serializedRelations, &relations)) {
        logWrongArgs(args);
        return false;
    }
    *chart = UsersToRoomsChart(
        targetUserId, userIdToLastModified, roomIdToLastModified, UserToRoomRelationSet(relations));
    return true;
}

} // namespace client_server_protocol_impl
