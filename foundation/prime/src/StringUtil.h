#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

/// Small stateless text helpers over QString and QStringList. A character is one UTF-16 code
/// unit. All functions are reentrant and may be called from any thread.
class StringUtil
{
public:
    StringUtil() = delete;

    /// Without leading white space (QChar::isSpace); a null string when nothing is left.
    static QString trimmedLeft(const QString& text);
    /// Without trailing white space (QChar::isSpace); a null string when nothing is left.
    static QString trimmedRight(const QString& text);
    /// Without the leading characters that occur in `chars`; a null string when nothing is left.
    static QString trimmedLeft(const QString& text, const QString& chars);
    /// Without the trailing characters that occur in `chars`; a null string when nothing is left.
    static QString trimmedRight(const QString& text, const QString& chars);
    static QString trimmed(const QString& text, const QString& chars);

    static bool contains(const QString& text, QChar ch);
    /// False when `chars` is empty.
    static bool containsAnyOfChars(const QString& text, const QString& chars);
    static bool equalsCaseInsensitive(const QString& a, const QString& b);

    /// h = h * 31 + unit over the UTF-16 units, wrapping modulo 2^32.
    static qint32 hashCode(const QString& text);
    /// The same recurrence in wrapping signed 64-bit arithmetic.
    static qint64 int64HashCode(const QString& text);

    /// Splits at LF after turning CR LF and lone CR into LF; empty parts are kept.
    static QStringList splitTextToLines(const QString& text);
    static QString joinLinesToText(const QStringList& lines);
    /// Every CR counts as a line break; lines are trimmed and blank ones dropped.
    static QStringList splitTextToTrimmedNonBlankLines(const QString& text);

    /// Decodes only &lt; &gt; &amp; &quot; and &nbsp; (the latter to a plain blank).
    static QString fromHtmlEscaped(const QString& text);
    /// Every tag becomes one blank and white-space runs collapse to one blank; not trimmed.
    static QString htmlToPlainText(const QString& html);

    /// Loads a resource as UTF-8 text; false (and `*out` untouched) when it does not exist.
    static bool loadFromResource(const QString& resourcePath, QString* out);

    /// The UTF-16 units in reverse order (a surrogate pair comes out swapped).
    static QString reversed(const QString& text);

    /// The second-to-last "::" part of a Q_FUNC_INFO text, e.g. "Response" for
    /// "virtual QString client_server_protocol::Response::toString() const". For a class
    /// outside any namespace the part keeps the words in front ("QString HostPort").
    /// Logs critically and returns a null string for an empty or single-part text.
    static QString shortClassNameFromFullMethodName(const QString& fullMethodName);
    /// The Q_FUNC_INFO text without its last "::" part, the rest joined with "::".
    /// Logs critically and returns a null string for an empty or single-part text.
    static QString fullClassNameFromFullMethodName(const QString& fullMethodName);

    static QStringList toLowerAll(const QStringList& list);
    static QStringList toUpperAll(const QStringList& list);
    static QStringList trimmedAll(const QStringList& list);
    static QStringList trimmedLeftAll(const QStringList& list);
    static QStringList trimmedRightAll(const QStringList& list);
    static QStringList removeEmptyStrings(const QStringList& list);

    /// Cuts an identifier into words at each lower-to-upper case change ("parseXMLFile" gives
    /// "parse", "XMLFile"); an empty identifier gives an empty list.
    static QStringList splitCamelCase(const QString& identifier);

    /// Restricted Damerau-Levenshtein distance (optimal string alignment), all costs 1.
    /// Defined for texts shorter than 65,536 characters.
    static int damerauLevenshteinDistance(const QString& a, const QString& b);
    /// Smallest restricted edit distance of `pattern` to any substring of `text`. When it is
    /// not above min(maxDistance, pattern length), the leftmost best-matching substring and its
    /// start go to the outputs (either may be null); otherwise they stay a null string and -1.
    static int damerauLevenshteinDistanceSubstringMatch(const QString& text, const QString& pattern,
        QString* matchedText, int* matchPosition, int maxDistance);
};
