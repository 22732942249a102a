#pragma once

#include "engine/src/EngineEvent.h"
#include "model/permissions_options/src/ServerProperty.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

/// A server property whose new value differs from the stored one; `m_oldServerProperty` is the
/// null property for the first write of a type. Also passed by value as a signal argument.
class ServerPropertyChangedEngineEvent : public EngineEvent
{
public:
    /// Two null properties; exists for the meta-type system.
    ServerPropertyChangedEngineEvent();
    ServerPropertyChangedEngineEvent(
        const ServerProperty& serverProperty, const ServerProperty& oldServerProperty);

    QString toString() const override;

    ServerProperty m_serverProperty;
    ServerProperty m_oldServerProperty;
};

Q_DECLARE_METATYPE(ServerPropertyChangedEngineEvent)
