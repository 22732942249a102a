// Sending, editing, deleting, reactions, types, issue properties, meetings and read times
// through the whole processor, from real TLS clients of two members of one room.

#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "client_server_protocol/src/text_message/delete/DeleteTextMessageRequest.h"
#include "client_server_protocol/src/text_message/delete/TextMessageDeletedEvent.h"
#include "client_server_protocol/src/text_message/read_timestamps/SetTextMessagesReadTimestampsRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueAssigneesRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueStatusRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetMeetingDateTimeDurationRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessagePriorityRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageUserReactionRequest.h"
#include "client_server_protocol/src/text_message/update/TextMessageChangedEvent.h"
#include "client_server_protocol/src/text_message/update/UpdateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/update/UpdateTextMessageResponse.h"
#include "engine/src/EngineError.h"
#include "network_message_processor/text_messages/tests/TextMessagesServerFixture.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "test_support/src/LogCapture.h"

#include <QDateTime>
#include <QtEndian>

#include <functional>

using namespace client_server_protocol;

namespace text_messages_test {

namespace {

/// The user's read time from the stored form (16-byte pairs of user id and time); -1 for none.
qint64 readTimeOf(const TextMessage& textMessage, qint64 userId)
{
    const QByteArray bytes = textMessage.properties().textMessageReadTimestamps().toByteArray();
    // The bound admits whole pairs only: 40 bytes give the offsets 0 and 16, and the 8 bytes left
    // over are not read.
    for (qsizetype offset = 0; offset + 16 <= bytes.size(); offset += 16) {
        if (qFromLittleEndian<qint64>(bytes.constData() + offset) == userId) {
            return qFromLittleEndian<qint64>(bytes.constData() + offset + 8);
        }
    }
    return -1;
}

// Common ground of the tests below. They act through a client's request or directly through a
// handler, then read the engine's state with stored and, where the other member matters, wait for
// the event at Bob's client. Setup that no request should cause is written straight through the
// engine.
class TextMessageHandlersChangeTest : public TextMessagesServerFixture
{
protected:
    // Reads the engine anew at each call and returns a copy, so a copy taken before a request
    // still shows the old state afterwards. A message that is gone comes back as a null message,
    // which the deletion test relies on.
    TextMessage stored(qint64 textMessageId) const
    {
        return engine()->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    }

    /// A message of Alice's that Bob has read, with Bob's reaction.
    qint64 addReadAndReactedMessage()
    {
        const qint64 id = addTextMessage(m_alice, m_roomId);
        TextMessage message = stored(id);
        message.properties().textMessageReadTimestamps().insert(m_bob, 1700000000000);
        message.properties().textMessageUserReactions().toggleUserReaction(
            m_bob, QStringLiteral("+1"));
        // The changes above were made to a copy and count for nothing until this call. Going
        // through the engine also lets the setup choose Bob's read time freely, where a request
        // would put the handler's own rules in between.
        engine()->textMessageEngine()->updateTextMessage(message);
        return id;
    }

    /// A change event carrying the stored message must reach Bob.
    void expectBobSeesChange(qint64 textMessageId)
    {
        // Call this once the change is stored and before the next one. The event must equal the
        // whole message as it stands now, so an event that carries an earlier state of the same
        // message does not satisfy the wait.
        const TextMessage now = stored(textMessageId);
        EXPECT_TRUE(receives<TextMessageChangedEvent>(m_bobClient,
            NetworkMessageType::TextMessageChangedEvent,
            [&now](const TextMessageChangedEvent& event) { return event.textMessage() == now; }))
            << now.toString().toStdString();
    }
};

TEST_F(TextMessageHandlersChangeTest, SentMessageReachesTheOtherMemberAsCreatedEvent)
{
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    // A read time for Bob that the sender has no say over; the check of the reader ids below fails
    // if this pair gets into the stored message.
    properties.textMessageReadTimestamps().insert(m_bob, 5);
    // Taken before the request goes out, which makes it a lower bound for a time the server sets
    // while handling it. The tests below use the same pattern, since the exact millisecond cannot
    // be known.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const auto response = ask<CreateTextMessageResponse>(m_aliceClient,
        CreateTextMessageRequest(7, m_roomId, 0, TextMessageType::Regular,
            TextMarkupType::TextPlain, QStringLiteral("hello Bob"), properties.toByteArray()),
        NetworkMessageType::CreateTextMessageResponse);
    // An ASSERT and not an EXPECT, because the lines after it dereference the response: without an
    // answer the test has to end here instead of reading through a null pointer.
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 7);
    EXPECT_FALSE(response->error().hasError());
    const qint64 id = response->createdTextMessageId();
    const TextMessage message = stored(id);
    ASSERT_FALSE(message.isNull());
    EXPECT_EQ(message.userId(), m_alice);
    EXPECT_EQ(message.text(), QStringLiteral("hello Bob"));
    EXPECT_EQ(message.properties().priority(), TextMessagePriority::High);
    // The author alone has read it, whatever the client sent.
    EXPECT_EQ(
        message.properties().textMessageReadTimestamps().userIds(), QList<qint64> { m_alice });
    EXPECT_GE(readTimeOf(message, m_alice), before);

