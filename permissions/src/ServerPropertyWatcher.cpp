/*
 * Narrows the engine's general event signal to changes of one server property. The constructor
 * subscribes to the engine, and the slot drops events of another kind or another property before
 * it emits its own signal.
 */
#include "permissions/src/ServerPropertyWatcher.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/EngineEventType.h"
#include "model/permissions_options/src/ServerProperty.h"

ServerPropertyWatcher::ServerPropertyWatcher(
    const ServerPropertyType& type, Engine* engine, QObject* parent)
    : QObject(parent)
    , m_type(type)
{
    // Queued connections copy the signal's argument and need its type registered at run time.
    qRegisterMetaType<ServerPropertyChangedEngineEvent>();
    connect(engine, &Engine::engineEvent, this, &ServerPropertyWatcher::onEngineEvent);
}

void ServerPropertyWatcher::onEngineEvent(const EngineEvent& event)
{
    if (event.type().value() != EngineEventType::ServerPropertyChanged)
        return;
    // Valid only after the type check above, since the event arrives as a base reference.
    const auto& changedEvent = static_cast<const ServerPropertyChangedEngineEvent&>(event);
    if (changedEvent.m_serverProperty.type() == m_type)
        emit serverPropertyChanged(changedEvent);
}
