#pragma once

#include <QByteArray>
#include <QString>

/// Markdown of the GitHub dialect to HTML: tables, strikethrough, task lists and bare links;
/// raw HTML passes through unchanged, so the result is not safe to show as is. Stateless and
/// reentrant; a failure of the renderer gives a null string, as empty input does.
class Markdown2Html
{
public:
    Markdown2Html() = delete;

    static QString convert(const QByteArray& markdown);
    /// The text is encoded as UTF-8 first.
    static QString convert(const QString& markdown);
};
