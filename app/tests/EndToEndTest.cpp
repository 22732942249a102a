// The whole server as its users meet it: the real binary on a storage directory, several users'
// clients over TLS, and what one of them does arriving at the others, surviving a restart and
// coming back byte for byte.

#include "app/tests/ServerProcess.h"
#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/attachment/AttachmentsRequest.h"
#include "client_server_protocol/src/attachment/AttachmentsResponse.h"
#include "client_server_protocol/src/attachment/create/AttachmentCreatedEvent.h"
#include "client_server_protocol/src/attachment/create/CreateAttachmentRequest.h"
#include "client_server_protocol/src/attachment/create/CreateAttachmentResponse.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"
#include "client_server_protocol/src/attachment/update/AttachmentChangedEvent.h"
#include "client_server_protocol/src/attachment/update/SetAttachmentFileChecksumRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkResponse.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionRequest.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionResponse.h"
#include "client_server_protocol/src/room/ClearChatHistoryRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/read_timestamps/SetTextMessagesReadTimestampsRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesResponse.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageUserReactionRequest.h"
#include "client_server_protocol/src/text_message/update/TextMessageChangedEvent.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSslCertificate>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

using namespace client_server_protocol;
using app_test::PinnedClient;
using app_test::ServerProcess;
using tcp_connection_test::TestProtocolClient;

constexpr int kAnswerTimeoutMs = 20000;
const QString kUserPassword = QStringLiteral("Correct-Horse-42");

/// One user's client: a pinned TLS connection, its own request ids, and waits that pick the
/// message they need out of everything that arrived, whatever the order of arrival.
class Participant
{
public:
    explicit Participant(QSslCertificate* pinned)
        : m_connection(pinned)
    { }

    TestProtocolClient& client() { return m_connection.client(); }
    PinnedClient& connection() { return m_connection; }
    int nextRequestId() { return ++m_lastRequestId; }

    /// Sends the request and waits for the answer of the given type to that request id.
    /// A server error event that comes instead (an unhandled or refused message) ends the wait.
    template <typename Answer>
    QSharedPointer<Answer> ask(const Request& request, NetworkMessageType answerType)
    {
        const int errorsBefore = client().countOfType(NetworkMessageType::ServerErrorEvent);
        client().send(request);
        const int requestId = request.requestId();
        QSharedPointer<Answer> answer;
        test_support::waitUntil(
            [&] {
                answer = find<Answer>(answerType,
                    [requestId](const Answer& a) { return a.requestId() == requestId; });
                return answer
                    || client().countOfType(NetworkMessageType::ServerErrorEvent) > errorsBefore;
            },
            kAnswerTimeoutMs);
        if (!answer)
            ADD_FAILURE() << "no " << answerType.name().toStdString() << " to request " << requestId
                          << " (" << request.type().name().toStdString() << ")" << serverErrors();
        return answer;
    }

    /// The first message of the type, among all that arrived so far, that the predicate accepts.
    template <typename Message>
    QSharedPointer<Message> find(
        NetworkMessageType type, const std::function<bool(const Message&)>& matches)
    {
        for (const auto& message : client().messages()) {
            if (message->type() != type)
                continue;
            const auto typed = message.template dynamicCast<Message>();
            if (typed && matches(*typed))
                return typed;
        }
        return nullptr;
    }

    /// Waits until find() has something.
    template <typename Message>
    QSharedPointer<Message> waitFor(NetworkMessageType type,
        const std::function<bool(const Message&)>& matches, int timeoutMs = kAnswerTimeoutMs)
    {
        QSharedPointer<Message> found;
        test_support::waitUntil(
            [&] {
                found = find<Message>(type, matches);
                return !found.isNull();
            },
            timeoutMs);
        return found;
    }

    /// What the server complained about unasked, for failure messages.
    std::string serverErrors()
    {
        std::string texts;
        for (const auto& message : client().messages()) {
            if (const auto error = message.dynamicCast<ServerErrorEvent>())
                texts += "; server error event: " + error->explanation().toStdString();
        }
        return texts;
    }

    qint64 userId = -1;
    QByteArray userSessionId;

private:
    PinnedClient m_connection;
    int m_lastRequestId = 100;
};

QByteArray pseudoRandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

TextMessage messageOf(const TextMessageSet& set, qint64 textMessageId)
{
    for (const TextMessage& message : set) {
        if (message.textMessageId() == textMessageId)
            return message;
    }
    return TextMessage();
}

QString reactionOf(const TextMessage& message, qint64 userId)
{
    return message.properties().textMessageUserReactions().reactionBy(userId).emoticonUnicodeText();
}

/// Names rather than raw values, so that a failed comparison says which state it saw.
QString nameOf(const AttachmentState& state) { return state.name(); }

QString nameOf(const LoginResponseStatus& status) { return status.name(); }

QString nameOf(const AppendAttachmentChunkError& error) { return error.name(); }

bool hasRead(const TextMessage& message, qint64 userId)
{
    return message.properties().textMessageReadTimestamps().contains(userId);
}

class EndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        m_adminPassword = app_test::readPasswordFile(m_storage.path());
        ASSERT_FALSE(m_adminPassword.isEmpty()) << m_server->output().toStdString();
        m_admin = logIn(QStringLiteral("admin"), m_adminPassword);
        ASSERT_TRUE(m_admin);
    }

    void startServer()
    {
        m_server = std::make_unique<ServerProcess>(m_storage.path());
        m_port = m_server->waitForPort();
        ASSERT_NE(m_port, 0) << m_server->output().toStdString();
    }

    /// A clean stop (exit code 0) and a start of a new process on the same storage directory.
    void restartServer()
    {
        ASSERT_TRUE(m_server->terminateCleanly()) << m_server->output().toStdString();
        m_server.reset();
        startServer();
    }

    /// A logged-in participant, or null (with a test failure) when the login did not succeed.
    std::unique_ptr<Participant> logIn(const QString& userName, const QString& password,
        ClientType clientType = ClientType::Windows, const QString& deviceToken = QString())
    {
        auto participant = std::make_unique<Participant>(&m_pinned);
        if (!participant->connection().connectAndHandshake(m_port))
            return nullptr;
        const auto login
            = participant->connection().login(userName, password, clientType, deviceToken);
        if (!login || login->status() != LoginResponseStatus::Success) {
            ADD_FAILURE() << "login of " << userName.toStdString() << " failed"
                          << (login ? ": status " + login->status().name().toStdString() : "");
            return nullptr;
        }
        participant->userId = login->userId();
        participant->userSessionId = login->userSessionId();
        return participant;
    }

    /// A connection that resumes a session by its id, as a client does after a reconnect.
    std::unique_ptr<Participant> resume(
        const QByteArray& userSessionId, qint64 userId, InitConnectionResponse::Status* status)
    {
        auto participant = std::make_unique<Participant>(&m_pinned);
        if (!participant->connection().connectAndHandshake(m_port))
            return nullptr;
        const auto answer = participant->ask<InitConnectionResponse>(
            InitConnectionRequest(participant->nextRequestId(), userSessionId),
            NetworkMessageType::InitConnectionResponse);
        if (!answer)
            return nullptr;
        *status = answer->status();
        participant->userId = userId;
        participant->userSessionId = userSessionId;
        return participant;
    }

    /// A user created by the administrator's request; -1 (with a test failure) when refused.
    qint64 createUser(const QString& userName)
    {
        const auto answer = m_admin->ask<CreateUserResponse>(
            CreateUserRequest(m_admin->nextRequestId(), userName, kUserPassword, UserProperties()),
            NetworkMessageType::CreateUserResponse);
        if (!answer)
            return -1;
        EXPECT_FALSE(answer->error().hasError()) << answer->error().errorText().toStdString();
        EXPECT_EQ(answer->createdUser().userName(), userName);
        // What a client is told about a user never carries the password hash.
        EXPECT_TRUE(answer->createdUser().passwordHash().isEmpty());
        return answer->error().hasError() ? -1 : answer->createdUser().userId();
    }

    /// A public room created by the administrator, who then adds the members to it.
    qint64 createRoom(const QString& name, const QList<qint64>& memberIds)
    {
        const auto room = m_admin->ask<CreatePublicRoomResponse>(
            CreatePublicRoomRequest(m_admin->nextRequestId(), name),
            NetworkMessageType::CreatePublicRoomResponse);
        if (!room || room->error().hasError() || room->createdRoomId() <= 0) {
            ADD_FAILURE() << "room " << name.toStdString() << " was not created";
            return -1;
        }
        for (const qint64 userId : memberIds) {
            const auto added = m_admin->ask<AddUserToPublicRoomResponse>(
                AddUserToPublicRoomRequest(m_admin->nextRequestId(), userId, room->createdRoomId()),
                NetworkMessageType::AddUserToPublicRoomResponse);
            if (!added || added->error().hasError()) {
                ADD_FAILURE() << "user " << userId << " was not added to " << name.toStdString()
                              << (added ? ": " + added->error().errorText().toStdString() : "");
                return -1;
            }
        }
        return room->createdRoomId();
    }

    /// A text message (a comment when the parent id is above 0); its id, or -1.
    static qint64 post(Participant& author, qint64 roomId, qint64 parentId, const QString& text)
    {
        const auto answer = author.ask<CreateTextMessageResponse>(
            CreateTextMessageRequest(author.nextRequestId(), roomId, parentId,
                TextMessageType::Regular, TextMarkupType::TextPlain, text, QByteArray()),
            NetworkMessageType::CreateTextMessageResponse);
        if (!answer || answer->error().hasError() || answer->createdTextMessageId() <= 0) {
            ADD_FAILURE() << "message \"" << text.toStdString() << "\" was not created"
                          << author.serverErrors();
            return -1;
        }
        return answer->createdTextMessageId();
    }

    static void react(Participant& who, qint64 textMessageId, const QString& reaction)
    {
        const auto answer = who.ask<SetTextMessageUserReactionResponse>(
            SetTextMessageUserReactionRequest(who.nextRequestId(), textMessageId, reaction),
            NetworkMessageType::SetTextMessageUserReactionResponse);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->error().hasError()) << answer->error().errorText().toStdString();
    }

    static void markRead(Participant& who, const QList<qint64>& textMessageIds)
    {
        const auto answer = who.ask<SetTextMessagesReadTimestampsResponse>(
            SetTextMessagesReadTimestampsRequest(who.nextRequestId(), textMessageIds, {}),
            NetworkMessageType::SetTextMessagesReadTimestampsResponse);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->error().hasError()) << answer->error().errorText().toStdString();
    }

    /// The room's top-level messages as a member pages through them from the newest.
    static QSharedPointer<TextMessagesInRoomResponse> history(Participant& who, qint64 roomId)
    {
        return who.ask<TextMessagesInRoomResponse>(
            TextMessagesInRoomRequest(who.nextRequestId(), roomId, 0,
                std::numeric_limits<qint64>::max(), 100, MessageFetchDirection::Previous),
            NetworkMessageType::TextMessagesInRoomResponse);
    }

    static TextMessageSet messagesById(Participant& who, const FlatSet<qint64>& ids)
    {
        const auto answer
            = who.ask<TextMessagesResponse>(TextMessagesRequest(who.nextRequestId(), ids),
                NetworkMessageType::TextMessagesResponse);
        return answer ? answer->textMessages() : TextMessageSet();
    }

    /// Creates the attachment of a message and uploads the bytes in chunks of the given size,
    /// all chunks in flight at once as a client streams them; the attachment's id, or -1.
    static qint64 uploadAttachment(Participant& uploader, qint64 roomId, qint64 textMessageId,
        const QString& fileName, const QByteArray& bytes, int chunkSize)
    {
        const auto created = uploader.ask<CreateAttachmentResponse>(
            CreateAttachmentRequest(
                uploader.nextRequestId(), roomId, textMessageId, fileName, bytes.size()),
            NetworkMessageType::CreateAttachmentResponse);
        if (!created || created->attachment().isNull()) {
            ADD_FAILURE() << "attachment " << fileName.toStdString() << " was not created"
                          << uploader.serverErrors();
            return -1;
        }
        const Attachment attachment = created->attachment();
        EXPECT_EQ(attachment.textMessageId(), textMessageId);
        EXPECT_EQ(attachment.roomId(), roomId);
        EXPECT_EQ(attachment.fileSize(), bytes.size());
        EXPECT_EQ(nameOf(attachment.attachmentState()), nameOf(AttachmentState::Initial));

        const auto checksum = uploader.ask<SetAttachmentFileChecksumResponse>(
            SetAttachmentFileChecksumRequest(uploader.nextRequestId(), attachment.attachmentId(),
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)),
            NetworkMessageType::SetAttachmentFileChecksumResponse);
        if (!checksum || checksum->error().hasError()) {
            ADD_FAILURE() << "checksum refused"
                          << (checksum ? ": " + checksum->error().errorText().toStdString() : "");
            return -1;
        }

        QList<int> chunkRequestIds;
        for (qsizetype offset = 0; offset < bytes.size(); offset += chunkSize) {
            chunkRequestIds.append(uploader.nextRequestId());
            uploader.client().send(AppendAttachmentChunkRequest(chunkRequestIds.last(),
                attachment.attachmentId(), offset, bytes.mid(offset, chunkSize)));
        }
        for (const int requestId : chunkRequestIds) {
            const auto answer = uploader.waitFor<AppendAttachmentChunkResponse>(
                NetworkMessageType::AppendAttachmentChunkResponse,
                [requestId](
                    const AppendAttachmentChunkResponse& a) { return a.requestId() == requestId; });
            if (!answer) {
                ADD_FAILURE() << "no answer to chunk request " << requestId;
                return -1;
            }
            EXPECT_EQ(answer->attachmentId(), attachment.attachmentId());
            EXPECT_EQ(nameOf(answer->appendAttachmentChunkError()),
                nameOf(AppendAttachmentChunkError::NoError))
                << "chunk request " << requestId;
        }
        return attachment.attachmentId();
    }

    /// The attachment's bytes as a member downloads them, in chunks of the given size.
    static QByteArray downloadAttachment(
        Participant& downloader, qint64 attachmentId, qint64 fileSize, int chunkSize)
    {
        QByteArray bytes;
        while (bytes.size() < fileSize) {
            const auto chunk = downloader.ask<AttachmentChunkResponse>(
                AttachmentChunkRequest(downloader.nextRequestId(), attachmentId, bytes.size(),
                    int(qMin<qint64>(chunkSize, fileSize - bytes.size()))),
                NetworkMessageType::AttachmentChunkResponse);
            if (!chunk || chunk->error().hasError() || chunk->data().isEmpty()) {
                ADD_FAILURE() << "chunk at " << bytes.size() << " not served"
                              << (chunk ? ": " + chunk->error().errorText().toStdString() : "");
                break;
            }
            EXPECT_EQ(chunk->attachmentId(), attachmentId);
            EXPECT_EQ(chunk->offset(), bytes.size());
            bytes += chunk->data();
        }
        return bytes;
    }

    static Attachment storedAttachment(Participant& who, qint64 attachmentId)
    {
        const auto answer = who.ask<AttachmentsResponse>(
            AttachmentsRequest(who.nextRequestId(), FlatSet<qint64> { attachmentId }),
            NetworkMessageType::AttachmentsResponse);
        if (!answer || answer->attachments().attachments().size() != 1)
            return Attachment();
        return answer->attachments().attachments().first();
    }

    /// Whether the server no longer knows the attachment: its list leaves the attachment out, or
    /// the permission check refuses the request because the attachment is not found.
    static bool isAttachmentGone(Participant& who, qint64 attachmentId)
    {
        const int errorsBefore = who.client().countOfType(NetworkMessageType::ServerErrorEvent);
        const int requestId = who.nextRequestId();
        who.client().send(AttachmentsRequest(requestId, FlatSet<qint64> { attachmentId }));
        std::optional<bool> gone;
        test_support::waitUntil(
            [&] {
                if (const auto answer
                    = who.find<AttachmentsResponse>(NetworkMessageType::AttachmentsResponse,
                        [requestId](
                            const AttachmentsResponse& a) { return a.requestId() == requestId; })) {
                    gone = answer->attachments().attachments().isEmpty();
                    return true;
                }
                int errorIndex = 0;
                for (const auto& message : who.client().messages()) {
                    const auto error = message.dynamicCast<ServerErrorEvent>();
                    if (error && errorIndex++ >= errorsBefore) {
                        gone = error->explanation().contains(
                            QStringLiteral("Attachment not found by attachmentId=")
                            + QString::number(attachmentId));
                        return true;
                    }
                }
                return false;
            },
            kAnswerTimeoutMs);
        return gone.value_or(false);
    }

    /// The administrator's suspension of a user.
    void suspend(qint64 userId)
    {
        const auto answer = m_admin->ask<SetUserStatusResponse>(
            SetUserStatusRequest(m_admin->nextRequestId(), userId, UserStatus::Suspended),
            NetworkMessageType::SetUserStatusResponse);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->error().hasError()) << answer->error().errorText().toStdString();
    }

    /// The name of the login status a fresh connection gets for the user; empty without one.
    QString loginStatus(const QString& userName, const QString& password)
    {
        PinnedClient client(&m_pinned);
        if (!client.connectAndHandshake(m_port))
            return QString();
        const auto login = client.login(userName, password);
        if (!login)
            return QString();
        EXPECT_EQ(login->status() == LoginResponseStatus::Success, login->userId() > 0);
        EXPECT_EQ(
            login->status() == LoginResponseStatus::Success, !login->userSessionId().isEmpty());
        return nameOf(login->status());
    }

    test_support::TempDir m_storage;
    QSslCertificate m_pinned;
    std::unique_ptr<ServerProcess> m_server;
    quint16 m_port = 0;
    QString m_adminPassword;
    std::unique_ptr<Participant> m_admin;
};