    EXPECT_TRUE(
        receives<TextMessageCreatedEvent>(m_bobClient, NetworkMessageType::TextMessageCreatedEvent,
            [&message](
                const TextMessageCreatedEvent& event) { return event.textMessage() == message; }));
}

TEST_F(TextMessageHandlersChangeTest, CommentIsStoredUnderItsCheckedParent)
{
    // The parent is Alice's and the comment Bob's, so the roles are turned round against the test
    // above: here the event has to arrive at Alice's client.
    const qint64 parentId = addTextMessage(m_alice, m_roomId);
    const auto response = ask<CreateTextMessageResponse>(m_bobClient,
        CreateTextMessageRequest(8, m_roomId, parentId, TextMessageType::Regular,
            TextMarkupType::TextPlain, QStringLiteral("a comment"), QByteArray()),
        NetworkMessageType::CreateTextMessageResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_EQ(stored(response->createdTextMessageId()).parentTextMessageId(), parentId);
    const TextMessage comment = stored(response->createdTextMessageId());
    EXPECT_TRUE(receives<TextMessageCreatedEvent>(m_aliceClient,
        NetworkMessageType::TextMessageCreatedEvent,
        [&comment](
            const TextMessageCreatedEvent& event) { return event.textMessage() == comment; }));
}

TEST_F(TextMessageHandlersChangeTest, CommentUnderAnUnfitParentIsRefusedAndNotStored)
{
    const qint64 otherRoomId = addPublicRoom({ m_alice, m_bob });
    const qint64 parentInOtherRoom = addTextMessage(m_alice, otherRoomId);
    const qint64 topLevel = addTextMessage(m_alice, m_roomId);
    const qint64 comment = addTextMessage(m_alice, m_roomId, topLevel);
    // An id that none of the messages made in this test has: if the comment got id 4, this is 104.
    const qint64 missing = comment + 100;
    // Each parent fails for one reason alone. The first does not exist, the second is a top-level
    // message but in another room, and the third is in the right room but is itself a comment, so
    // comments cannot be nested.
    const struct
    {
        qint64 parentId;
        QString error;
    } cases[] = {
        { missing,
            QStringLiteral("Permission denied: TextMessage not found by textMessageId=%1.")
                .arg(missing) },
        { parentInOtherRoom,
            QStringLiteral("Permission denied: Parent text message belongs to another room.") },
        { comment,
            QStringLiteral("Permission denied: ")
                + EngineError::msgTopLevelTextMessageExpectedByTextMessageId(comment) },
    };
    // A baseline, so that events already at Bob's client from other messages do not count against
    // the refused requests.
    const int createdEventsBefore
        = countOf(m_bobClient, NetworkMessageType::TextMessageCreatedEvent);
    int requestId = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parentId);
        // The id is raised before use, so the three requests carry 21, 22 and 23, and the check
        // below compares with the same value. A late answer to an earlier case would show up as a
        // wrong id.
        const auto response = ask<CreateTextMessageResponse>(m_aliceClient,
            CreateTextMessageRequest(++requestId, m_roomId, c.parentId, TextMessageType::Regular,
                TextMarkupType::TextPlain, QStringLiteral("x"), QByteArray()),
            NetworkMessageType::CreateTextMessageResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_EQ(response->error().errorText(), c.error);
        EXPECT_EQ(response->createdTextMessageId(), -1);
    }
    // The comment from the setup is still the room's newest message, which shows that none of the
    // three refused requests stored anything, whatever the responses say.
    EXPECT_EQ(
        engine()->textMessageEngine()->lastTextMessageByRoomId(m_roomId).textMessageId(), comment);
    EXPECT_EQ(
        countOf(m_bobClient, NetworkMessageType::TextMessageCreatedEvent), createdEventsBefore);
}

