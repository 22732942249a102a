/*
 * Gathers text up to one character past the bound and lets that extra character decide in
 * toString() whether the end is replaced by the mark. With a bound of 16, offering 20 characters
 * keeps 17, and the result is the first 13 and "...".
 */
#include "serialization/src/BoundedText.h"

#include <limits>

namespace {

qsizetype effectiveMaxLength(qsizetype maxLength)
{
    if (maxLength < 0) {
        return -1;
    }
    // The minimum also keeps the length left before CutMark in toString() positive.
    return qMax(maxLength, BoundedText::MinMaxLength);
}

} // namespace

BoundedText::BoundedText(qsizetype maxLength)
    : m_maxLength(effectiveMaxLength(maxLength))
{ }

qsizetype BoundedText::room() const
{
    if (m_maxLength < 0) {
        // A quarter of the maximum leaves callers space to add to the result without overflow.
        return std::numeric_limits<qsizetype>::max() / 4;
    }
    return qMax<qsizetype>(0, m_maxLength + 1 - m_text.size());
}

void BoundedText::append(QStringView text)
{
    const qsizetype wanted = room();
    if (wanted <= 0) {
        return;
    }
    m_text += text.size() > wanted ? text.left(wanted) : text;
}

void BoundedText::append(QLatin1String text)
{
    const qsizetype wanted = room();
    if (wanted <= 0) {
        return;
    }
    m_text += text.size() > wanted ? text.left(wanted) : text;
}

void BoundedText::append(QChar character)
{
    if (room() > 0) {
        m_text += character;
    }
}

QString BoundedText::toString() const
{
    if (!isFull()) {
        return m_text;
    }
    return m_text.left(m_maxLength - CutMark.size()) + CutMark;
}

QString BoundedText::cut(const QString& text, qsizetype maxLength)
{
    BoundedText bounded(maxLength);
    bounded.append(QStringView(text));
    return bounded.toString();
}