/// Three users who share a room: a message, a discussion under it, reactions and read times,
/// each seen live by the others and then in what the server hands out.
TEST_F(EndToEndTest, ThreeUsersDiscussReactAndReadInOneRoom)
{
    const qint64 aliceId = createUser(QStringLiteral("alice"));
    const qint64 bobId = createUser(QStringLiteral("bob"));
    const qint64 carolId = createUser(QStringLiteral("carol"));
    const qint64 outsiderId = createUser(QStringLiteral("outsider"));
    ASSERT_TRUE(aliceId > 0 && bobId > 0 && carolId > 0 && outsiderId > 0);
    const qint64 roomId = createRoom(QStringLiteral("release"), { aliceId, bobId, carolId });
    ASSERT_GT(roomId, 0);
    auto alice = logIn(QStringLiteral("alice"), kUserPassword);
    auto bob = logIn(QStringLiteral("bob"), kUserPassword);
    auto carol = logIn(QStringLiteral("carol"), kUserPassword);
    auto outsider = logIn(QStringLiteral("outsider"), kUserPassword);
    ASSERT_TRUE(alice && bob && carol && outsider);
    EXPECT_EQ(alice->userId, aliceId);

    const QString question = QStringLiteral("Release on Friday? \u00e9\u00e8 \u2713");
    const qint64 questionId = post(*alice, roomId, 0, question);
    ASSERT_GT(questionId, 0);
    for (Participant* member : { bob.get(), carol.get() }) {
        const auto created = member->waitFor<TextMessageCreatedEvent>(
            NetworkMessageType::TextMessageCreatedEvent, [&](const TextMessageCreatedEvent& e) {
                return e.textMessage().textMessageId() == questionId;
            });
        ASSERT_TRUE(created) << "user " << member->userId << member->serverErrors();
        EXPECT_EQ(created->textMessage().text(), question);
        EXPECT_EQ(created->textMessage().userId(), aliceId);
        EXPECT_EQ(created->textMessage().roomId(), roomId);
        EXPECT_EQ(created->textMessage().parentTextMessageId(), 0);
    }

    // The discussion: comments hang under the question and reach every member, the author too.
    const qint64 bobCommentId
        = post(*bob, roomId, questionId, QStringLiteral("Only if CI is green."));
    const qint64 carolCommentId = post(*carol, roomId, questionId, QStringLiteral("Friday works."));
    ASSERT_TRUE(bobCommentId > 0 && carolCommentId > 0);
    for (Participant* member : { alice.get(), bob.get(), carol.get() }) {
        for (const qint64 commentId : { bobCommentId, carolCommentId }) {
            const auto comment = member->waitFor<TextMessageCreatedEvent>(
                NetworkMessageType::TextMessageCreatedEvent, [&](const TextMessageCreatedEvent& e) {
                    return e.textMessage().textMessageId() == commentId;
                });
            ASSERT_TRUE(comment) << "user " << member->userId << " comment " << commentId;
            EXPECT_EQ(comment->textMessage().parentTextMessageId(), questionId);
        }
    }

    // Reactions: one per user and message; the same reaction again takes it back.
    react(*carol, questionId, QStringLiteral("\U0001F44D"));
    react(*bob, questionId, QStringLiteral("\U0001F389"));
    react(*carol, questionId, QStringLiteral("\U0001F44D"));
    const auto reacted = alice->waitFor<TextMessageChangedEvent>(
        NetworkMessageType::TextMessageChangedEvent, [&](const TextMessageChangedEvent& e) {
            const TextMessage& m = e.textMessage();
            return m.textMessageId() == questionId && !reactionOf(m, bobId).isEmpty()
                && reactionOf(m, carolId).isEmpty();
        });
    ASSERT_TRUE(reacted) << alice->serverErrors();
    EXPECT_EQ(reactionOf(reacted->textMessage(), bobId), QStringLiteral("\U0001F389"));
    EXPECT_EQ(reacted->textMessage().text(), question);

    // Read times: the author read her message when she wrote it; the others when they say so.
    markRead(*bob, { questionId, carolCommentId });
    markRead(*carol, { questionId });
    const auto read = alice->waitFor<TextMessageChangedEvent>(
        NetworkMessageType::TextMessageChangedEvent, [&](const TextMessageChangedEvent& e) {
            return e.textMessage().textMessageId() == questionId && hasRead(e.textMessage(), bobId)
                && hasRead(e.textMessage(), carolId);
        });
    ASSERT_TRUE(read);
    EXPECT_TRUE(hasRead(read->textMessage(), aliceId));
    // Recording read times leaves the reactions as they were.
    EXPECT_EQ(reactionOf(read->textMessage(), bobId), QStringLiteral("\U0001F389"));

    // What a member fetches afterwards is what the events told.
    const auto page = history(*carol, roomId);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->textMessages().size(), 1);
    const TextMessage stored = messageOf(page->textMessages(), questionId);
    EXPECT_EQ(stored.text(), question);
    EXPECT_EQ(reactionOf(stored, bobId), QStringLiteral("\U0001F389"));
    EXPECT_TRUE(reactionOf(stored, carolId).isEmpty());
    EXPECT_TRUE(hasRead(stored, aliceId) && hasRead(stored, bobId) && hasRead(stored, carolId));
    EXPECT_EQ(page->commentCountByMessageId().value(questionId, -1), 2);

    const TextMessageSet comments = messagesById(*alice, { bobCommentId, carolCommentId });
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(messageOf(comments, bobCommentId).text(), QStringLiteral("Only if CI is green."));
    EXPECT_EQ(messageOf(comments, bobCommentId).parentTextMessageId(), questionId);
    EXPECT_TRUE(hasRead(messageOf(comments, carolCommentId), bobId));
    EXPECT_FALSE(hasRead(messageOf(comments, bobCommentId), carolId));

    // A user outside the room is told nothing of it, is handed none of it and cannot touch it.
    const auto refused = outsider->ask<SetTextMessageUserReactionResponse>(
        SetTextMessageUserReactionRequest(
            outsider->nextRequestId(), questionId, QStringLiteral("\U0001F44E")),
        NetworkMessageType::SetTextMessageUserReactionResponse);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->error().hasError());
    EXPECT_EQ(messagesById(*outsider, { questionId, bobCommentId, carolCommentId }).size(), 0);
    EXPECT_EQ(outsider->client().countOfType(NetworkMessageType::TextMessageCreatedEvent), 0);
    EXPECT_EQ(outsider->client().countOfType(NetworkMessageType::TextMessageChangedEvent), 0);
    const auto after = history(*alice, roomId);
    ASSERT_TRUE(after);
    EXPECT_TRUE(reactionOf(messageOf(after->textMessages(), questionId), outsiderId).isEmpty());
}

