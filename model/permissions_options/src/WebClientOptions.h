#pragma once

#include <QByteArray>
#include <QString>

/// Whether the server offers the JSON web API and serves the embedded web client.
class WebClientOptions
{
public:
    /// The null record.
    WebClientOptions();
    WebClientOptions(bool isWebApiEnabled, bool isWebClientEnabled);

    bool isNull() const { return m_isNull; }
    bool isWebApiEnabled() const { return m_isWebApiEnabled; }
    bool isWebClientEnabled() const { return m_isWebClientEnabled; }

    /// Both enabled; built once, shared.
    static const WebClientOptions& defaultValue();

    /// The null record gives an empty byte string.
    QByteArray toByteArray() const;
    /// An empty input gives the null record silently; unreadable bytes log a critical message
    /// and give the null record.
    static WebClientOptions fromByteArray(const QByteArray& bytes);

    bool operator==(const WebClientOptions& other) const;
    bool operator!=(const WebClientOptions& other) const { return !(*this == other); }

    QString toString() const;

private:
    bool m_isNull;
    bool m_isWebApiEnabled;
    bool m_isWebClientEnabled;
};
