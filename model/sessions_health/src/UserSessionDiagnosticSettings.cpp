/*
 * Writes the three echo switches as a plain list of booleans and reads them back by position.
 * Without keys, the order of the calls is the format, and writer and reader must keep to the same
 * one.
 */
#include "model/sessions_health/src/UserSessionDiagnosticSettings.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

UserSessionDiagnosticSettings::UserSessionDiagnosticSettings(
    bool isVoiceEchoEnabled, bool isScreenSharingEchoEnabled, bool isVideoEchoEnabled)
    : m_isNull(false)
    , m_isVoiceEchoEnabled(isVoiceEchoEnabled)
    , m_isScreenSharingEchoEnabled(isScreenSharingEchoEnabled)
    , m_isVideoEchoEnabled(isVideoEchoEnabled)
{ }

QByteArray UserSessionDiagnosticSettings::toByteArray() const
{
    ArgList list;
    // Swapping two of these lines would exchange switches without any read error, since all are
    // booleans.
    list.appendBool(m_isVoiceEchoEnabled);
    list.appendBool(m_isScreenSharingEchoEnabled);
    list.appendBool(m_isVideoEchoEnabled);
    return list.data();
}

UserSessionDiagnosticSettings UserSessionDiagnosticSettings::fromByteArray(const QByteArray& bytes)
{
    ArgReader reader(bytes);
    const bool isVoiceEchoEnabled = reader.nextBool();
    const bool isScreenSharingEchoEnabled = reader.nextBool();
    // Older clients send only the first two switches.
    const bool isVideoEchoEnabled = reader.hasNext() ? reader.nextBool() : false;
    // One check covers all the reads above, so none of their values may be used before it.
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return UserSessionDiagnosticSettings();
    }
    // Never null, even with all switches off. A null value that is written and read back therefore
    // differs from the original under operator==, which compares the flag too.
    return UserSessionDiagnosticSettings(
        isVoiceEchoEnabled, isScreenSharingEchoEnabled, isVideoEchoEnabled);
}

QString UserSessionDiagnosticSettings::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_isVoiceEchoEnabled"), m_isVoiceEchoEnabled);
    helper.append(QStringLiteral("m_isScreenSharingEchoEnabled"), m_isScreenSharingEchoEnabled);
    helper.append(QStringLiteral("m_isVideoEchoEnabled"), m_isVideoEchoEnabled);
    return helper.toString();
}