/// A file attached to a message, uploaded in chunks that are all in flight at once, verified by
/// the server against the uploader's checksum and downloaded by another member in chunks of
/// another size.
TEST_F(EndToEndTest, AttachmentUploadedInChunksDownloadsByteIdentical)
{
    const qint64 aliceId = createUser(QStringLiteral("alice"));
    const qint64 bobId = createUser(QStringLiteral("bob"));
    const qint64 outsiderId = createUser(QStringLiteral("outsider"));
    const qint64 roomId = createRoom(QStringLiteral("design"), { aliceId, bobId });
    ASSERT_TRUE(roomId > 0 && outsiderId > 0);
    auto alice = logIn(QStringLiteral("alice"), kUserPassword);
    auto bob = logIn(QStringLiteral("bob"), kUserPassword);
    auto outsider = logIn(QStringLiteral("outsider"), kUserPassword);
    ASSERT_TRUE(alice && bob && outsider);

    const qint64 messageId = post(*alice, roomId, 0, QStringLiteral("The draft, see attachment"));
    ASSERT_GT(messageId, 0);
    // Not a multiple of either chunk size: the last chunk of each direction is a short one.
    const QByteArray file = pseudoRandomBytes(300007, 1217);
    const qint64 attachmentId
        = uploadAttachment(*alice, roomId, messageId, QStringLiteral("draft.bin"), file, 65536);
    ASSERT_GT(attachmentId, 0);

    const auto announced = bob->waitFor<AttachmentCreatedEvent>(
        NetworkMessageType::AttachmentCreatedEvent, [&](const AttachmentCreatedEvent& e) {
            return e.attachment().attachmentId() == attachmentId;
        });
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->attachment().fileName(), QStringLiteral("draft.bin"));
    const auto ready = bob->waitFor<AttachmentChangedEvent>(
        NetworkMessageType::AttachmentChangedEvent, [&](const AttachmentChangedEvent& e) {
            return e.attachment().attachmentId() == attachmentId
                && e.attachment().attachmentState()
                != AttachmentState::UploadFromClientToServerInProgress
                && e.attachment().attachmentState()
                != AttachmentState::ChecksumVerificationOnServerSideInProgress;
        });
    ASSERT_TRUE(ready) << bob->serverErrors();
    EXPECT_EQ(nameOf(ready->attachment().attachmentState()),
        nameOf(AttachmentState::ReadyForDownloadFromServerToClient));

    const Attachment stored = storedAttachment(*bob, attachmentId);
    EXPECT_EQ(nameOf(stored.attachmentState()),
        nameOf(AttachmentState::ReadyForDownloadFromServerToClient));
    EXPECT_EQ(stored.fileSize(), file.size());
    EXPECT_EQ(stored.fileChecksum(), QCryptographicHash::hash(file, QCryptographicHash::Sha1));

    const QByteArray downloaded = downloadAttachment(*bob, attachmentId, file.size(), 50000);
    EXPECT_EQ(downloaded.size(), file.size());
    EXPECT_TRUE(downloaded == file) << "the downloaded bytes differ from the uploaded ones";

    // Only members of the room may read the file; the chunk request has no error form of its
    // own, so the refusal comes as a server error event.
    outsider->client().send(
        AttachmentChunkRequest(outsider->nextRequestId(), attachmentId, 0, 1000));
    EXPECT_TRUE(outsider->waitFor<ServerErrorEvent>(
        NetworkMessageType::ServerErrorEvent, [](const ServerErrorEvent& e) {
            return e.explanation().startsWith(QStringLiteral("Permission denied"));
        }));
    EXPECT_EQ(outsider->client().countOfType(NetworkMessageType::AttachmentChunkResponse), 0);
    EXPECT_EQ(outsider->client().countOfType(NetworkMessageType::AttachmentCreatedEvent), 0);

    // The message lists its attachment when the room is paged.
    const auto page = history(*bob, roomId);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->attachments().attachments().size(), 1);
    EXPECT_EQ(page->attachments().attachments().first().attachmentId(), attachmentId);
}

