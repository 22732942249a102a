/*
 * Stores the event type and supplies the default log form, such as
 * "AttachmentCreatedEngineEvent[]".
 */
#include "engine/src/EngineEvent.h"

EngineEvent::EngineEvent(EngineEventType type)
    : m_type(type)
{ }

EngineEvent::~EngineEvent() = default;

QString EngineEvent::toString() const { return m_type.name() + QStringLiteral("[]"); }
