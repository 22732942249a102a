/*
 * Answers every look-up by name through one linear search, `param`, whose null result means "not
 * found"; the typed getters add only the conversion. The list keeps its order and its duplicates.
 */
#include "http_server_core/src/HttpRequestParams.h"

HttpRequestParams::HttpRequestParams(const QList<HttpRequestParam>& params)
    : m_params(params)
{ }

// Returns a copy, so the result stays valid when the list changes. With a=1 and a=2 stored, "a"
// gives 1.
HttpRequestParam HttpRequestParams::param(const QString& name) const
{
    for (const HttpRequestParam& param : m_params) {
        if (param.name() == name) {
            return param;
        }
    }
    return HttpRequestParam();
}

// True for a parameter with an empty value too, since only the null flag counts.
bool HttpRequestParams::contains(const QString& name) const { return !param(name).isNull(); }

QString HttpRequestParams::value(const QString& name, const QString& defaultValue) const
{
    const HttpRequestParam found = param(name);
    return found.isNull() ? defaultValue : found.value();
}

bool HttpRequestParams::value(const QString& name, QString* out) const
{
    const HttpRequestParam found = param(name);
    if (found.isNull()) {
        return false;
    }
    *out = found.value();
    return true;
}

// False means missing or not a decimal int, and *out then keeps its old value, so a caller can
// preset a default. "12x", an empty value and 3000000000 (past the int range) all fail.
bool HttpRequestParams::value(const QString& name, int* out) const
{
    const HttpRequestParam found = param(name);
    if (found.isNull()) {
        return false;
    }
    bool ok = false;
    const int number = found.value().toInt(&ok);
    if (ok) {
        *out = number;
    }
    return ok;
}

// Same contract as the int overload with the 64-bit range: 3000000000 succeeds here.
bool HttpRequestParams::value(const QString& name, qint64* out) const
{
    const HttpRequestParam found = param(name);
    if (found.isNull()) {
        return false;
    }
    bool ok = false;
    const qint64 number = found.value().toLongLong(&ok);
    if (ok) {
        *out = number;
    }
    return ok;
}

// Keeps same-named parameters as separate items, unlike the look-ups, which see just the first.
QList<QPair<QString, QString>> HttpRequestParams::toQueryItems() const
{
    QList<QPair<QString, QString>> items;
    items.reserve(m_params.size());
    for (const HttpRequestParam& param : m_params) {
        items.append(qMakePair(param.name(), param.value()));
    }
    return items;
}

void HttpRequestParams::append(const HttpRequestParam& param) { m_params.append(param); }

QString HttpRequestParams::toString() const
{
    QString text;
    for (qsizetype i = 0; i < m_params.size(); ++i) {
        text += m_params.at(i).name() + u'=' + m_params.at(i).value();
        if (i + 1 < m_params.size() && !text.isEmpty()) {
            text += QStringLiteral(", ");
        }
    }
    return QStringLiteral("HttpRequestParams[") + text + QStringLiteral("]");
}