/// Clearing a room's history takes its messages and their discussions, and only that room's.
TEST_F(EndToEndTest, ClearedRoomLosesItsHistoryAndOtherRoomsKeepTheirs)
{
    const qint64 aliceId = createUser(QStringLiteral("alice"));
    const qint64 bobId = createUser(QStringLiteral("bob"));
    const qint64 scratchId = createRoom(QStringLiteral("scratch"), { aliceId, bobId });
    const qint64 keptId = createRoom(QStringLiteral("kept"), { aliceId, bobId });
    ASSERT_TRUE(scratchId > 0 && keptId > 0);
    auto alice = logIn(QStringLiteral("alice"), kUserPassword);
    auto bob = logIn(QStringLiteral("bob"), kUserPassword);
    ASSERT_TRUE(alice && bob);

    const qint64 first = post(*alice, scratchId, 0, QStringLiteral("first"));
    const qint64 second = post(*alice, scratchId, 0, QStringLiteral("second"));
    const qint64 comment = post(*bob, scratchId, first, QStringLiteral("a comment"));
    const qint64 kept = post(*bob, keptId, 0, QStringLiteral("stays"));
    ASSERT_TRUE(first > 0 && second > 0 && comment > 0 && kept > 0);
    const qint64 attachmentId = uploadAttachment(
        *alice, scratchId, second, QStringLiteral("notes.txt"), pseudoRandomBytes(1000, 7), 1000);
    ASSERT_GT(attachmentId, 0);
    ASSERT_TRUE(test_support::waitUntil([&] {
        return storedAttachment(*bob, attachmentId).attachmentState()
            == AttachmentState::ReadyForDownloadFromServerToClient;
    }));
    const auto before = history(*bob, scratchId);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->textMessages().size(), 2);

    // An age of 0 clears everything created before the request; let the clock pass the last
    // message's creation so that none of them shares the millisecond of the request.
    const qint64 lastCreated = QDateTime::currentMSecsSinceEpoch();
    test_support::waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > lastCreated + 2; });
    bob->client().clearMessages();
    const auto cleared = m_admin->ask<ClearChatHistoryResponse>(
        ClearChatHistoryRequest(m_admin->nextRequestId(), scratchId, 0),
        NetworkMessageType::ClearChatHistoryResponse);
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->error().hasError()) << cleared->error().errorText().toStdString();

    // The members are told to synchronise, and then find the room empty.
    EXPECT_TRUE(bob->waitFor<DataSyncRequiredEvent>(NetworkMessageType::DataSyncRequiredEvent,
        [](const DataSyncRequiredEvent&) { return true; }))
        << bob->serverErrors();
    EXPECT_TRUE(test_support::waitUntil([&] {
        const auto page = history(*alice, scratchId);
        return page && page->textMessages().size() == 0;
    })) << "the cleared room still holds messages";
    EXPECT_EQ(messagesById(*alice, { first, second, comment }).size(), 0);
    // The messages' attachments go with them.
    EXPECT_TRUE(isAttachmentGone(*alice, attachmentId)) << alice->serverErrors();

    const auto other = history(*alice, keptId);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->textMessages().size(), 1);
    EXPECT_EQ(messageOf(other->textMessages(), kept).text(), QStringLiteral("stays"));

    // The room itself goes on: a new message after the clear is kept.
    const qint64 after = post(*alice, scratchId, 0, QStringLiteral("after the clear"));
    ASSERT_GT(after, 0);
    const auto fresh = history(*bob, scratchId);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->textMessages().size(), 1);
}

