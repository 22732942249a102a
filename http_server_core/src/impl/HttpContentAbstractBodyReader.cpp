/*
 * Chooses how the body of a request will be read, once its headers are known, and attaches the
 * matching body object to the request. Checks on the framing headers come first, so the later
 * branches can rely on a length that is either -1 for absent or a number within the bound. From
 * there the method, the multipart type and the presence of a length select the reader. `refusal`
 * has a meaning only when the result is null.
 */
#include "http_server_core/src/impl/HttpContentAbstractBodyReader.h"

#include "http_server_core/src/impl/HttpBodyMemoryBudget.h"
#include "http_server_core/src/impl/HttpContentDefinedSizeBodyReader.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyReader.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBoundary.h"
#include "http_server_core/src/impl/HttpRequestImpl.h"
#include "http_server_core/src/impl/HttpRequestMultipartRawBody.h"
#include "http_server_core/src/impl/HttpRequestRawBody.h"
#include "http_server_core/src/impl/HttpRequestStreamReader.h"

#include <QTcpSocket>

namespace http_server_core_impl {

namespace {

bool takesBody(HttpRequestMethod method)
{
    switch (method.value()) {
    case HttpRequestMethod::Post:
    case HttpRequestMethod::Put:
    case HttpRequestMethod::Delete:
    case HttpRequestMethod::Patch:
        return true;
    default:
        return false;
    }
}

// Accepts ASCII digits only, so "+5", "-1", "5, 5" and empty text fail. Size is not judged: a very
// long run of digits passes, and the caller checks the parsed number.
bool isDecimalDigits(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

} // namespace

HttpContentAbstractBodyReader* HttpContentAbstractBodyReader::createFrom(
    HttpRequestStreamReader* reader, quint8* refusal)
{
    *refusal = Malformed;
    HttpRequestImpl* request = reader->currentRequest();
    if (!request) {
        return nullptr;
    }
    const HttpHeaders& headers = request->headers();

    // Where this server and a proxy in front of it could disagree on where the body ends,
    // the request is refused: no transfer codings, exactly one plain decimal length.
    if (headers.contains(QStringLiteral("Transfer-Encoding"))) {
        reader->setRefusalReason(QStringLiteral("Refused a request with Transfer-Encoding"));
        return nullptr;
    }
    const int lengthCount = headers.count(QStringLiteral("Content-Length"));
    if (lengthCount > 1) {
        reader->setRefusalReason(QStringLiteral("Refused a request with repeated Content-Length"));
        return nullptr;
    }
    // -1 stands for an absent length and must stay distinct from a declared 0, which is a valid,
    // empty body.
    qint64 length = -1;
    if (lengthCount == 1) {
        const QString text = headers.headerValue(QStringLiteral("Content-Length"));
        if (!isDecimalDigits(text)) {
            reader->setRefusalReason(
                QStringLiteral("Refused a request with an invalid Content-Length"));
            return nullptr;
        }
        length = headers.contentLength();
        if (length < 0) {
            reader->setRefusalReason(
                QStringLiteral("Refused a request with a Content-Length of ") + text.left(32));
            return nullptr;
        }
        // Multipart data is spooled to files, so only the server's bound applies to it; other
        // bodies stay in memory and are capped by MaxBodySize as well. With a server bound of
        // 300000000, a length of 250000000 passes for multipart and is refused otherwise, because
        // the lower bound is then 209715200.
        const qint64 bound = headers.isMultipart() ? reader->maxBodySize()
                                                   : qMin(reader->maxBodySize(), MaxBodySize);
        if (length > bound) {
            reader->setRefusalReason(
                QStringLiteral("Refused a request with a Content-Length of ") + text.left(32));
            *refusal = LimitExceeded;
            return nullptr;
        }
    }

    if (!takesBody(request->method())) {
        // A body sent anyway is read and dropped, never taken as the next request.
        auto* body = new HttpRequestRawBody(0, nullptr);
        request->setBody(body);
        return new HttpContentDefinedSizeBodyReader(body, qMax<qint64>(length, 0));
    }

    if (headers.isMultipart()) {
        if (lengthCount != 1) {
            reader->setRefusalReason(
                QStringLiteral("Refused a multipart request without Content-Length"));
            return nullptr;
        }
        // Taken before the body and its reader are created, so a refusal leaves nothing to undo;
        // ownership then passes to the reader.
        auto share = std::make_unique<HttpBodyMemoryBudget::Share>();
        if (!share->take(HttpContentMultipartFormBodyReader::StreamingMemory)) {
            reader->setRefusalReason(
                QStringLiteral("Refused a multipart body: the memory for bodies is spent"));
            *refusal = OverBudget;
            return nullptr;
        }
        auto* body = new HttpRequestMultipartRawBody(
            HttpContentMultipartFormBoundary(headers.multipartBoundary()), nullptr);
        request->setBody(body);
        // With a bounded buffer Qt stops reading from the network while it is full, so a fast
        // sender has to wait. The 1048576 bytes have room for two look-ahead windows of 524288.
        reader->socket()->setReadBufferSize(MultipartReadBufferSize);
        return new HttpContentMultipartFormBodyReader(body, length, std::move(share));
    }
    if (length >= 0) {
        auto* body = new HttpRequestRawBody(
            length, nullptr, std::make_unique<HttpBodyMemoryBudget::Share>());
        request->setBody(body);
        return new HttpContentDefinedSizeBodyReader(body);
    }
    // Neither a length nor a content type means that no body is expected. A content type without a
    // length falls through to the refusal as `Malformed`, since nothing tells where such a body
    // ends.
    if (headers.contentType().isEmpty()) {
        auto* body = new HttpRequestRawBody(0, nullptr);
        request->setBody(body);
        return new HttpContentDefinedSizeBodyReader(body);
    }
    return nullptr;
}

} // namespace http_server_core_impl