TEST_F(TextMessageHandlersChangeTest, CreationTheEngineRefusesIsNotReportedAsSent)
{
    // Past the guard (as a request built inside the server): a room that does not exist.
    const auto response = runHandlerFor<CreateTextMessageResponse>(
        CreateTextMessageRequest(9, m_roomId + 1000, 0, TextMessageType::Regular,
            TextMarkupType::TextPlain, QStringLiteral("lost"), QByteArray()),
        m_alice);
    // The parent id is 0, so there is no parent to refuse and the error comes from storing the
    // message itself. The response then carries both signs of failure: -1 in place of an id, and a
    // text.
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 9);
    EXPECT_EQ(response->createdTextMessageId(), -1);
    EXPECT_EQ(
        response->error().errorText(), QStringLiteral("Cannot create TextMessage in database."));
}

TEST_F(TextMessageHandlersChangeTest, NegativeParentIdIsStoredAsTopLevel)
{
    const auto response = ask<CreateTextMessageResponse>(m_aliceClient,
        CreateTextMessageRequest(10, m_roomId, -1, TextMessageType::Regular,
            TextMarkupType::TextPlain, QStringLiteral("top"), QByteArray()),
        NetworkMessageType::CreateTextMessageResponse);
    ASSERT_TRUE(response);
    // The -1 sent here and the 0 that other tests send for a top-level message end up as the same
    // stored value, so readers of the stored message have one form to look for.
    EXPECT_EQ(stored(response->createdTextMessageId()).parentTextMessageId(), 0);
}