/// A suspended user is logged out everywhere (the server closes his sockets) and cannot log in
/// again; other users stay connected.
TEST_F(EndToEndTest, SuspendedUserIsLoggedOutAndCannotLogInAgain)
{
    const qint64 daveId = createUser(QStringLiteral("dave"));
    const qint64 erinId = createUser(QStringLiteral("erin"));
    ASSERT_TRUE(daveId > 0 && erinId > 0);
    auto daveDesktop = logIn(QStringLiteral("dave"), kUserPassword);
    auto davePhone = logIn(QStringLiteral("dave"), kUserPassword, ClientType::Android,
        QStringLiteral("dave-phone-token"));
    auto erin = logIn(QStringLiteral("erin"), kUserPassword);
    ASSERT_TRUE(daveDesktop && davePhone && erin);

    suspend(daveId);
    EXPECT_TRUE(daveDesktop->client().waitForDisconnected(kAnswerTimeoutMs))
        << "dave's desktop connection is still open";
    EXPECT_TRUE(davePhone->client().waitForDisconnected(kAnswerTimeoutMs))
        << "dave's phone connection is still open";

    EXPECT_EQ(loginStatus(QStringLiteral("dave"), kUserPassword),
        nameOf(LoginResponseStatus::AccountIsNotActiveError));
    // Whatever the password: the status is checked first.
    EXPECT_EQ(loginStatus(QStringLiteral("dave"), QStringLiteral("wrong")),
        nameOf(LoginResponseStatus::AccountIsNotActiveError));
    // The phone's session is gone, not kept for a later resume.
    InitConnectionResponse::Status status = InitConnectionResponse::StatusUnknownError;
    ASSERT_TRUE(resume(davePhone->userSessionId, daveId, &status));
    EXPECT_EQ(int(status), int(InitConnectionResponse::StatusLoginRequired));

    ASSERT_TRUE(erin->client().isConnected());
    const auto pong = erin->ask<TcpPingResponse>(
        TcpPingRequest(erin->nextRequestId(), 1, 1), NetworkMessageType::TcpPingResponse);
    EXPECT_TRUE(pong);
}

