/*
 * Both overloads end in one parser that takes bytes, so text is first encoded as UTF-8.
 */
#include "markdown_kit/src/Markdown2Html.h"

#include "markdown_kit/src/impl/Markdown2HtmlParser.h"

QString Markdown2Html::convert(const QByteArray& markdown)
{
    return markdown_kit_impl::Markdown2HtmlParser::parse(markdown);
}

QString Markdown2Html::convert(const QString& markdown)
{
    return markdown_kit_impl::Markdown2HtmlParser::parse(markdown.toUtf8());
}
