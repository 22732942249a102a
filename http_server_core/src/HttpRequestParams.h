#pragma once

#include "http_server_core/src/HttpRequestParam.h"

#include <QList>
#include <QPair>
#include <QString>

/// The ordered parameters of a query or a multipart part. Names match exactly and the first
/// of several same-named parameters wins every look-up.
class HttpRequestParams
{
public:
    HttpRequestParams() = default;
    explicit HttpRequestParams(const QList<HttpRequestParam>& params);

    const QList<HttpRequestParam>& all() const { return m_params; }
    int size() const { return m_params.size(); }

    HttpRequestParam param(const QString& name) const;
    bool contains(const QString& name) const;
    QString value(const QString& name, const QString& defaultValue) const;
    bool value(const QString& name, QString* out) const;
    bool value(const QString& name, int* out) const;
    bool value(const QString& name, qint64* out) const;
    QList<QPair<QString, QString>> toQueryItems() const;
    void append(const HttpRequestParam& param);

    QString toString() const;

private:
    QList<HttpRequestParam> m_params;
};
