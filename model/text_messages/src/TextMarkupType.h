#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/// Format of a text message's text.
class TextMarkupType
{
public:
    enum Value : qint8 {
        TextPlain = 1,
        TextHtml = 2,
        TextMarkdown = 3,
        TextCode = 4,
        TextLatex = 5,
    };

    TextMarkupType() = default;
    TextMarkupType(Value value)
        : m_value(value)
    { }

    Value value() const { return static_cast<Value>(m_value); }

    /// Numbers outside the table (0 included) are logged and read as TextPlain.
    static TextMarkupType fromInt(int value);
    /// Built once on the first call, kept until the process ends.
    static const QList<TextMarkupType>& all();

    QString name() const;

    bool operator==(const TextMarkupType& other) const { return m_value == other.m_value; }
    bool operator!=(const TextMarkupType& other) const { return m_value != other.m_value; }
    bool operator<(const TextMarkupType& other) const { return m_value < other.m_value; }

private:
    qint8 m_value = TextPlain;
};
