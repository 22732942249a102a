/*
 * Flattens a batch of intercom summaries into one argument list and groups them again on arrival.
 * toArgs appends the summaries after the request id, and fromArgs loops until the reader runs out,
 * building one summary per pass. Decoding is all or nothing: an error in a later group throws away
 * the summaries already collected.
 */
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

namespace client_server_protocol {

UserIntercomSummariesResponse::UserIntercomSummariesResponse()
    : Response(NetworkMessageType::UserIntercomSummariesResponse)
{ }

// The error is fixed to a default ResponseError, as this constructor has no way to take one in.
UserIntercomSummariesResponse::UserIntercomSummariesResponse(
    int requestId, const QList<UserIntercomSummary>& userIntercomSummaries)
    : Response(NetworkMessageType::UserIntercomSummariesResponse, requestId, ResponseError())
    , m_userIntercomSummaries(userIntercomSummaries)
{ }

UserIntercomSummariesResponse::~UserIntercomSummariesResponse() = default;

ArgList UserIntercomSummariesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Two summaries give 1 + 2 * 5 = 11 elements; an empty batch gives just the request id.
    for (const UserIntercomSummary& summary : m_userIntercomSummaries) {
        args.appendInt64(summary.userId());
        args.appendInt64List(summary.roomIdsToReceiveAudioFrom());
        args.appendInt64List(summary.roomIdsToStreamAudioTo());
        args.appendInt64List(summary.roomIdsToReceiveCameraFrom());
        args.appendInt64List(summary.roomIdsToStreamCameraTo());
    }
    return args;
}

UserIntercomSummariesResponse UserIntercomSummariesResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    QList<UserIntercomSummary> userIntercomSummaries;
    // A list with only a request id skips the loop and yields a valid response with no summaries,
    // which differs from the null one.
    while (reader.hasNext()) {
        const qint64 userId = reader.nextInt64();
        const FlatSet<qint64> roomIdsToReceiveAudioFrom(reader.nextInt64List());
        const FlatSet<qint64> roomIdsToStreamAudioTo(reader.nextInt64List());
        const FlatSet<qint64> roomIdsToReceiveCameraFrom(reader.nextInt64List());
        const FlatSet<qint64> roomIdsToStreamCameraTo(reader.nextInt64List());
        // Checked before appending, so a group cut short does not become a summary, and no further
        // groups are read from a broken list.
        if (reader.hasError())
            break;
        userIntercomSummaries.append(UserIntercomSummary(userId, roomIdsToReceiveAudioFrom,
            roomIdsToStreamAudioTo, roomIdsToReceiveCameraFrom, roomIdsToStreamCameraTo));
    }
    // Needed as well as the check in the loop: it covers a bad request id when no group follows,
    // and it turns the early break into a null result.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserIntercomSummariesResponse();
    }
    return UserIntercomSummariesResponse(requestId, userIntercomSummaries);
}

QString UserIntercomSummariesResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_userIntercomSummaries"),
        QStringLiteral("{")
            + ToStringHelper::joinBounded(m_userIntercomSummaries, QLatin1String(", "),
                [](const UserIntercomSummary& summary) { return summary.toString(); })
            + QStringLiteral("}"));
    return helper.toString();
}

} // namespace client_server_protocol
