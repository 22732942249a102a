#pragma once

#include "http_server_core/src/HttpCookie.h"

#include <QList>

/// The cookies of a request, in the order of its "Cookie" header.
class HttpCookieList : public QList<HttpCookie>
{
public:
    using QList<HttpCookie>::QList;

    /// The first cookie with exactly that name, or a null cookie.
    HttpCookie findHttpCookieByName(const QString& name) const;
    /// Log text; cookie values are masked.
    QString toString() const;
};
