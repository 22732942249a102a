/*
 * Only hands the parent to QObject; storage is left to subclasses.
 */
#include "engine/src/AttachmentEngine.h"

AttachmentEngine::AttachmentEngine(QObject* parent)
    : QObject(parent)
{ }
