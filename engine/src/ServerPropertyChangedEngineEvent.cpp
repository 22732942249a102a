/*
 * Pairs a server property's new value with its old one under the ServerPropertyChanged type and
 * renders both as text.
 */
#include "engine/src/ServerPropertyChangedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

// Sets the event type here too, so a default-constructed event differs from a real one just in its
// properties.
ServerPropertyChangedEngineEvent::ServerPropertyChangedEngineEvent()
    : EngineEvent(EngineEventType::ServerPropertyChanged)
{ }

ServerPropertyChangedEngineEvent::ServerPropertyChangedEngineEvent(
    const ServerProperty& serverProperty, const ServerProperty& oldServerProperty)
    : EngineEvent(EngineEventType::ServerPropertyChanged)
    , m_serverProperty(serverProperty)
    , m_oldServerProperty(oldServerProperty)
{ }

QString ServerPropertyChangedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // New value first, then old, each through the property's own toString().
    helper.append(QStringLiteral("m_serverProperty.toString()"), m_serverProperty.toString());
    helper.append(QStringLiteral("m_oldServerProperty.toString()"), m_oldServerProperty.toString());
    return helper.toString();
}
