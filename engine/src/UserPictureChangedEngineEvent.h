/*
 * Names the user by id; the new picture is not carried and has to be looked up.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class UserPictureChangedEngineEvent : public EngineEvent
{
public:
    explicit UserPictureChangedEngineEvent(qint64 userId);

    QString toString() const override;

    qint64 m_userId;
};
