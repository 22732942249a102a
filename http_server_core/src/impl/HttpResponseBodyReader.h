#pragma once

#include "http_server_core/src/impl/HttpResponseAbstractReader.h"

#include <QIODevice>
#include <QPointer>

class HttpHeaders;
class HttpRequestContext;

namespace http_server_core_impl {

class HttpRange;
class HttpResponsePartitionReader;

/// Base of the readers of a response body. The reader chosen for a response sets the length and
/// range headers, so the header block always describes the body that follows it.
class HttpResponseBodyReader : public HttpResponseAbstractReader
{
public:
    explicit HttpResponseBodyReader(QObject* parent);

    /// Removes the body headers the application set, then picks the empty, range or whole-content
    /// reader, a child of `parent`; null when the chosen reader cannot set up its body.
    static HttpResponseBodyReader* createFrom(HttpRequestContext* context, QObject* parent);

    void setBody(QIODevice* device) override;
    virtual bool setBody(HttpRequestContext* context) = 0;
    bool isBodyOk() const;

protected:
    /// Reads the body from its current position on, one window of at most `maxSize` at a time.
    qint64 readFromDevice(QIODevice* output, qint64 maxSize);
    bool isDeviceAtEnd() const;

    QPointer<QIODevice> m_device;
    HttpResponsePartitionReader* m_partitionReader = nullptr;
};

/// A response without body: "Content-Length: 0" and nothing after the header block.
class HttpResponseEmptyBodyReader : public HttpResponseBodyReader
{
public:
    using HttpResponseBodyReader::HttpResponseBodyReader;
    using HttpResponseBodyReader::setBody;

    static bool isBodySuitable(HttpRequestContext* context);
    static void removeRelatedHttpHeaders(HttpHeaders* headers);

    bool setBody(HttpRequestContext* context) override;
    qint64 read(QIODevice* output, qint64 maxSize) override;
    bool atEnd() const override;
};

/// The rest of a body from the position an open-ended "Range" names (206), or 416 past its end.
class HttpResponseRangeBodyReader : public HttpResponseBodyReader
{
public:
    using HttpResponseBodyReader::HttpResponseBodyReader;
    using HttpResponseBodyReader::setBody;

    static bool isBodySuitable(HttpRequestContext* context);
    static void removeRelatedHttpHeaders(HttpHeaders* headers);
    static HttpRange createFrom(HttpHeaders const& requestHeaders);

    bool setBody(HttpRequestContext* context) override;
    qint64 read(QIODevice* output, qint64 maxSize) override;
    bool atEnd() const override;
};

/// The whole body with its "Content-Length".
class HttpResponseContentBodyReader : public HttpResponseBodyReader
{
public:
    using HttpResponseBodyReader::HttpResponseBodyReader;
    using HttpResponseBodyReader::setBody;

    static bool isBodySuitable(HttpRequestContext* context);
    static void removeRelatedHttpHeaders(HttpHeaders* headers);

    bool setBody(HttpRequestContext* context) override;
    qint64 read(QIODevice* output, qint64 maxSize) override;
    bool atEnd() const override;
};

/// Never chosen: no transfer coding is written, so only its header removal is used.
class HttpResponseChunkedBodyReader
{
public:
    static bool isBodySuitable(HttpRequestContext*) { return false; }
    static void removeRelatedHttpHeaders(HttpHeaders* headers);
};

} // namespace http_server_core_impl
