#pragma once

#include "engine/src/EngineEventType.h"

#include <QString>

/// The polymorphic base of every engine event. An event is built on the emitter's stack and
/// reaches listeners by const reference for the duration of the emission only; a listener that
/// keeps one copies the concrete class.
class EngineEvent
{
public:
    explicit EngineEvent(EngineEventType type);
    virtual ~EngineEvent();

    EngineEventType type() const { return m_type; }

    /// The one-line log form; this base form is the type's name followed by "[]".
    virtual QString toString() const;

private:
    EngineEventType m_type;
};