TEST_F(TextMessageHandlersChangeTest, EditKeepsReactionsAndMakesTheMessageUnreadForOthers)
{
    const qint64 id = addReadAndReactedMessage();
    const TextMessage before = stored(id);
    // Eight values are sent, and six of them are to be taken over. The other two, the edit time 5
    // and Bob's read time 9, are the server's to set and must not come through.
    TextMessageProperties sent;
    sent.setPriority(TextMessagePriority::Blocker);
    sent.setIssueType(IssueType::Bug);
    sent.setIssueStatus(IssueStatus::Done);
    sent.setIssueAssignees(FlatSet<qint64>({ m_bob }));
    sent.setDateTimeDuration(DateTimeDuration(1800000000000, 60000));
    sent.setRepliedToTextMessageId(3);
    // Far below the start time taken further down, so the check of the edit time fails if the
    // client's value is kept.
    sent.setLastEditedUtcMillis(5);
    sent.textMessageReadTimestamps().insert(m_bob, 9);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const auto response = ask<UpdateTextMessageResponse>(m_aliceClient,
        UpdateTextMessageRequest(11, id, TextMessageType::Regular, TextMarkupType::TextMarkdown,
            QStringLiteral("edited"), sent.toByteArray()),
        NetworkMessageType::UpdateTextMessageResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_EQ(response->updatedTextMessageId(), id);

    const TextMessage after = stored(id);
    EXPECT_EQ(after.text(), QStringLiteral("edited"));
    EXPECT_EQ(after.textMarkupType(), TextMarkupType::TextMarkdown);
    const TextMessageProperties& p = after.properties();
    EXPECT_EQ(p.priority(), TextMessagePriority::Blocker);
    EXPECT_EQ(p.issueType(), IssueType::Bug);
    EXPECT_EQ(p.issueStatus(), IssueStatus::Done);
    EXPECT_EQ(p.issueAssignees(), FlatSet<qint64>({ m_bob }));
    EXPECT_EQ(p.dateTimeDuration(), DateTimeDuration(1800000000000, 60000));
    EXPECT_EQ(p.repliedToTextMessageId(), 3);
    // The sent properties hold no reaction, so equality with the earlier state proves that the
    // reactions come from the stored message and not from the request.
    EXPECT_EQ(p.textMessageUserReactions(), before.properties().textMessageUserReactions());
    EXPECT_EQ(p.textMessageReadTimestamps().userIds(), QList<qint64> { m_alice });
    EXPECT_GE(readTimeOf(after, m_alice), start);
    EXPECT_GE(p.lastEditedUtcMillis(), start);
    // Both values have to come from one reading of the clock. Two readings could differ by a
    // millisecond and make this equality fail now and then.
    EXPECT_EQ(after.lastModifiedUtcMillis(), readTimeOf(after, m_alice));
    expectBobSeesChange(id);
}

TEST_F(TextMessageHandlersChangeTest, EditWithEmptyPropertiesResetsTheSixProperties)
{
    const qint64 id = addTextMessage(m_alice, m_roomId);
    TextMessage message = stored(id);
    // Moves four of the properties away from their defaults first, since a reset could not be told
    // from an untouched value otherwise. Issue type and status are left as they were created and
    // are checked for their defaults only.
    message.properties().setPriority(TextMessagePriority::High);
    message.properties().setIssueAssignees(FlatSet<qint64>({ m_alice }));
    message.properties().setDateTimeDuration(DateTimeDuration(1800000000000, 1));
    message.properties().setRepliedToTextMessageId(1);
    engine()->textMessageEngine()->updateTextMessage(message);
    const auto response = ask<UpdateTextMessageResponse>(m_aliceClient,
        UpdateTextMessageRequest(
            12, id, TextMessageType::Regular, TextMarkupType::TextPlain, "t", QByteArray()),
        NetworkMessageType::UpdateTextMessageResponse);
    ASSERT_TRUE(response);
    const TextMessage after = stored(id);
    // An empty block of properties does not mean that the stored ones are kept. It is read as a
    // set of defaults, and these replace the stored values, down to -1 for no replied-to message.
    const TextMessageProperties& p = after.properties();
    EXPECT_EQ(p.priority(), TextMessagePriority::Normal);
    EXPECT_EQ(p.issueType(), IssueType::Task);
    EXPECT_EQ(p.issueStatus(), IssueStatus::Backlog);
    EXPECT_TRUE(p.issueAssignees().isEmpty());
    EXPECT_TRUE(p.dateTimeDuration().isNull());
    EXPECT_EQ(p.repliedToTextMessageId(), -1);
}

TEST_F(TextMessageHandlersChangeTest, TypeChangesAssignIssuesAndScheduleMeetings)
{
    const qint64 id = addTextMessage(m_alice, m_roomId);
    TextMessage message = stored(id);
    // Bob is assigned beforehand so that the first change to Issue can show a replacement: the set
    // goes from Bob to Alice, and a handler that merely added the requester would leave both.
    message.properties().setIssueAssignees(FlatSet<qint64>({ m_bob }));
    engine()->textMessageEngine()->updateTextMessage(message);

    // An ASSERT inside a lambda leaves only the lambda, not the test. The callers therefore wrap
    // each call in ASSERT_NO_FATAL_FAILURE, which ends the test when a check in here has failed.
    const auto check = [&](const QSharedPointer<SetTextMessageTypeResponse>& response,
                           int requestId, const TextMessageType& type) {
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_FALSE(response->error().hasError()) << response->error().errorText().toStdString();
        EXPECT_EQ(stored(id).textMessageType(), type);
    };
    const auto setType = [&](int requestId, const TextMessageType& type) {
        check(ask<SetTextMessageTypeResponse>(m_aliceClient,
                  SetTextMessageTypeRequest(requestId, id, type),
                  NetworkMessageType::SetTextMessageTypeResponse),
            requestId, type);
    };
    ASSERT_NO_FATAL_FAILURE(setType(31, TextMessageType::Issue));
    EXPECT_EQ(stored(id).properties().issueAssignees(), FlatSet<qint64>({ m_alice }));
    // Starts the second change to Issue from two assignees, so that the expected result, Alice
    // alone, differs from the state before it. With Alice already alone, a handler that did
    // nothing would pass.
    message = stored(id);
    message.properties().setIssueAssignees(FlatSet<qint64>({ m_alice, m_bob }));
    engine()->textMessageEngine()->updateTextMessage(message);
    // The guard refuses the same type again; past it (a request built inside the server), the
    // requester alone is assigned once more.
    ASSERT_NO_FATAL_FAILURE(
        check(runHandlerFor<SetTextMessageTypeResponse>(
                  SetTextMessageTypeRequest(32, id, TextMessageType::Issue), m_alice),
            32, TextMessageType::Issue));
    EXPECT_EQ(stored(id).properties().issueAssignees(), FlatSet<qint64>({ m_alice }));

    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    ASSERT_NO_FATAL_FAILURE(setType(33, TextMessageType::Meeting));
    const DateTimeDuration meeting = stored(id).properties().dateTimeDuration();
    // The start of the meeting is the server's clock at the time of the change, so it has to lie
    // between a reading before the request and one after the answer.
    EXPECT_GE(meeting.dateTimeUtcMillis(), start);
    EXPECT_LE(meeting.dateTimeUtcMillis(), QDateTime::currentMSecsSinceEpoch());
    // 1800000 ms is 30 minutes. It is written out here rather than taken from
    // NewMeetingDurationMillis, so that a change of the constant does not pass unnoticed.
    EXPECT_EQ(meeting.durationMillis(), 1800000);

    // Back to Regular: what issues and meetings stored stays.
    ASSERT_NO_FATAL_FAILURE(setType(34, TextMessageType::Regular));
    EXPECT_EQ(stored(id).properties().issueAssignees(), FlatSet<qint64>({ m_alice }));
    EXPECT_EQ(stored(id).properties().dateTimeDuration(), meeting);
    // Three changes by Alice later, she is still the only reader on record: a change of type makes
    // the message unread for the others, including the change back to Regular.
    EXPECT_EQ(
        stored(id).properties().textMessageReadTimestamps().userIds(), QList<qint64> { m_alice });
}

TEST_F(TextMessageHandlersChangeTest, IssuePropertiesAndMeetingTimeChangeAndReachTheOtherMember)
{
    const qint64 id = addReadAndReactedMessage();
    const DateTimeDuration meeting(1900000000000, 3600000);
    // One row per request type: send issues the request under the given id, responseType tells
    // which answer to wait for, and applied looks for the new value in the stored properties. A
    // new kind of change needs only another row.
    struct Case
    {
        const char* name;
        std::function<void(int requestId)> send;
        NetworkMessageType responseType;
        std::function<bool(const TextMessageProperties&)> applied;
    };
    // The lambdas capture by reference, which holds because id, meeting and the fixture outlive
    // the array. The send functions run later, in the loop, and not while the array is built.
    const Case cases[] = {
        { "priority",
            [&](int r) {
                m_aliceClient.client->send(
                    SetTextMessagePriorityRequest(r, id, TextMessagePriority::Trivial));
            },
            NetworkMessageType::SetTextMessagePriorityResponse,
            [](const TextMessageProperties& p) {
                return p.priority() == TextMessagePriority::Trivial;
            } },
        { "issue type",
            [&](int r) { m_aliceClient.client->send(SetIssueTypeRequest(r, id, IssueType::Epic)); },
            NetworkMessageType::SetIssueTypeResponse,
            [](const TextMessageProperties& p) { return p.issueType() == IssueType::Epic; } },
        { "issue status",
            [&](int r) {
                m_aliceClient.client->send(SetIssueStatusRequest(r, id, IssueStatus::InProgress));
            },
            NetworkMessageType::SetIssueStatusResponse,
            [](const TextMessageProperties& p) {
                return p.issueStatus() == IssueStatus::InProgress;
            } },
        { "assignees",
            [&](int r) {
                m_aliceClient.client->send(
                    SetIssueAssigneesRequest(r, id, FlatSet<qint64>({ m_alice, m_bob })));
            },
            NetworkMessageType::SetIssueAssigneesResponse,
            [&](const TextMessageProperties& p) {
                return p.issueAssignees() == FlatSet<qint64>({ m_alice, m_bob });
            } },
        { "meeting",
            [&](int r) {
                m_aliceClient.client->send(SetMeetingDateTimeDurationRequest(r, id, meeting));
            },
            NetworkMessageType::SetMeetingDateTimeDurationResponse,
            [&](const TextMessageProperties& p) { return p.dateTimeDuration() == meeting; } },
    };
    int requestId = 40;
    // The five rows use the request ids 41 to 45 and work on one message, so each change is made
    // on top of those before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bob reads it again before each change, which makes it unread for him once more.
        TextMessage message = stored(id);
        message.properties().textMessageReadTimestamps().insert(m_bob, 1700000000000);
        engine()->textMessageEngine()->updateTextMessage(message);

        c.send(++requestId);
        // The base class is enough here, since the checks need just the request id and the error,
        // which the five response types have in common.
        const auto response = next<Response>(m_aliceClient, c.responseType);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_FALSE(response->error().hasError()) << response->error().errorText().toStdString();
        const TextMessage after = stored(id);
        EXPECT_TRUE(c.applied(after.properties()));
        EXPECT_EQ(
            after.properties().textMessageReadTimestamps().userIds(), QList<qint64> { m_alice });
        // Bob's reaction from the setup must outlast each of the five changes, although his read
        // time is dropped by each of them.
        EXPECT_FALSE(after.properties().textMessageUserReactions().isEmpty());
        expectBobSeesChange(id);
    }
}

