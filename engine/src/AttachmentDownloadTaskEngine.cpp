/*
 * Only passes the parent to QObject; the task operations are pure virtual.
 */
#include "engine/src/AttachmentDownloadTaskEngine.h"

AttachmentDownloadTaskEngine::AttachmentDownloadTaskEngine(QObject* parent)
    : QObject(parent)
{ }
