#include "engine/src/UserPictureEngine.h"

UserPictureEngine::UserPictureEngine(QObject* parent)
    : QObject(parent)
{ }