TEST_F(TextMessageHandlersChangeTest, SameReactionTwiceLeavesNoneAndKeepsTheReadState)
{
    const qint64 id = addReadAndReactedMessage();
    // Copied before the first reaction. Bob's read time is part of it, so the comparison at the
    // end shows that neither of the two toggles has made the message unread for him.
    const TextMessageReadTimestamps readState = stored(id).properties().textMessageReadTimestamps();
    const auto react = [&](int requestId) {
        const auto response = ask<SetTextMessageUserReactionResponse>(m_aliceClient,
            SetTextMessageUserReactionRequest(requestId, id, QStringLiteral("heart")),
            NetworkMessageType::SetTextMessageUserReactionResponse);
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->error().hasError());
        // Each toggle is awaited at Bob's client on its own. The second one removes a reaction,
        // and that too has to reach the other member as a change.
        expectBobSeesChange(id);
    };
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    ASSERT_NO_FATAL_FAILURE(react(51));
    EXPECT_EQ(stored(id)
                  .properties()
                  .textMessageUserReactions()
                  .reactionBy(m_alice)
                  .emoticonUnicodeText(),
        QStringLiteral("heart"));
    // The modification time moves on even though the read state stays. In an edit both change
    // together; a reaction keeps them apart.
    EXPECT_GE(stored(id).lastModifiedUtcMillis(), start);
    ASSERT_NO_FATAL_FAILURE(react(52));
    EXPECT_TRUE(stored(id).properties().textMessageUserReactions().reactionBy(m_alice).isNull());
    // Toggling acts on the requester's own entry: after adding and removing Alice's reaction, the
    // one that Bob got in the setup is still there.
    EXPECT_FALSE(stored(id).properties().textMessageUserReactions().reactionBy(m_bob).isNull());
    EXPECT_EQ(stored(id).properties().textMessageReadTimestamps(), readState);
}

