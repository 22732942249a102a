/*
 * Turns each engine event into text while it is emitted and gathers the lines in one list, which a
 * test takes after the action it checks. The helpers build on each other's ids: users first, then
 * a room with its members, then messages, then attachments. Each `add` helper expects its object
 * to exist and then empties the list, so the set-up leaves no lines behind, but lines a test has
 * not yet taken are lost too. `insertTextMessageAsStored` writes through the storage's DAO instead
 * and leaves the list alone.
 */
#pragma once

// A fresh engine stack per test for the text message, attachment and transfer-task engines, with
// helpers that make users, rooms, messages and attachments through the engine itself, and a
// listener that writes every event as one short line naming the ids that tell the events of a
// cascade apart.

#include "engine/src/AttachmentCreatedEngineEvent.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/AttachmentDownloadTaskCreatedEngineEvent.h"
#include "engine/src/AttachmentDownloadTaskDeletedEngineEvent.h"
#include "engine/src/AttachmentDownloadTaskUpdatedEngineEvent.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/AttachmentUpdatedEngineEvent.h"
#include "engine/src/AttachmentUploadTaskCreatedEngineEvent.h"
#include "engine/src/AttachmentUploadTaskDeletedEngineEvent.h"
#include "engine/src/AttachmentUploadTaskUpdatedEngineEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessageDeletedEngineEvent.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/TextMessagesCreatedEngineEvent.h"
#include "engine/src/TextMessagesMarkedAsReadEngineEvent.h"
#include "engine/src/TextMessagesUpdatedEngineEvent.h"
#include "engine/src/UserEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/Storage.h"
#include "storage/src/TextMessageDao.h"
#include "test_support/src/Printers.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace engine_test {

