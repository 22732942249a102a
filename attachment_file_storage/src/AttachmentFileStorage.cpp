/*
 * Hands the parent to QObject, which then deletes the storage along with it.
 */
#include "attachment_file_storage/src/AttachmentFileStorage.h"

AttachmentFileStorage::AttachmentFileStorage(QObject* parent)
    : QObject(parent)
{ }
