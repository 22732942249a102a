// What a peer's message may cost before it is refused or shown: the inflation bound a connection
// without a session passes, and the bounded text form of messages for log lines and answers.
#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

using namespace client_server_protocol;
using test_support::LogCapture;

namespace {

// The bound of the frames of a connection without a session (132 KiB).
constexpr qint64 kPreLoginFrameBound = 0x21000;
constexpr qint64 kMiB = 1024 * 1024;

/// A field of /proc/self/status in kB; -1 when it cannot be read.
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

/// Starts the peak of the resident set afresh at what is resident now; false where the kernel
/// does not offer it.
bool resetPeakResidentSet()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

/// How far the resident set rose above where it stood when fn started, in bytes.
template <typename Fn> qint64 peakGrowth(Fn fn)
{
    const qint64 before = statusKiB("VmRSS:");
    fn();
    return (statusKiB("VmHWM:") - before) * 1024;
}

/// An event whose text is 60 MiB of one letter, framed compressed: about 61 KB on the wire.
QByteArray sixtyMebibyteEventFrame()
{
    const ServerErrorEvent event(QString::fromLatin1(QByteArray(60 * kMiB, 'a')));
    return NetworkMessageFrame::write(event.type(), event.toArgs().data(), true);
}

} // namespace

TEST(PeerMessageBounds, ASmallFrameBeforeLoginInflatesNoFurtherThanThePreLoginBound)
{
    const QByteArray frame = sixtyMebibyteEventFrame();
    ASSERT_LT(frame.size(), kPreLoginFrameBound);
    ASSERT_GT(frame.size(), 50000);
    // The same stream behind a head that announces a small body: only inflating finds it out.
    QByteArray understated = frame;
    qToBigEndian<quint32>(100, understated.data() + 4);
    if (!resetPeakResidentSet()) {
        GTEST_SKIP() << "the peak of the resident set cannot be reset here";
    }
    struct Case
    {
        const char* name;
        QByteArray frame;
        QString warning;
    };
    const Case cases[] = {
        { "announced size", frame,
            QStringLiteral("Compressed args data announces 62914565 bytes, more than the limit "
                           "of 135168") },
        { "inflated size", understated,
            QStringLiteral("Compressed args data inflates beyond the limit of 135168 bytes") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPeakResidentSet();
        LogCapture log;
        std::unique_ptr<NetworkMessage> refused;
        const qint64 growth = peakGrowth([&] {
            refused.reset(
                NetworkMessage::createFromByteArray(QByteArray(c.frame), kPreLoginFrameBound));
        });
        // Refused like a body that does not inflate: the event's decoder finds no text.
        EXPECT_FALSE(refused);
        EXPECT_EQ(log.count(QtWarningMsg, c.warning), 1) << log.texts().join('\n').toStdString();
        // What was inflated before the bound, not 60 MiB of it.
        EXPECT_LT(growth, 8 * kMiB);
    }

    // A connection with a session keeps the larger bound: the same frame decodes.
    const std::unique_ptr<NetworkMessage> decoded(
        NetworkMessage::createFromByteArray(QByteArray(frame)));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(static_cast<const ServerErrorEvent&>(*decoded).explanation().size(), 60 * kMiB);
}

TEST(PeerMessageBounds, BoundedTextOfAHugeMessageStopsAtTheBound)
{
    struct Case
    {
        const char* name;
        QByteArray frame;
        QString opening;
    };
    // A text of 60 MiB, and a checksum of 8 MiB whose own form is 16 Mi hexadecimal digits.
    const UsersToRoomsChartRequest chart(3, QByteArray(8 * kMiB - 64, '\x5a'));
    const Case cases[] = {
        { "text", sixtyMebibyteEventFrame(),
            QStringLiteral("ServerErrorEvent[m_explanation=aaaaaaaa") },
        { "bytes", NetworkMessageFrame::write(chart.type(), chart.toArgs().data(), false),
            QStringLiteral(
                "UsersToRoomsChartRequest[requestId()=3, m_slaveChartChecksum=5a5a5a5a") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<NetworkMessage> message(
            NetworkMessage::createFromByteArray(QByteArray(c.frame)));
        ASSERT_TRUE(message);
        QString text;
        resetPeakResidentSet();
        const qint64 growth = peakGrowth([&] { text = message->toStringBounded(); });
        resetPeakResidentSet();
        const QString full = message->toString();
        const qint64 fullGrowth = peakGrowth([&] { (void)message->toString().size(); });
        // The beginning of the class's own form, cut at the bound.
        EXPECT_EQ(text, full.left(BoundedText::DefaultMaxLength - 3) + QStringLiteral("..."));
        EXPECT_TRUE(text.startsWith(c.opening)) << text.left(200).toStdString();
        // What lies past the bound is not rendered: a fraction of the own form's memory.
        EXPECT_LT(growth * 4, fullGrowth);
    }
}

TEST(PeerMessageBounds, AMessageOfMoreThanSixteenKibibytesShowsItsOwnForm)
{
    // A picture of just under and just over 16 KiB, sent as a peer sends it.
    for (const qsizetype size : { 16300, 16400 }) {
        SCOPED_TRACE(size);
        const SetUserPictureRequest sent(7, 3, QByteArray(size, '\x01'), UserPictureProperties());
        const std::unique_ptr<NetworkMessage> message(
            NetworkMessage::createFromByteArray(sent.toByteArray(false)));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->toStringBounded(),
            QStringLiteral("SetUserPictureRequest[m_userId=3, m_userPictureData.size()=%1, "
                           "m_userPictureProperties=QString UserPictureProperties[]]")
                .arg(size));
    }
}

TEST(PeerMessageBounds, BoundedTextIsTheMessagesOwnTextOrItsBeginningCut)
{
    const DeleteRoomRequest small(11, 5);
    const ServerErrorEvent event(QStringLiteral("Permission denied."));
    // A body small enough to render whole, with a text longer than the bound.
    const ServerErrorEvent medium(QString(10000, QLatin1Char('m')));
    for (const NetworkMessage* message :
        std::initializer_list<const NetworkMessage*> { &small, &event }) {
        EXPECT_EQ(message->toStringBounded(), message->toString());
    }
    const QString full = medium.toString();
    ASSERT_GT(full.size(), BoundedText::DefaultMaxLength);
    EXPECT_EQ(medium.toStringBounded(), full.left(BoundedText::DefaultMaxLength - 3) + "...");
    EXPECT_EQ(medium.toStringBounded(-1), full);
}

TEST(PeerMessageBounds, AHugeMalformedValueMakesABoundedLogLine)
{
    // A request whose id is a text of 8 MiB: its decoder logs "Wrong args:" with the list.
    ArgList args;
    args.appendString(QString(8 * kMiB, QLatin1Char('v')));
    const QByteArray frame = NetworkMessageFrame::write(
        NetworkMessageType(NetworkMessageType::DeleteRoomRequest), args.data(), false);
    LogCapture log;
    const std::unique_ptr<NetworkMessage> message(NetworkMessage::createFromByteArray(frame));
    EXPECT_FALSE(message);
    const QStringList critical = log.texts(QtCriticalMsg);
    ASSERT_EQ(critical.size(), 2);
    EXPECT_TRUE(critical.at(0).startsWith(QStringLiteral("Wrong args: \"ArgList[String[vvv")))
        << critical.at(0).left(100).toStdString();
    EXPECT_LT(critical.at(0).size(), BoundedText::DefaultMaxLength + 100);
    EXPECT_EQ(critical.at(1), QStringLiteral("Cannot create DeleteRoomRequest from QByteArray"));
}
