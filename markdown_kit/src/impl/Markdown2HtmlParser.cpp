#include "markdown_kit/src/impl/Markdown2HtmlParser.h"

#include <md4c-html.h>
#include <md4c.h>

namespace markdown_kit_impl {

namespace {

// Chunks end anywhere, even inside a multi-byte character, so the bytes are gathered first and
// decoded once.
void appendOutput(const MD_CHAR* text, MD_SIZE size, void* userData)
{
    if (!text)
        return;
    static_cast<QByteArray*>(userData)->append(text, qsizetype(size));
}

} // namespace

QString Markdown2HtmlParser::parse(const QByteArray& markdown)
{
    if (markdown.isEmpty())
        return QString();
    QByteArray html;
    const int result = md_html(
        markdown.constData(), MD_SIZE(markdown.size()), appendOutput, &html, MD_DIALECT_GITHUB, 0);
    if (result != 0)
        return QString();
    return QString::fromUtf8(html);
}

} // namespace markdown_kit_impl
