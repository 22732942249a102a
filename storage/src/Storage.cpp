#include "storage/src/Storage.h"

Storage::Storage(QObject* parent)
    : QObject(parent)
{ }

void Storage::clearCache() { }

void Storage::saveCache() { }
