/*
 * Carries three texts as one immutable value that can be compared and logged.
 */
#include "model/permissions_options/src/FirebaseOptions.h"

#include "foundation/prime/src/ToStringHelper.h"

FirebaseOptions::FirebaseOptions(
    const QString& projectId, const QString& applicationId, const QString& apiKey)
    : m_projectId(projectId)
    , m_applicationId(applicationId)
    , m_apiKey(apiKey)
{ }

bool FirebaseOptions::operator==(const FirebaseOptions& other) const
{
    // The key is compared in full, although toString() shows only its length, so two records with
    // the same log text can still be unequal.
    return m_projectId == other.m_projectId && m_applicationId == other.m_applicationId
        && m_apiKey == other.m_apiKey;
}

QString FirebaseOptions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_projectId"), m_projectId);
    helper.append(QStringLiteral("m_applicationId"), m_applicationId);
    // The label names size(), which tells a log reader that the number is a length.
    helper.append(QStringLiteral("m_apiKey.size()"), QString::number(m_apiKey.size()));
    return helper.toString();
}
