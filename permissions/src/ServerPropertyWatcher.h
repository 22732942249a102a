#pragma once

#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "model/permissions_options/src/ServerPropertyType.h"

#include <QObject>

class Engine;
class EngineEvent;

/// Follows one server property: passes on the engine's change events of that type only.
class ServerPropertyWatcher : public QObject
{
    Q_OBJECT

public:
    ServerPropertyWatcher(const ServerPropertyType& type, Engine* engine, QObject* parent);

signals:
    void serverPropertyChanged(const ServerPropertyChangedEngineEvent& event);

private slots:
    void onEngineEvent(const EngineEvent& event);

private:
    ServerPropertyType m_type;
};
