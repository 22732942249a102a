/*
 * Only passes the parent to QObject; the task operations are pure virtual.
 */
#include "engine/src/AttachmentUploadTaskEngine.h"

AttachmentUploadTaskEngine::AttachmentUploadTaskEngine(QObject* parent)
    : QObject(parent)
{ }
