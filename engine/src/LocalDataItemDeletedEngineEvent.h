#pragma once

#include "engine/src/EngineEvent.h"
#include "model/src/LocalDataItem.h"

#include <QString>
#include <QtGlobal>

class LocalDataItemDeletedEngineEvent : public EngineEvent
{
public:
    explicit LocalDataItemDeletedEngineEvent(const LocalDataItem& localDataItem);

    QString toString() const override;

    LocalDataItem m_localDataItem;
};
