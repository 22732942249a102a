#pragma once

// Stands in for foundation/misc's HostPort until that kit is part of the tree; it offers the
// same members, constructors, comparison and log form, so code built against it builds
// unchanged against the real class.

#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QString>
#include <QtGlobal>

class HostPort
{
public:
    HostPort()
        : m_isNull(true)
        , m_port(0)
    { }

    HostPort(const QString& host, quint16 port)
        : m_isNull(false)
        , m_host(host)
        , m_port(port)
    { }

    bool operator==(const HostPort& other) const
    {
        return m_isNull == other.m_isNull && m_host == other.m_host && m_port == other.m_port;
    }
    bool operator!=(const HostPort& other) const { return !(*this == other); }

    QString toString() const
    {
        ToStringHelper helper(
            StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)),
            QString());
        helper.append(QStringLiteral("m_isNull"), m_isNull);
        helper.append(QStringLiteral("m_host"), m_host);
        helper.append(QStringLiteral("m_port"), QString::number(m_port));
        return helper.toString();
    }

    bool m_isNull;
    QString m_host;
    quint16 m_port;
};
