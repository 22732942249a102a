/*
 * Turns a permission into text, once as a sentence for display and once with its field names.
 */
#include "permissions/src/Permission.h"

#include "foundation/prime/src/ToStringHelper.h"

Permission::Permission(bool isGranted, const QString& denialReason)
    : m_isGranted(isGranted)
    , m_denialReason(denialReason)
{ }

QString Permission::displayText() const
{
    QString text
        = m_isGranted ? QStringLiteral("Permission granted") : QStringLiteral("Permission denied");
    if (!m_isGranted && !m_denialReason.isEmpty())
        text += QStringLiteral(": ") + m_denialReason;
    // Looks at the finished text, so the reason "UserStatus must be active." keeps its one full
    // stop, while a reason without one gets it here.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString Permission::toString() const
{
    ToStringHelper helper(QStringLiteral("Permission"), QString());
    helper.append(QStringLiteral("m_isGranted"), m_isGranted);
    helper.append(QStringLiteral("m_denialReason"), m_denialReason);
    return helper.toString();
}
