/*
 * Holds the whole item rather than its id alone, so listeners can read its contents without a
 * lookup.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/text_messages/src/LocalDataItem.h"

#include <QString>
#include <QtGlobal>

class LocalDataItemDeletedEngineEvent : public EngineEvent
{
public:
    explicit LocalDataItemDeletedEngineEvent(const LocalDataItem& localDataItem);

    QString toString() const override;

    LocalDataItem m_localDataItem;
};
