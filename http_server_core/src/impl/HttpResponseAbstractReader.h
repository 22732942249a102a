#pragma once

#include <QObject>

class QIODevice;

namespace http_server_core_impl {

/// A source of response bytes that copies itself to an output device piece by piece.
class HttpResponseAbstractReader : public QObject
{
public:
    explicit HttpResponseAbstractReader(QObject* parent)
        : QObject(parent)
    { }

    virtual void setBody(QIODevice* device) = 0;
    /// Writes at most `maxSize` bytes to `output`; the number written, or -1 on failure.
    virtual qint64 read(QIODevice* output, qint64 maxSize) = 0;
    virtual bool atEnd() const = 0;
};

} // namespace http_server_core_impl
