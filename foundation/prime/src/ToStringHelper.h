#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <concepts>
#include <type_traits>

class QSize;
template <typename T> class FlatSet;

/// Builds the one log form of a value: the class name, then name=value entries in square
/// brackets; "ClassName[Null]" when the first entry is a true "m_isNull" or "isNull()".
/// A plain stack object, used by one thread at a time.
class ToStringHelper
{
public:
    /// While one lives on a thread, every log form built there stops rendering a little past
    /// `maxLength` characters: a byte array, a list of ids, a text value or the list of entries
    /// that would run past it is rendered only as far as that. Whoever cuts the form at
    /// `maxLength` anyway gets the same beginning, and that it was cut, without the megabytes
    /// of the rest being made. The innermost of nested ones with the smallest bound wins; a
    /// negative `maxLength` leaves the bound as it is.
    class RenderBound
    {
    public:
        explicit RenderBound(qsizetype maxLength);
        ~RenderBound();
        RenderBound(const RenderBound&) = delete;
        RenderBound& operator=(const RenderBound&) = delete;

    private:
        qsizetype m_previous;
    };

    /// How many characters past its bound a RenderBound still renders: more than the longest
    /// class name, so that a base class's form cut at the bound and put under a derived class's
    /// shorter name still reaches past the bound.
    static constexpr qsizetype RenderMargin = 256;

    /// A non-empty `baseText` (a base class's log form) becomes a first, unnamed entry: its body
    /// between the first "[" and the final "]", or the whole text when it has no such brackets.
    ToStringHelper(const QString& className, const QString& baseText);

    /// The class name a log form opens with, from the Q_FUNC_INFO of its toString():
    /// `ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), baseText)`. The text of
    /// StringUtil::shortClassNameFromFullMethodName, return type included.
    static QString classNameOf(const char* functionInfo);

    /// The text between the first "[" (at an index above 0) and a final "]"; else `text`.
    static QString extractToStringBody(const QString& text);

    /// A name ending in ".toString()" loses that suffix; every overload ends up here.
    void append(const QString& name, const QString& value);
    /// Lower-case hexadecimal, two digits per byte.
    void append(const QString& name, const QByteArray& value);
    /// UTF-8; a null pointer gives an empty value.
    void append(const QString& name, const char* value);
    void append(const QString& name, bool value);
    /// "{key=value, ...}" in ascending key order.
    void append(const QString& name, const QMap<QString, QString>& value);
    /// "QSize[<width>x<height>]".
    void append(const QString& name, const QSize& value);

    // Integers print in decimal; without these overloads an integer would pick the bool one.
    void append(const QString& name, qint8 value);
    void append(const QString& name, quint8 value);
    void append(const QString& name, qint16 value);
    void append(const QString& name, quint16 value);
    void append(const QString& name, qint32 value);
    void append(const QString& name, quint32 value);
    void append(const QString& name, long value);
    void append(const QString& name, unsigned long value);
    void append(const QString& name, qint64 value);
    void append(const QString& name, quint64 value);

    /// "{e1,e2,...}" in list order, decimal, no blanks; "{}" when empty.
    template <std::integral T> void append(const QString& name, const QList<T>& values)
    {
        append(name, integersText(values));
    }

    /// "{e1,e2,...}" in ascending order, decimal, no blanks; "{}" when empty.
    template <std::integral T> void append(const QString& name, const FlatSet<T>& values)
    {
        append(name, integersText(values.list()));
    }

    QString toString() const;

    /// The texts that `textOf` gives for the elements of `values`, in their order, joined with
    /// `separator`: the body of a list's log form. Under a RenderBound it stops once the text
    /// runs past the bound, so that a list of many thousands renders only its head.
    template <typename Range, typename TextOf>
    static QString joinBounded(const Range& values, QLatin1String separator, TextOf textOf)
    {
        const qsizetype limit = renderLimit();
        QString text;
        bool first = true;
        for (const auto& value : values) {
            if (limit >= 0 && text.size() > limit)
                break;
            if (!first)
                text += separator;
            first = false;
            text += textOf(value);
        }
        return text;
    }

private:
    /// How many characters a text built now needs at most (the bound of the innermost
    /// RenderBound and its margin); -1 without a RenderBound.
    static qsizetype renderLimit();

    template <typename T> static QString integersText(const QList<T>& values)
    {
        static_assert(!std::is_same_v<T, bool>, "a list of bool has no numeric log form");
        const qsizetype limit = renderLimit();
        QString text = QStringLiteral("{");
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (limit >= 0 && text.size() > limit)
                return text;
            if (i > 0)
                text += QLatin1Char(',');
            if constexpr (std::is_signed_v<T>)
                text += QString::number(static_cast<qint64>(values.at(i)));
            else
                text += QString::number(static_cast<quint64>(values.at(i)));
        }
        text += QLatin1Char('}');
        return text;
    }

    QString m_className;
    // Names at even positions, values at odd positions.
    QStringList m_entries;
};
