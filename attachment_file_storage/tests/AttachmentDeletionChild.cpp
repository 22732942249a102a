// Stores one attachment with its file and thumbnail on a directory, commits, then deletes the
// attachment and holds that pass open until told on stdin to let it commit; it is killed by its
// test somewhere in between. Reports on stdout: the attachment id, "deleted", "committed".
#include "attachment_file_storage/tests/StorageStackOnDirectory.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentState.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "model/users_rooms/src/RoomType.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserStatus.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {

void report(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    // Output to a pipe is buffered, so without the flush the test would wait for a line that never
    // leaves this process.
    std::fflush(stdout);
}

// End of input also ends the line. If the parent closes the pipe without a word, the result is
// empty and main returns 4 instead of hanging.
std::string readLine()
{
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line.push_back(char(c));
    return line;
}

} // namespace

// Takes the directory and the bytes of the file and of the thumbnail, both in hex so that
// arbitrary bytes survive the command line. Returns 2 for a wrong number of arguments, 3 if the
// attachment cannot be stored and 4 for any answer but "commit".
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    const QByteArray fileBytes = QByteArray::fromHex(argv[2]);
    const QByteArray thumbnailBytes = QByteArray::fromHex(argv[3]);
    attachment_storage_test::StorageStackOnDirectory stack(QString::fromLocal8Bit(argv[1]));
    Engine* engine = stack.engine();

    // User, room, message and attachment are created in this order because each refers to ids made
    // before it.
    const qint64 userId = engine->userEngine()->nextUserId();
    engine->userEngine()->createUser(User(userId, QStringLiteral("owner"), QString(),
        UserStatus::Active, false, UserProperties(), 1000, 1000));
    const qint64 roomId = engine->roomEngine()->nextRoomId();
    engine->roomEngine()->createRoom(
        Room(roomId, RoomType::Public, QStringLiteral("room"), RoomProperties(), 10, 20),
        UserToRoomRelationSet(
            { UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()) }));
    const qint64 textMessageId = engine->textMessageEngine()->nextTextMessageId();
    engine->textMessageEngine()->createTextMessage(TextMessage(textMessageId, userId, roomId, 0,
        TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("with a file"),
        TextMessageProperties(), 5000, 5001));
    const qint64 attachmentId
        = engine->attachmentEngine()
              ->createAttachment(textMessageId, QStringLiteral("file.bin"), fileBytes.size())
              .attachmentId();
    if (attachmentId <= 0 || !stack.files()->setAttachment(attachmentId, fileBytes)
        || !stack.files()->setAttachmentThumbnail(attachmentId, thumbnailBytes))
        return 3;
    // Sets the final state directly, without upload or verification, as the test expects a
    // downloadable attachment after the restart.
    engine->attachmentEngine()->updateAttachmentState(
        attachmentId, AttachmentState::ReadyForDownloadFromServerToClient);
    // Lets the pass commit before the id is reported; from then on the attachment must survive a
    // kill.
    QCoreApplication::processEvents();
    report(QByteArray::number(attachmentId));

    engine->attachmentEngine()->deleteAttachmentByAttachmentId(attachmentId);
    report("deleted");
    // Nothing returns to the event loop, so the deletion's pass stays uncommitted until asked.
    if (readLine() != "commit")
        return 4;
    // Returning to the event loop commits the deletion, and the files go only with that commit, so
    // "committed" is reported after it.
    QCoreApplication::processEvents();
    report("committed");
    // Keeps the process alive until it is killed: the test requires a crash exit, which a normal
    // return would not give.
    readLine();
    return 0;
}
