/*
 * Carries a user id and the raw bytes of a camera snapshot between an object and its argument
 * list. toArgs() and fromArgs() mirror each other by position, and arguments that don't fit yield
 * the default, null message instead of an exception. The image bytes pass through without being
 * decoded or checked.
 */
#include "client_server_protocol/src/video/CameraSnapshotBroadcast.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The true argument marks the message as null; the user id is set to 0 because a plain integer
// member would otherwise be left indeterminate.
CameraSnapshotBroadcast::CameraSnapshotBroadcast()
    : NetworkMessage(NetworkMessageType::CameraSnapshotBroadcast, true)
    , m_userId(0)
{ }

CameraSnapshotBroadcast::CameraSnapshotBroadcast(
    long long userId, const QByteArray& cameraSnapshotImageData)
    : NetworkMessage(NetworkMessageType::CameraSnapshotBroadcast, false)
    , m_userId(userId)
    , m_cameraSnapshotImageData(cameraSnapshotImageData)
{ }

ArgList CameraSnapshotBroadcast::toArgs() const
{
    ArgList args;
    args.appendInt64(m_userId);
    args.appendByteArray(m_cameraSnapshotImageData);
    return args;
}

CameraSnapshotBroadcast CameraSnapshotBroadcast::fromArgs(const ArgList& args)
{
    qint64 userId = 0;
    QByteArray cameraSnapshotImageData;
    // A missing or mistyped argument gives a null message, so callers have to test isNull() before
    // they use the result. An empty image is not tested for here.
    if (!args.getInt64(0, &userId) || !args.getByteArray(1, &cameraSnapshotImageData)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CameraSnapshotBroadcast();
    }
    return CameraSnapshotBroadcast(userId, cameraSnapshotImageData);
}

QString CameraSnapshotBroadcast::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    // Logs the size in place of the image, which keeps binary data out of the text: a 20,000-byte
    // snapshot adds just the number 20000.
    helper.append(QStringLiteral("m_cameraSnapshotImageData.size()"),
        qint64(m_cameraSnapshotImageData.size()));
    return helper.toString();
}

} // namespace client_server_protocol
