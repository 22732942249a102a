/*
 * Collects names and values as text in one flat list and joins them into a bracketed log form. The
 * append overloads convert their value and hand it to the QString overload, the only one that
 * writes the list, so names and values stay paired. A thread-wide bound, set by RenderBound and
 * read through renderLimit(), lets conversions and toString() stop early on long input. Each bound
 * restores the one it found, so bounds have to end in the reverse order of their creation.
 */
#include "foundation/prime/src/ToStringHelper.h"

#include "foundation/prime/src/StringUtil.h"

#include <QSize>

namespace {

// append() strips this, so an entry named "id.toString()" is printed as "id=".
const QString kToStringSuffix = QStringLiteral(".toString()");

// toString() tests only the first entry against these names. A base text added by the constructor
// takes that place, and the flag is then printed like any other entry.
bool isNullFlagName(const QString& name)
{
    return name == QLatin1String("m_isNull") || name == QLatin1String("isNull()");
}

// The bound of the innermost RenderBound of this thread; -1 without one.
thread_local qsizetype t_renderBound = -1;

} // namespace

ToStringHelper::RenderBound::RenderBound(qsizetype maxLength)
    : m_previous(t_renderBound)
{
    // A nested bound can only tighten: 500 inside 100 leaves 100. Zero is a real bound; only
    // negative values mean none.
    if (maxLength >= 0 && (t_renderBound < 0 || maxLength < t_renderBound))
        t_renderBound = maxLength;
}

ToStringHelper::RenderBound::~RenderBound() { t_renderBound = m_previous; }

qsizetype ToStringHelper::renderLimit()
{
    // A bound of 1000 gives a limit of 1256.
    return t_renderBound < 0 ? -1 : t_renderBound + RenderMargin;
}

ToStringHelper::ToStringHelper(const QString& className, const QString& baseText)
    : m_className(className)
{
    // The empty name makes toString() print the base body without a "name=" in front.
    if (!baseText.isEmpty())
        append(QString(), extractToStringBody(baseText));
}

QString ToStringHelper::classNameOf(const char* functionInfo)
{
    return StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(functionInfo));
}

QString ToStringHelper::extractToStringBody(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('['));
    // For "A[x=1]" the bracket is at 1 and the size is 6, so three characters from index 2 are
    // taken: "x=1".
    if (open > 0 && text.endsWith(QLatin1Char(']')))
        return text.mid(open + 1, text.size() - open - 2);
    // A form that a RenderBound cut before its closing bracket.
    const qsizetype limit = renderLimit();
    // toString() returns early only with more than `limit` characters, so the length tells a cut
    // form from a text that merely contains a bracket.
    if (open > 0 && limit >= 0 && text.size() > limit)
        return text.mid(open + 1);
    return text;
}

void ToStringHelper::append(const QString& name, const QString& value)
{
    if (name.endsWith(kToStringSuffix))
        m_entries.append(name.left(name.size() - kToStringSuffix.size()));
    else
        m_entries.append(name);
    const qsizetype limit = renderLimit();
    // One character more than the limit is kept, so that later `size() > limit` tests still see
    // that the text ran over.
    m_entries.append(limit >= 0 && value.size() > limit ? value.left(limit + 1) : value);
}

void ToStringHelper::append(const QString& name, const QByteArray& value)
{
    // Two digits a byte: the bytes past the limit would only be cut away again.
    const qsizetype limit = renderLimit();
    // With a limit of 300, 151 bytes are kept and give 302 digits, still past the limit, so the
    // cut stays visible.
    append(name,
        QString::fromLatin1(
            (limit >= 0 && value.size() > limit / 2 + 1 ? value.left(limit / 2 + 1) : value)
                .toHex()));
}

void ToStringHelper::append(const QString& name, const char* value)
{
    append(name, value ? QString::fromUtf8(value) : QString());
}

void ToStringHelper::append(const QString& name, bool value)
{
    append(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void ToStringHelper::append(const QString& name, const QMap<QString, QString>& value)
{
    const qsizetype limit = renderLimit();
    QString text = QStringLiteral("{");
    bool first = true;
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        // Checked before each entry, so a single long key or value is still added whole; the
        // QString overload then cuts it.
        if (limit >= 0 && text.size() > limit) {
            append(name, text);
            return;
        }
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        text += it.key() + QLatin1Char('=') + it.value();
    }
    text += QLatin1Char('}');
    append(name, text);
}

void ToStringHelper::append(const QString& name, const QSize& value)
{
    append(name,
        QStringLiteral("QSize[") + QString::number(value.width()) + QLatin1Char('x')
            + QString::number(value.height()) + QLatin1Char(']'));
}

void ToStringHelper::append(const QString& name, qint8 value)
{
    // QString::number takes the promoted int, so the value prints as a number and not as a
    // character.
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, quint8 value)
{
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, qint16 value)
{
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, quint16 value)
{
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, qint32 value)
{
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, quint32 value)
{
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, long value)
{
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, unsigned long value)
{
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, qint64 value)
{
    append(name, QString::number(value));
}

void ToStringHelper::append(const QString& name, quint64 value)
{
    append(name, QString::number(value));
}

QString ToStringHelper::toString() const
{
    qsizetype first = 0;
    if (!m_entries.isEmpty() && isNullFlagName(m_entries.at(0))) {
        // Entry 1 exists whenever entry 0 does, because append() adds both together.
        if (m_entries.at(1) == QLatin1String("true"))
            return m_className + QStringLiteral("[Null]");
        // A flag that is not "true" is left out of the output altogether.
        first = 2;
    }
    const qsizetype limit = renderLimit();
    QString body;
    for (qsizetype i = first; i + 1 < m_entries.size(); i += 2) {
        // The closing bracket is left off on purpose: extractToStringBody() accepts a cut form by
        // its length.
        if (limit >= 0 && m_className.size() + 1 + body.size() > limit)
            return m_className + QLatin1Char('[') + body;
        // Tests the body and not the index, so an empty base body in front leaves no leading
        // comma.
        if (!body.isEmpty())
            body += QStringLiteral(", ");
        const QString& name = m_entries.at(i);
        if (!name.isEmpty())
            body += name + QLatin1Char('=');
        body += m_entries.at(i + 1);
    }
    return m_className + QLatin1Char('[') + body + QLatin1Char(']');
}
