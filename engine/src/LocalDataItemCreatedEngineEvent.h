/*
 * Carries the created item by value, so the event stays readable after the sender's own object is
 * gone.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/text_messages/src/LocalDataItem.h"

#include <QString>
#include <QtGlobal>

class LocalDataItemCreatedEngineEvent : public EngineEvent
{
public:
    explicit LocalDataItemCreatedEngineEvent(const LocalDataItem& localDataItem);

    QString toString() const override;

    LocalDataItem m_localDataItem;
};
