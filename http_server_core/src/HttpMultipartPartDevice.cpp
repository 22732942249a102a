/*
 * Passes file name and parent to QFile; subclasses supply the rest.
 */
#include "http_server_core/src/HttpMultipartPartDevice.h"

HttpMultipartPartDevice::HttpMultipartPartDevice(const QString& fileName, QObject* parent)
    : QFile(fileName, parent)
{ }
