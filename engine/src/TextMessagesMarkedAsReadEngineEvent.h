/*
 * Tells whose messages were marked as read, but not which ones.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class TextMessagesMarkedAsReadEngineEvent : public EngineEvent
{
public:
    explicit TextMessagesMarkedAsReadEngineEvent(qint64 userId);

    qint64 m_userId;
};
