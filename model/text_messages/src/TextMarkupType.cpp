/*
 * Maps text formats to and from numbers and gives their names, with each known value spelled out
 * in a switch. A new format needs a case in both switches and an entry in all().
 */
#include "model/text_messages/src/TextMarkupType.h"

#include <QDebug>

TextMarkupType TextMarkupType::fromInt(int value)
{
    switch (value) {
    case TextPlain:
        return TextPlain;
    case TextHtml:
        return TextHtml;
    case TextMarkdown:
        return TextMarkdown;
    case TextCode:
        return TextCode;
    case TextLatex:
        return TextLatex;
    default:
        // Callers cannot tell this fallback from a real TextPlain except by the log.
        qCritical() << "Unexpected value:" << value;
        return TextPlain;
    }
}

const QList<TextMarkupType>& TextMarkupType::all()
{
    // A list, so the formats keep the order written here.
    static const QList<TextMarkupType> values { TextPlain, TextHtml, TextMarkdown, TextCode,
        TextLatex };
    return values;
}

QString TextMarkupType::name() const
{
    switch (m_value) {
    case TextPlain:
        return QStringLiteral("TextPlain");
    case TextHtml:
        return QStringLiteral("TextHtml");
    case TextMarkdown:
        return QStringLiteral("TextMarkdown");
    case TextCode:
        return QStringLiteral("TextCode");
    case TextLatex:
        return QStringLiteral("TextLatex");
    default:
        // Reached only by a value cast from outside the enumeration.
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(m_value);
    }
}
