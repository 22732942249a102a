/*
 * Builds a named parameter, which counts as non-null even when both strings are empty.
 */
#include "http_server_core/src/HttpRequestParam.h"

HttpRequestParam::HttpRequestParam(const QString& name, const QString& value)
    : m_isNull(false)
    , m_name(name)
    , m_value(value)
{ }
