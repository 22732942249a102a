// Renders arbitrary bytes as Markdown under the sanitizers; empty input must give a null string
// without reaching the renderer.
#include "markdown_kit/src/Markdown2Html.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray markdown(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString html = Markdown2Html::convert(markdown);
    if (markdown.isEmpty() && !html.isNull())
        std::abort();
    return 0;
}
