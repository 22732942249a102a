/*
 * Announces one changed intercom summary. The argument list has no request id and starts directly
 * with the user id, followed by the four room lists. toArgs takes the summary apart through its
 * accessors, and fromArgs puts a new one together once the five reads have succeeded.
 */
#include "client_server_protocol/src/user_intercom/UserIntercomSummaryChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

namespace client_server_protocol {

// True marks the message as null, while the other constructor passes false. fromArgs relies on
// this to report a failed decode.
UserIntercomSummaryChangedEvent::UserIntercomSummaryChangedEvent()
    : NetworkMessage(NetworkMessageType::UserIntercomSummaryChangedEvent, true)
{ }

UserIntercomSummaryChangedEvent::UserIntercomSummaryChangedEvent(
    const UserIntercomSummary& userIntercomSummary)
    : NetworkMessage(NetworkMessageType::UserIntercomSummaryChangedEvent, false)
    , m_userIntercomSummary(userIntercomSummary)
{ }

UserIntercomSummaryChangedEvent::~UserIntercomSummaryChangedEvent() = default;

ArgList UserIntercomSummaryChangedEvent::toArgs() const
{
    ArgList args;
    // The five elements follow the same order as one group in UserIntercomSummariesResponse, but
    // each class has its own code for it, so a new summary field means a change in both.
    args.appendInt64(m_userIntercomSummary.userId());
    args.appendInt64List(m_userIntercomSummary.roomIdsToReceiveAudioFrom());
    args.appendInt64List(m_userIntercomSummary.roomIdsToStreamAudioTo());
    args.appendInt64List(m_userIntercomSummary.roomIdsToReceiveCameraFrom());
    args.appendInt64List(m_userIntercomSummary.roomIdsToStreamCameraTo());
    return args;
}

UserIntercomSummaryChangedEvent UserIntercomSummaryChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 userId = reader.nextInt64();
    const FlatSet<qint64> roomIdsToReceiveAudioFrom(reader.nextInt64List());
    const FlatSet<qint64> roomIdsToStreamAudioTo(reader.nextInt64List());
    const FlatSet<qint64> roomIdsToReceiveCameraFrom(reader.nextInt64List());
    const FlatSet<qint64> roomIdsToStreamCameraTo(reader.nextInt64List());
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserIntercomSummaryChangedEvent();
    }
    // The sets go in as receive audio, stream audio, receive camera, stream camera. They are all
    // of one type, so a mix-up would compile.
    return UserIntercomSummaryChangedEvent(UserIntercomSummary(userId, roomIdsToReceiveAudioFrom,
        roomIdsToStreamAudioTo, roomIdsToReceiveCameraFrom, roomIdsToStreamCameraTo));
}

QString UserIntercomSummaryChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // No base class text is passed to the helper above, so the null flag has to be added here.
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(
        QStringLiteral("m_userIntercomSummary.toString()"), m_userIntercomSummary.toString());
    return helper.toString();
}

} // namespace client_server_protocol
