/*
 * Builds small, fixed model objects for the message tests, so that a test can ask for a ready
 * room, relation, attachment, text message or chart without spelling out its constructor. The
 * functions share no state: a call builds a new value from literals, so equal arguments describe
 * equal data. Larger fixtures are composed from smaller ones, as the chart is from the
 * last-modified map and the relations.
 */
#pragma once

#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentProperties.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/media_attachments/src/AttachmentState.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPage.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomPictureProperties.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/RoomType.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace rooms_test {

/// Little-endian raw 8-byte values one after the other, as the raw id arrays carry them.
inline QByteArray rawIds(const QList<qint64>& ids)
{
    QByteArray bytes;
    for (const qint64 id : ids) {
        // The cast to quint64 makes the right shift fill with zeros for negative ids too, and the
        // lowest byte goes first. Id 258 becomes 02 01 00 00 00 00 00 00, and -1 becomes eight FF
        // bytes.
        for (int i = 0; i < 8; ++i)
            bytes.append(static_cast<char>((static_cast<quint64>(id) >> (8 * i)) & 0xFF));
    }
    return bytes;
}

// The id is a parameter so that a set can hold attachments that differ in nothing else, such as 15
// and 16.
inline Attachment sampleAttachment(qint64 attachmentId = 15)
{
    return Attachment(attachmentId, 7, 3,
        AttachmentState(AttachmentState::ReadyForDownloadFromServerToClient),
        QStringLiteral("report.pdf"), 2048, QByteArray::fromHex("0aff"), AttachmentProperties(),
        100, 200);
}

inline TextMessage sampleTextMessage(
    qint64 textMessageId = 42, const QString& text = QStringLiteral("hello"))
{
    return TextMessage(textMessageId, 4, 3, 0, TextMessageType(TextMessageType::Regular),
        TextMarkupType(TextMarkupType::TextPlain), text, TextMessageProperties(), 100, 200);
}

inline Room sampleRoom(qint64 roomId = 3)
{
    return Room(
        roomId, RoomType(RoomType::Public), QStringLiteral("General"), RoomProperties(), 100, 200);
}

inline UserToRoomRelation sampleRelation(qint64 userId = 4, qint64 roomId = 3)
{
    return UserToRoomRelation(userId, roomId, UserToRoomRelationProperties());
}

inline RoomPicture samplePicture()
{
    return RoomPicture(3, QByteArray::fromHex("ffd8ff"), RoomPictureProperties(), 100, 200);
}

inline EntityPageList samplePages()
{
    // The two pages differ in their numbers and in their 20-byte filling, so they can be told
    // apart in an encoded list.
    return EntityPageList(
        { EntityPage(1, 10, QByteArray(20, 'a')), EntityPage(11, 12, QByteArray(20, 'b')) });
}

inline EntityIdToLastModifiedMap sampleLastModifiedMap()
{
    QMap<qint64, qint64> map;
    map.insert(1, 100);
    map.insert(5, 200);
    return EntityIdToLastModifiedMap(map);
}

inline UsersToRoomsChart sampleChart()
{
    // Both map arguments hold equal content, {1: 100, 5: 200}, and the relations put users 4 and 5
    // into room 3.
    return UsersToRoomsChart(4, sampleLastModifiedMap(), sampleLastModifiedMap(),
        UserToRoomRelationSet({ sampleRelation(4, 3), sampleRelation(5, 3) }));
}

} // namespace rooms_test