TEST_F(TextMessageHandlersChangeTest, ReactionNeedsReadAccessToTheRoom)
{
    const qint64 id = addTextMessage(m_alice, m_roomId);
    const TextMessage before = stored(id);
    // Carol is logged in but has no relation to this room, so the refusal is about room access and
    // not about the login.
    const Client carol = connectLoggedIn(m_carol);
    const auto response = ask<SetTextMessageUserReactionResponse>(carol,
        SetTextMessageUserReactionRequest(53, id, QStringLiteral("x")),
        NetworkMessageType::SetTextMessageUserReactionResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error().errorText(),
        QStringLiteral("Permission denied: ")
            + EngineError::msgUserToRoomRelationNotFound(m_carol, m_roomId));
    // Compares the whole message, so a reaction that was stored or a modification time that moved
    // despite the refusal would be noticed.
    EXPECT_EQ(stored(id), before);
    EXPECT_EQ(countOf(m_bobClient, NetworkMessageType::TextMessageChangedEvent), 0);
}

TEST_F(TextMessageHandlersChangeTest, MissingMessageIsReportedInTheLongOrShortForm)
{
    const qint64 missing = 987654;
    // The two forms differ in the final full stop alone. The texts are compared exactly, so moving
    // a handler from one form to the other breaks its row below.
    const QString longForm = QStringLiteral("TextMessage not found by textMessageId=987654.");
    const QString shortForm = QStringLiteral("TextMessage not found by textMessageId=987654");
    // Past the guard: the handler's own answer for a message gone in the meantime.
    const struct
    {
        // Pointers to the base class let eight different request types share one array; the shared
        // pointers free them with it.
        QSharedPointer<Request> request;
        QString error;
    } cases[] = {
        { QSharedPointer<Request>(new UpdateTextMessageRequest(
              1, missing, TextMessageType::Regular, TextMarkupType::TextPlain, "t", QByteArray())),
            longForm },
        { QSharedPointer<Request>(
              new SetIssueAssigneesRequest(2, missing, FlatSet<qint64>({ m_alice }))),
            longForm },
        { QSharedPointer<Request>(
              new SetTextMessageUserReactionRequest(3, missing, QStringLiteral("x"))),
            longForm },
        { QSharedPointer<Request>(
              new SetTextMessageTypeRequest(4, missing, TextMessageType::Issue)),
            shortForm },
        { QSharedPointer<Request>(
              new SetTextMessagePriorityRequest(5, missing, TextMessagePriority::Low)),
            shortForm },
        { QSharedPointer<Request>(new SetIssueTypeRequest(6, missing, IssueType::Bug)), shortForm },
        { QSharedPointer<Request>(new SetIssueStatusRequest(7, missing, IssueStatus::Done)),
            shortForm },
        { QSharedPointer<Request>(new SetMeetingDateTimeDurationRequest(
              8, missing, DateTimeDuration(1800000000000, 1))),
            shortForm },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request->toString().toStdString());
        const auto response = runHandler(*c.request, m_alice);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), c.request->requestId());
        EXPECT_EQ(response->error().errorText(), c.error);
        // Of these eight responses, the one to an edit is also checked for its message id. For the
        // others the cast gives null and the check is skipped.
        if (const auto update = response.dynamicCast<UpdateTextMessageResponse>()) {
            EXPECT_EQ(update->updatedTextMessageId(), -1);
        }
    }
    // The reaction has no guard, so the wire shows the handler's answer as it is.
    const auto response = ask<SetTextMessageUserReactionResponse>(m_aliceClient,
        SetTextMessageUserReactionRequest(9, missing, QStringLiteral("x")),
        NetworkMessageType::SetTextMessageUserReactionResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error().errorText(), longForm);
}