// Joins the ids in the order of the set, without spaces: 4 and 9 give `{4,9}`, an empty set gives
// `{}`.
inline QString idsText(const FlatSet<qint64>& ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts.append(QString::number(id));
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

/// One line per event: its type without the class suffix and the ids it is about.
inline QString describeEvent(const EngineEvent& event)
{
    // Cuts the last 11 characters without looking at them, so the type's name has to end in
    // `EngineEvent`: `TextMessageDeletedEngineEvent` becomes `TextMessageDeleted`.
    const QString name = event.type().name().chopped(int(qstrlen("EngineEvent")));
    const auto boolText
        = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // The type value decides which class the event is cast to, and `static_cast` does not check
    // it. A new case must name the class that is emitted with that type, or the fields read are
    // garbage.
    switch (event.type().value()) {
    // Gives a line such as `TextMessagesCreated {4,9} new=true`; one event may cover several
    // messages.
    case EngineEventType::TextMessagesCreated: {
        const auto& e = static_cast<const TextMessagesCreatedEngineEvent&>(event);
        return name + QLatin1Char(' ') + idsText(e.m_textMessages.textMessageIds())
            + QStringLiteral(" new=") + boolText(e.m_isNewlyCreated);
    }
    // Writes the ids of both sets, so a line like `TextMessagesUpdated {5} old={5}` shows whether
    // the old messages match the new ones. A change of content does not show in it.
    case EngineEventType::TextMessagesUpdated: {
        const auto& e = static_cast<const TextMessagesUpdatedEngineEvent&>(event);
        return name + QLatin1Char(' ') + idsText(e.m_textMessages.textMessageIds())
            + QStringLiteral(" old=") + idsText(e.m_oldTextMessages.textMessageIds());
    }
    // The id comes from the message carried in the event, so no lookup is needed for a message
    // that is being deleted.
    case EngineEventType::TextMessageDeleted:
        return name + QLatin1Char(' ')
            + QString::number(static_cast<const TextMessageDeletedEngineEvent&>(event)
                                  .m_deletedTextMessage.textMessageId());
    // The user is the one id in the line, so two such events for the same user give equal lines.
    case EngineEventType::TextMessagesMarkedAsRead:
        return name + QStringLiteral(" user=")
            + QString::number(
                static_cast<const TextMessagesMarkedAsReadEngineEvent&>(event).m_userId);
    case EngineEventType::AttachmentCreated: {
        const auto& e = static_cast<const AttachmentCreatedEngineEvent&>(event);
        return name + QLatin1Char(' ') + QString::number(e.m_attachment.attachmentId())
            + QStringLiteral(" new=") + boolText(e.m_isNewlyCreated);
    }
    case EngineEventType::AttachmentUpdated:
        return name + QLatin1Char(' ')
            + QString::number(static_cast<const AttachmentUpdatedEngineEvent&>(event)
                                  .m_attachment.attachmentId());
    // `AttachmentDeleted 7 of 3` means attachment 7 of message 3, which shows the message that a
    // step of a cascade belongs to.
    case EngineEventType::AttachmentDeleted: {
        const auto& e = static_cast<const AttachmentDeletedEngineEvent&>(event);
        return name + QLatin1Char(' ') + QString::number(e.m_attachmentId) + QStringLiteral(" of ")
            + QString::number(e.m_textMessageId);
    }
    // The task events are named by the attachment's id, so the upload and download lines of one
    // attachment differ just in the event name.
    case EngineEventType::AttachmentUploadTaskCreated:
        return name + QLatin1Char(' ')
            + QString::number(static_cast<const AttachmentUploadTaskCreatedEngineEvent&>(event)
                                  .m_attachmentUploadTask.attachmentId());
    case EngineEventType::AttachmentUploadTaskUpdated:
        return name + QLatin1Char(' ')
            + QString::number(static_cast<const AttachmentUploadTaskUpdatedEngineEvent&>(event)
                                  .m_attachmentUploadTask.attachmentId());
    case EngineEventType::AttachmentUploadTaskDeleted:
        return name + QLatin1Char(' ')
            + QString::number(static_cast<const AttachmentUploadTaskDeletedEngineEvent&>(event)
                                  .m_deletedAttachmentUploadTask.attachmentId());
    case EngineEventType::AttachmentDownloadTaskCreated:
        return name + QLatin1Char(' ')
            + QString::number(static_cast<const AttachmentDownloadTaskCreatedEngineEvent&>(event)
                                  .m_attachmentDownloadTask.attachmentId());
    case EngineEventType::AttachmentDownloadTaskUpdated:
        return name + QLatin1Char(' ')
            + QString::number(static_cast<const AttachmentDownloadTaskUpdatedEngineEvent&>(event)
                                  .m_attachmentDownloadTask.attachmentId());
    case EngineEventType::AttachmentDownloadTaskDeleted:
        return name + QLatin1Char(' ')
            + QString::number(static_cast<const AttachmentDownloadTaskDeletedEngineEvent&>(event)
                                  .m_deletedAttachmentDownloadTask.attachmentId());
    // Other types give their bare name. They still land in the list, so a test that compares whole
    // lists notices an event it did not expect.
    default:
        return name;
    }
}

/// The form in which the engine logs one of its failure texts: streamed as one string.
inline QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

/// A whole message with fixed times; a parent above 0 makes it a comment.
inline TextMessage makeTextMessage(qint64 textMessageId, qint64 userId, qint64 roomId,
    qint64 parentTextMessageId = 0, qint64 createdUtcMillis = 5000)
{
    // The text follows from the id, so message 7 reads "text 7" and messages can be told apart by
    // content. The second time is one millisecond after the first: 5000 and 5001 by default.
    return TextMessage(textMessageId, userId, roomId, parentTextMessageId, TextMessageType::Regular,
        TextMarkupType::TextPlain, QStringLiteral("text %1").arg(textMessageId),
        TextMessageProperties(), createdUtcMillis, createdUtcMillis + 1);
}

class MessagesTestFixture : public ::testing::Test
{
protected:
    // Connects in the constructor, so events are caught before a derived fixture's `SetUp` runs.
    // The line is made inside the emission, since the event is passed by reference and is not
    // kept.
    MessagesTestFixture()
    {
        QObject::connect(engine(), &Engine::engineEvent, engine(),
            [this](const EngineEvent& event) { m_events.append(describeEvent(event)); });
    }

    Engine* engine() const { return m_stack.engine(); }
    // The object the engine itself is built over, so what a test writes here and what the engine
    // reads go through the same cache.
    Storage* storage() const { return m_stack.storage(); }
    TextMessageEngine* textMessages() const { return engine()->textMessageEngine(); }
    AttachmentEngine* attachments() const { return engine()->attachmentEngine(); }

    /// The events since the last call, and forgets them.
    QStringList takeEvents()
    {
        // Copied before the clear, which then empties the member and not the returned list.
        const QStringList events = m_events;
        m_events.clear();
        return events;
    }

    qint64 addUser(const QString& userName)
    {
        const qint64 userId = engine()->userEngine()->nextUserId();
        engine()->userEngine()->createUser(User(
            userId, userName, QString(), UserStatus::Active, false, UserProperties(), 1000, 1000));
        // `EXPECT` and not `ASSERT`, because gtest's fatal assertions can be used only in
        // functions that return void. After a failure the id is still returned and the test goes
        // on.
        EXPECT_FALSE(engine()->userEngine()->findUserByUserId(userId).isNull());
        // Drops the lines of the creation together with older ones, so call `takeEvents` first if
        // earlier events matter.
        m_events.clear();
        return userId;
    }

    qint64 addRoom(const QList<qint64>& memberIds, RoomType::Value type = RoomType::Public)
    {
        // The id is drawn before the relations are built, because each relation names the room it
        // belongs to. An empty member list makes a room without relations.
        const qint64 roomId = engine()->roomEngine()->nextRoomId();
        QList<UserToRoomRelation> relations;
        for (const qint64 userId : memberIds)
            relations.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
        engine()->roomEngine()->createRoom(
            Room(roomId, RoomType(type), QStringLiteral("room %1").arg(roomId), RoomProperties(),
                10, 20),
            UserToRoomRelationSet(relations));
        EXPECT_FALSE(engine()->roomEngine()->findRoomByRoomId(roomId).isNull());
        m_events.clear();
        return roomId;
    }

    qint64 addTextMessage(qint64 userId, qint64 roomId, qint64 parentTextMessageId = 0)
    {
        const qint64 textMessageId = textMessages()->nextTextMessageId();
        textMessages()->createTextMessage(
            makeTextMessage(textMessageId, userId, roomId, parentTextMessageId));
        // A message that the engine did not store fails here, close to its cause, rather than
        // later in the test as a puzzling difference.
        EXPECT_FALSE(textMessages()->findTextMessageByTextMessageId(textMessageId).isNull());
        m_events.clear();
        return textMessageId;
    }

    /// Bypasses the engine's checks, as a converted or damaged database would hold it.
    qint64 insertTextMessageAsStored(
        qint64 userId, qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId = 0)
    {
        // 0 stands for "take the next free id"; another value is used as given, so a test can fix
        // the id itself.
        if (textMessageId == 0)
            textMessageId = storage()->textMessageDao()->nextTextMessageId();
        // Unlike the `add` helpers, this neither reads the message back nor clears `m_events`, so
        // lines gathered before it stay for the next `takeEvents`.
        storage()->textMessageDao()->insertTextMessage(
            makeTextMessage(textMessageId, userId, roomId, parentTextMessageId));
        return textMessageId;
    }

    qint64 addAttachment(qint64 textMessageId, qint64 fileSize = 100)
    {
        // Here the engine picks the id itself, while users, rooms and messages are created with an
        // id drawn beforehand.
        const Attachment attachment
            = attachments()->createAttachment(textMessageId, QStringLiteral("file.bin"), fileSize);
        EXPECT_FALSE(attachment.isNull());
        m_events.clear();
        return attachment.attachmentId();
    }

    bool textMessageExists(qint64 textMessageId) const
    {
        // Asks the engine and not the database file, so the answer is what the engine's callers
        // would see, cache included.
        return !textMessages()->findTextMessageByTextMessageId(textMessageId).isNull();
    }
    bool attachmentExists(qint64 attachmentId) const
    {
        return !attachments()->findAttachmentByAttachmentId(attachmentId).isNull();
    }

    // gtest makes a new fixture object for each test, so neither stored data nor event lines carry
    // over from one test to the next.
    EngineTestStack m_stack;
    QStringList m_events;
};

} // namespace engine_test
