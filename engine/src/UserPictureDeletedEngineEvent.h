/*
 * Names by id the user whose picture was deleted; the picture itself is not carried.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class UserPictureDeletedEngineEvent : public EngineEvent
{
public:
    explicit UserPictureDeletedEngineEvent(qint64 userId);

    QString toString() const override;

    qint64 m_userId;
};
