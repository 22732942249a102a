/*
 * Carries diagnostic settings as [Int32 request id, ByteArray settings]. The settings class does
 * its own serialization, so this code does not depend on the layout inside the byte array.
 * Decoding has two levels: this class checks that both arguments can be read, and
 * UserSessionDiagnosticSettings::fromByteArray() deals with the content.
 */
#include "client_server_protocol/src/diagnostics/SetUserSessionDiagnosticSettingsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserSessionDiagnosticSettingsRequest::SetUserSessionDiagnosticSettingsRequest()
    : Request(NetworkMessageType::SetUserSessionDiagnosticSettingsRequest)
{ }

SetUserSessionDiagnosticSettingsRequest::SetUserSessionDiagnosticSettingsRequest(
    int requestId, const UserSessionDiagnosticSettings& userSessionDiagnosticSettings)
    : Request(NetworkMessageType::SetUserSessionDiagnosticSettingsRequest, requestId)
    , m_userSessionDiagnosticSettings(userSessionDiagnosticSettings)
{ }

ArgList SetUserSessionDiagnosticSettingsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_userSessionDiagnosticSettings.toByteArray());
    return args;
}

SetUserSessionDiagnosticSettingsRequest SetUserSessionDiagnosticSettingsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedSettings = reader.nextByteArray();
    // Only the argument list is judged here. If the byte array is missing, the id is dropped as
    // well and the result is a null request with id 0.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetUserSessionDiagnosticSettingsRequest();
    }
    // By now the id is known to be good, so it is kept whatever the settings bytes turn out to
    // hold.
    return SetUserSessionDiagnosticSettingsRequest(
        requestId, UserSessionDiagnosticSettings::fromByteArray(serializedSettings));
}

QString SetUserSessionDiagnosticSettingsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userSessionDiagnosticSettings.toString()"),
        m_userSessionDiagnosticSettings.toString());
    return helper.toString();
}

} // namespace client_server_protocol
