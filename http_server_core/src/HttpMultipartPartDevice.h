#pragma once

#include "http_server_core/src/HttpHeaders.h"
#include "http_server_core/src/HttpRequestParams.h"

#include <QFile>

/// A read device over one part of a multipart form body, with the part's headers and its
/// "Content-Disposition" parameters.
class HttpMultipartPartDevice : public QFile
{
public:
    HttpMultipartPartDevice(const QString& fileName, QObject* parent);

    virtual HttpHeaders headers() const = 0;
    virtual HttpRequestParams params() const = 0;
};
