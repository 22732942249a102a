#pragma once

#include <QByteArray>
#include <QString>

namespace markdown_kit_impl {

/// The md4c side of Markdown2Html.
class Markdown2HtmlParser
{
public:
    Markdown2HtmlParser() = delete;

    static QString parse(const QByteArray& markdown);
};

} // namespace markdown_kit_impl