/// Restarts on the same storage directory, a clean one and then a kill: the mobile session comes
/// back under its id and is served at once, sessions that had ended stay ended, and everything
/// stored before is handed out again unchanged.
TEST_F(EndToEndTest, RestartKeepsMobileSessionsAndEverythingStored)
{
    const qint64 aliceId = createUser(QStringLiteral("alice"));
    const qint64 carolId = createUser(QStringLiteral("carol"));
    const qint64 daveId = createUser(QStringLiteral("dave"));
    ASSERT_TRUE(aliceId > 0 && carolId > 0 && daveId > 0);
    const qint64 roomId = createRoom(QStringLiteral("everyone"), { aliceId, carolId, daveId });
    const qint64 scratchId = createRoom(QStringLiteral("scratch"), { aliceId, carolId });
    ASSERT_TRUE(roomId > 0 && scratchId > 0);
    auto alice = logIn(QStringLiteral("alice"), kUserPassword);
    const QString carolDevice = QStringLiteral("carol-phone-push-token");
    auto carol = logIn(QStringLiteral("carol"), kUserPassword, ClientType::Android, carolDevice);
    auto davePhone = logIn(
        QStringLiteral("dave"), kUserPassword, ClientType::iOS, QStringLiteral("dave-phone-token"));
    ASSERT_TRUE(alice && carol && davePhone);

    const qint64 messageId = post(*alice, roomId, 0, QStringLiteral("Minutes attached"));
    const qint64 commentId = post(*carol, roomId, messageId, QStringLiteral("Thanks!"));
    ASSERT_TRUE(messageId > 0 && commentId > 0);
    react(*carol, messageId, QStringLiteral("\u2764"));
    const QByteArray file = pseudoRandomBytes(150001, 42);
    const qint64 attachmentId
        = uploadAttachment(*alice, roomId, messageId, QStringLiteral("minutes.pdf"), file, 40000);
    ASSERT_GT(attachmentId, 0);
    ASSERT_TRUE(test_support::waitUntil([&] {
        return storedAttachment(*alice, attachmentId).attachmentState()
            == AttachmentState::ReadyForDownloadFromServerToClient;
    })) << "the attachment never became ready";
    // Read after the attachment came: a new attachment makes its message unread for the others.
    markRead(*carol, { messageId });
    ASSERT_GT(post(*alice, scratchId, 0, QStringLiteral("to be cleared")), 0);
    const qint64 lastCreated = QDateTime::currentMSecsSinceEpoch();
    test_support::waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > lastCreated + 2; });
    ASSERT_TRUE(m_admin->ask<ClearChatHistoryResponse>(
        ClearChatHistoryRequest(m_admin->nextRequestId(), scratchId, 0),
        NetworkMessageType::ClearChatHistoryResponse));
    ASSERT_TRUE(test_support::waitUntil([&] {
        const auto page = history(*alice, scratchId);
        return page && page->textMessages().size() == 0;
    }));
    // A suspension ends the phone's session for good: it must not come back with the restart.
    suspend(daveId);
    ASSERT_TRUE(davePhone->client().waitForDisconnected(kAnswerTimeoutMs));
    const QByteArray daveSession = davePhone->userSessionId;

    const QByteArray carolSession = carol->userSessionId;
    const QByteArray aliceSession = alice->userSessionId;
    ASSERT_EQ(carolSession.size(), 32);
    carol.reset();
    alice.reset();
    m_admin.reset();
    ASSERT_NO_FATAL_FAILURE(restartServer());

    // The phone re-attaches with its session id alone, no password, and is served at once.
    InitConnectionResponse::Status status = InitConnectionResponse::StatusUnknownError;
    auto carolAgain = resume(carolSession, carolId, &status);
    ASSERT_TRUE(carolAgain);
    ASSERT_EQ(int(status), int(InitConnectionResponse::StatusIsLoggedIn))
        << m_server->output().toStdString();
    const auto page = history(*carolAgain, roomId);
    ASSERT_TRUE(page) << carolAgain->serverErrors();
    ASSERT_EQ(page->textMessages().size(), 1);
    const TextMessage stored = messageOf(page->textMessages(), messageId);
    EXPECT_EQ(stored.text(), QStringLiteral("Minutes attached"));
    EXPECT_EQ(stored.userId(), aliceId);
    EXPECT_EQ(reactionOf(stored, carolId), QStringLiteral("\u2764"));
    EXPECT_TRUE(hasRead(stored, carolId));
    EXPECT_EQ(page->commentCountByMessageId().value(messageId, -1), 1);
    const TextMessageSet comments = messagesById(*carolAgain, { commentId });
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(messageOf(comments, commentId).parentTextMessageId(), messageId);
    EXPECT_EQ(messageOf(comments, commentId).text(), QStringLiteral("Thanks!"));

    const Attachment attachment = storedAttachment(*carolAgain, attachmentId);
    EXPECT_EQ(nameOf(attachment.attachmentState()),
        nameOf(AttachmentState::ReadyForDownloadFromServerToClient));
    EXPECT_EQ(attachment.fileName(), QStringLiteral("minutes.pdf"));
    EXPECT_TRUE(downloadAttachment(*carolAgain, attachmentId, file.size(), 65536) == file)
        << "the attachment's bytes changed across the restart";
    const auto scratch = history(*carolAgain, scratchId);
    ASSERT_TRUE(scratch);
    EXPECT_EQ(scratch->textMessages().size(), 0) << "the cleared room came back";

    // A desktop session ends with the process; its owner logs in again with the password.
    EXPECT_TRUE(resume(aliceSession, aliceId, &status));
    EXPECT_EQ(int(status), int(InitConnectionResponse::StatusLoginRequired));
    auto aliceAgain = logIn(QStringLiteral("alice"), kUserPassword);
    ASSERT_TRUE(aliceAgain);

    // The re-attached phone gets the room's traffic live again.
    const qint64 later = post(*aliceAgain, roomId, 0, QStringLiteral("after the restart"));
    ASSERT_GT(later, 0);
    EXPECT_TRUE(carolAgain->waitFor<TextMessageCreatedEvent>(
        NetworkMessageType::TextMessageCreatedEvent,
        [&](const TextMessageCreatedEvent& e) { return e.textMessage().textMessageId() == later; }))
        << carolAgain->serverErrors();
    EXPECT_GT(later, commentId) << "message ids were handed out again after the restart";

    // The phone's next login with the same device token gets the preserved session back.
    auto carolLogin
        = logIn(QStringLiteral("carol"), kUserPassword, ClientType::Android, carolDevice);
    ASSERT_TRUE(carolLogin);
    EXPECT_EQ(carolLogin->userSessionId, carolSession);

    EXPECT_TRUE(resume(daveSession, daveId, &status));
    EXPECT_EQ(int(status), int(InitConnectionResponse::StatusLoginRequired))
        << "the suspended user's phone session came back";
    EXPECT_EQ(loginStatus(QStringLiteral("dave"), kUserPassword),
        nameOf(LoginResponseStatus::AccountIsNotActiveError));

    // The restore stores the session again at once, so a second restart, even one without any
    // shutdown, brings it back as well.
    m_server->kill();
    ASSERT_NO_FATAL_FAILURE(startServer());
    auto carolThird = resume(carolSession, carolId, &status);
    ASSERT_TRUE(carolThird);
    EXPECT_EQ(int(status), int(InitConnectionResponse::StatusIsLoggedIn));
    const auto afterKill = history(*carolThird, roomId);
    ASSERT_TRUE(afterKill);
    EXPECT_EQ(afterKill->textMessages().size(), 2);
}

} // namespace
