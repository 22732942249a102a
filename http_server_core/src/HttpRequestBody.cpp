/*
 * Only passes the parent to QObject; subclasses supply the content.
 */
#include "http_server_core/src/HttpRequestBody.h"

HttpRequestBody::HttpRequestBody(QObject* parent)
    : QObject(parent)
{ }