TEST_F(TextMessageHandlersChangeTest, ReadTimesAreClampedAndReachTheOtherMember)
{
    const qint64 first = addTextMessage(m_bob, m_roomId);
    const qint64 second = addTextMessage(m_bob, m_roomId);
    const qint64 third = addTextMessage(m_bob, m_roomId);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    // Four pairs for three messages: an hour in the future, 0, and the third message twice, with 1
    // and then 1700000000000. The future time must come down to the present, the 0 must rise to
    // 1658610000000, and the last value lies between the limits and is kept as it is.
    const auto response = ask<SetTextMessagesReadTimestampsResponse>(m_aliceClient,
        SetTextMessagesReadTimestampsRequest(
            61, { first, second, third, third }, { start + 3600000, 0, 1, 1700000000000 }),
        NetworkMessageType::SetTextMessagesReadTimestampsResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    // Read after the answer, so that start and end enclose the moment at which the future time was
    // cut down to the present.
    const qint64 end = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(readTimeOf(stored(first), m_alice), start);
    EXPECT_LE(readTimeOf(stored(first), m_alice), end);
    EXPECT_EQ(readTimeOf(stored(second), m_alice), 1658610000000);
    // An id given twice keeps its last pair.
    EXPECT_EQ(readTimeOf(stored(third), m_alice), 1700000000000);
    expectBobSeesChange(first);
    expectBobSeesChange(second);

    // No times: all read now.
    const qint64 fourth = addTextMessage(m_bob, m_roomId);
    // Read before the request with the empty list of times, as a lower bound for the present time
    // that the server fills in.
    const qint64 beforeEmpty = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(ask<SetTextMessagesReadTimestampsResponse>(m_aliceClient,
        SetTextMessagesReadTimestampsRequest(62, { fourth }, {}),
        NetworkMessageType::SetTextMessagesReadTimestampsResponse));
    EXPECT_GE(readTimeOf(stored(fourth), m_alice), beforeEmpty);
}

TEST_F(TextMessageHandlersChangeTest, ReadTimesOfUnequalListsChangeNothingAndSucceed)
{
    const qint64 first = addTextMessage(m_bob, m_roomId);
    const qint64 second = addTextMessage(m_bob, m_roomId);
    // Two ids and one time cannot be paired, and the handler does not apply the part that would
    // fit: the first message stays unread as well. The request is run on the handler directly, and
    // its answer reports no error, so the caller cannot see from it that nothing was stored.
    const auto response = runHandlerFor<SetTextMessagesReadTimestampsResponse>(
        SetTextMessagesReadTimestampsRequest(63, { first, second }, { 5 }), m_alice);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 63);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_EQ(readTimeOf(stored(first), m_alice), -1);
    EXPECT_EQ(readTimeOf(stored(second), m_alice), -1);
    EXPECT_EQ(countOf(m_bobClient, NetworkMessageType::TextMessageChangedEvent), 0);
}

