#pragma once

// A fresh engine stack per test with the few entities that the user, room and membership tests
// build on, made through the engine itself so that they are what the server would store.

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/Storage.h"
#include "test_support/src/Printers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace engine_test {

class UsersRoomsTestFixture : public ::testing::Test
{
public:
    /// The log form of an event class with entries of its own. The class-name rule takes
    /// everything before the last "::" of the signature, which for these classes outside any
    /// namespace keeps the signature's return type.
    static QString eventText(const char* className, const QString& entries)
    {
        return QStringLiteral("virtual QString ") + QLatin1String(className) + QLatin1Char('[')
            + entries + QLatin1Char(']');
    }

    /// A user as a caller would build it; no password unless one is given.
    static User makeUser(qint64 userId, const QString& userName, bool isAdmin = false,
        const QString& passwordHash = QString(), const QStringList& emailAddresses = {})
    {
        UserProperties properties;
        properties.setEmailAddresses(emailAddresses);
        return User(userId, userName, passwordHash, UserStatus::Active, isAdmin, properties,
            1000 + userId, 2000 + userId);
    }

protected:
    Engine* engine() const { return m_stack.engine(); }
    Storage* storage() const { return m_stack.storage(); }

    qint64 addUser(
        const QString& userName, bool isAdmin = false, const QStringList& emailAddresses = {})
    {
        const qint64 userId = engine()->userEngine()->nextUserId();
        engine()->userEngine()->createUser(
            makeUser(userId, userName, isAdmin, QString(), emailAddresses));
        EXPECT_FALSE(engine()->userEngine()->findUserByUserId(userId).isNull());
        return userId;
    }

    /// A public room with the given members, none of them a moderator unless listed so.
    qint64 addPublicRoom(const QList<qint64>& memberIds, const QList<qint64>& moderatorIds = {})
    {
        const qint64 roomId = engine()->roomEngine()->nextRoomId();
        QList<UserToRoomRelation> relations;
        for (const qint64 userId : memberIds) {
            UserToRoomRelationProperties properties;
            properties.setIsModerator(moderatorIds.contains(userId));
            relations.append(UserToRoomRelation(userId, roomId, properties));
        }
        engine()->roomEngine()->createRoom(
            Room(roomId, RoomType::Public, QStringLiteral("room %1").arg(roomId), RoomProperties(),
                10, 20),
            UserToRoomRelationSet(relations));
        EXPECT_FALSE(engine()->roomEngine()->findRoomByRoomId(roomId).isNull());
        return roomId;
    }

    qint64 addPrivateRoom(qint64 userId, qint64 otherUserId)
    {
        engine()->roomEngine()->createPrivateRoom(userId, otherUserId);
        const Room room = engine()->roomEngine()->findPrivateRoomByUserIds(userId, otherUserId);
        EXPECT_FALSE(room.isNull());
        return room.roomId();
    }

    /// A message with the given creation time; a parent above 0 makes it a comment.
    qint64 addTextMessage(
        qint64 userId, qint64 roomId, qint64 parentTextMessageId = 0, qint64 createdUtcMillis = 0)
    {
        TextMessageEngine* textMessages = engine()->textMessageEngine();
        const qint64 textMessageId = textMessages->nextTextMessageId();
        textMessages->createTextMessage(TextMessage(textMessageId, userId, roomId,
            parentTextMessageId, TextMessageType::Regular, TextMarkupType::TextPlain,
            QStringLiteral("text %1").arg(textMessageId), TextMessageProperties(), createdUtcMillis,
            createdUtcMillis));
        EXPECT_FALSE(textMessages->findTextMessageByTextMessageId(textMessageId).isNull());
        return textMessageId;
    }

    qint64 addAttachment(qint64 textMessageId)
    {
        const Attachment attachment = engine()->attachmentEngine()->createAttachment(
            textMessageId, QStringLiteral("file.bin"), 100);
        EXPECT_FALSE(attachment.isNull());
        return attachment.attachmentId();
    }

    EngineTestStack m_stack;
};

} // namespace engine_test