TEST_F(TextMessageHandlersChangeTest, DeletedMessageReachesTheOtherMember)
{
    const qint64 id = addTextMessage(m_alice, m_roomId);
    // A comment by Bob under Alice's message, to show that deleting the parent takes the comment
    // with it, whoever wrote it.
    const qint64 comment = addTextMessage(m_bob, m_roomId, id);
    const auto response = ask<DeleteTextMessageResponse>(m_aliceClient,
        DeleteTextMessageRequest(71, id), NetworkMessageType::DeleteTextMessageResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_TRUE(stored(id).isNull());
    EXPECT_TRUE(stored(comment).isNull());
    QList<qint64> deleted;
    // One request leads to two events, one for the comment and one for the message itself, so a
    // client need not work out for itself which comments went with a message.
    for (int i = 0; i < 2; ++i) {
        const auto event = next<TextMessageDeletedEvent>(
            m_bobClient, NetworkMessageType::TextMessageDeletedEvent);
        ASSERT_TRUE(event);
        deleted.append(event->textMessageId());
    }
    // The comment is reported before its parent. A client that removes messages as the events come
    // in is thus never left with a comment whose parent is already gone.
    EXPECT_EQ(deleted, (QList<qint64> { comment, id }));
}

TEST_F(TextMessageHandlersChangeTest, AMemberWhoStopsReadingIsClosedWithoutAGapInWhatHeGot)
{
    // 1 MiB for the connection made now; reading pauses at a fifth of it.
    TcpConnectionPool::setMaxOutBufferSizes(1 << 20, 0);
    // Connected between the two calls, so that the small bound falls on this connection and not on
    // the fixture's clients or on later ones. Bob now has two connections, and this one alone
    // stops reading.
    const Client silent = connectLoggedIn(m_bob);
    TcpConnectionPool::setMaxOutBufferSizes(0, 0);
    silent.client->setReadingPaused(true);
    // In place before the traffic starts, since the warning counted further down is written while
    // the messages are being sent.
    test_support::LogCapture log;

    // The room's traffic goes on: far more than the bound and the system's socket buffers.
    constexpr int kCount = 800;
    // Has to divide kCount, because the inner loops run a full batch from each start. 800 by 50
    // gives 16 batches; with 60 the last one would start at 780 and reach past the end of
    // creations.
    constexpr int kBatch = 50;
    // 32768 characters per message, so the 800 messages carry more than 26 million characters,
    // against a bound of 1048576 bytes for the silent connection.
    const QString filler(1 << 15, QLatin1Char('f'));
    QList<CreateTextMessageRequest> creations;
    for (int i = 0; i < kCount; ++i) {
        creations.append(CreateTextMessageRequest(100 + i, m_roomId, 0, TextMessageType::Regular,
            TextMarkupType::TextPlain, QString::number(i) + filler, QByteArray()));
    }
    QList<qint64> createdIds;
    for (int from = 0; from < kCount; from += kBatch) {
        // Holds pointers into creations, which is complete before the first batch is made.
        // Appending to that list later could move its elements and leave the pointers dangling.
        QList<const NetworkMessage*> batch;
        for (int i = from; i < from + kBatch; ++i)
            batch.append(&creations.at(i));
        m_aliceClient.client->sendInOneWrite(batch);
        // Takes the answers of this batch before the next is sent, so that Alice keeps reading and
        // does not become a slow reader herself. The ids are gathered in sending order, as the
        // comparison at the end needs.
        for (int i = from; i < from + kBatch; ++i) {
            const auto created = next<CreateTextMessageResponse>(
                m_aliceClient, NetworkMessageType::CreateTextMessageResponse);
            ASSERT_TRUE(created) << i;
            ASSERT_EQ(created->requestId(), 100 + i);
            createdIds.append(created->createdTextMessageId());
        }
    }
    // Exactly one warning: the silent connection is reported once and not again for each further
    // message, and neither Alice's nor Bob's other connection is reported.
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("does not read its answers")), 1);

    // What the silent member still reads is the start of the room's traffic, without a gap;
    // then his connection is gone, and a new one would synchronise.
    silent.client->setReadingPaused(false);
    // Waits for the end of the connection before the messages are looked at, so that what had
    // already been sent to this client has been read and the list no longer grows.
    EXPECT_TRUE(silent.client->waitForDisconnected(30000));
    QList<qint64> receivedIds;
    for (const auto& message : silent.client->messages()) {
        if (const auto event = message.dynamicCast<TextMessageCreatedEvent>())
            receivedIds.append(event->textMessage().textMessageId());
    }
    EXPECT_LT(receivedIds.size(), kCount);
    // What arrived must be a prefix of what was created: if 30 events came through, they have to
    // be the first 30 ids in order. A dropped event in the middle, followed by later ones, would
    // fail here.
    EXPECT_EQ(receivedIds, createdIds.mid(0, receivedIds.size()));
    // The others are served on.
    EXPECT_TRUE(m_aliceClient.client->isConnected());
    EXPECT_TRUE(m_bobClient.client->isConnected());
}

} // namespace

} // namespace text_messages_test
