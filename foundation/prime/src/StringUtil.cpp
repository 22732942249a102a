/*
 * Implements trimming, splitting, hashing, HTML cleanup, resource loading and fuzzy matching as
 * stateless functions. The trimming overloads share the predicate-driven scans at the top, the
 * mapping list variants go through mapAll(), and both class-name lookups start from
 * signatureParts(), whose empty list means the failure is already logged. The two edit-distance
 * functions are dynamic programming over UTF-16 units: the plain one keeps three rows because it
 * needs just the final number, while the substring one keeps the whole matrix with the step into
 * each cell, so that it can walk back from the match's end.
 */
#include "foundation/prime/src/StringUtil.h"

#include <QDebug>
#include <QLocale>
#include <QRegularExpression>
#include <QResource>

#include <algorithm>
#include <vector>

namespace {

const QString kScopeSeparator = QStringLiteral("::");

// Index of the first unit of `text` for which `isTrimmed` is false, or text.size().
template <typename Predicate> qsizetype firstKept(const QString& text, Predicate isTrimmed)
{
    qsizetype i = 0;
    while (i < text.size() && isTrimmed(text.at(i)))
        ++i;
    return i;
}

// One past the last unit of `text` for which `isTrimmed` is false, or 0.
template <typename Predicate> qsizetype lastKeptEnd(const QString& text, Predicate isTrimmed)
{
    qsizetype end = text.size();
    while (end > 0 && isTrimmed(text.at(end - 1)))
        --end;
    return end;
}

template <typename Predicate> QString leftTrimmedBy(const QString& text, Predicate isTrimmed)
{
    const qsizetype start = firstKept(text, isTrimmed);
    // Reached when everything was trimmed or the text was empty; the explicit return yields a null
    // string, as rightTrimmedBy() does too.
    if (start >= text.size())
        return QString();
    return text.mid(start);
}

template <typename Predicate> QString rightTrimmedBy(const QString& text, Predicate isTrimmed)
{
    const qsizetype end = lastKeptEnd(text, isTrimmed);
    if (end == 0)
        return QString();
    return text.left(end);
}

bool isWhiteSpace(QChar ch) { return ch.isSpace(); }

// The "::" parts of a signature text, or an empty list after logging why it is unusable.
QStringList signatureParts(const QString& fullMethodName)
{
    if (fullMethodName.isEmpty()) {
        qCritical() << "fullMethodName is empty";
        return QStringList();
    }
    // Empty parts are skipped, so a leading "::" does not count and "::run" is refused as a single
    // part.
    QStringList parts = fullMethodName.split(kScopeSeparator, Qt::SkipEmptyParts);
    if (parts.size() < 2) {
        qCritical() << "Wrong fullMethodName:" << fullMethodName;
        return QStringList();
    }
    return parts;
}

// Keeps order and length: a string that maps to an empty one still takes its place in the result.
template <typename Mapper> QStringList mapAll(const QStringList& list, Mapper mapper)
{
    QStringList result;
    result.reserve(list.size());
    for (const QString& text : list)
        result.append(mapper(text));
    return result;
}

// Cell of the substring-match matrix: the cost and the step that reached it.
struct MatchCell
{
    quint16 cost = 32768;
    // Same value as NoStep, which is declared further down. Row 0 and column 0 keep it, since only
    // their costs are filled in.
    quint16 step = 4;
};

enum MatchStep : quint16 {
    SkipTextChar = 0,
    SkipPatternChar = 1,
    MatchOrSubstitute = 2,
    Transpose = 3,
    NoStep = 4,
};

} // namespace

QString StringUtil::trimmedLeft(const QString& text) { return leftTrimmedBy(text, isWhiteSpace); }

QString StringUtil::trimmedRight(const QString& text) { return rightTrimmedBy(text, isWhiteSpace); }

QString StringUtil::trimmedLeft(const QString& text, const QString& chars)
{
    return leftTrimmedBy(text, [&chars](QChar ch) { return chars.contains(ch); });
}

QString StringUtil::trimmedRight(const QString& text, const QString& chars)
{
    return rightTrimmedBy(text, [&chars](QChar ch) { return chars.contains(ch); });
}

QString StringUtil::trimmed(const QString& text, const QString& chars)
{
    return trimmedRight(trimmedLeft(text, chars), chars);
}

bool StringUtil::contains(const QString& text, QChar ch) { return text.contains(ch); }

bool StringUtil::containsAnyOfChars(const QString& text, const QString& chars)
{
    for (QChar ch : chars) {
        if (text.contains(ch))
            return true;
    }
    return false;
}

bool StringUtil::equalsCaseInsensitive(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

qint32 StringUtil::hashCode(const QString& text)
{
    // Unsigned, so that overflow wraps instead of being undefined. "ab" gives 97 * 31 + 98 = 3105.
    quint32 h = 0;
    for (QChar ch : text)
        h = h * 31u + ch.unicode();
    return static_cast<qint32>(h);
}

qint64 StringUtil::int64HashCode(const QString& text)
{
    // Unsigned arithmetic gives the two's-complement wrap-around without undefined behaviour.
    quint64 h = 0;
    for (QChar ch : text)
        h = h * 31u + ch.unicode();
    return static_cast<qint64>(h);
}

QStringList StringUtil::splitTextToLines(const QString& text)
{
    QString normalized = text;
    // The pairs go first: if lone CRs were replaced earlier, each CR LF would become two breaks
    // and leave an extra empty line. "a\r\nb\rc" gives "a", "b", "c"; an empty text gives one
    // empty line.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalized.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
}

QString StringUtil::joinLinesToText(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

QStringList StringUtil::splitTextToTrimmedNonBlankLines(const QString& text)
{
    QString normalized = text;
    // CR LF turns into two LFs here; the empty part between them is dropped by the blank check
    // below, so pairs need no step of their own.
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList result;
    const QStringList parts = normalized.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        const QString line = part.trimmed();
        if (!line.isEmpty())
            result.append(line);
    }
    return result;
}

QString StringUtil::fromHtmlEscaped(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    result.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    result.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    result.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    result.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return result;
}

QString StringUtil::htmlToPlainText(const QString& html)
{
    static const QRegularExpression tagExpression(QStringLiteral("<[^>]*>"));
    static const QRegularExpression spaceExpression(QStringLiteral("\\s+"));
    QString result = html;
    // Tags go before white space, so that the blanks left by adjacent tags merge. Two tags between
    // "a" and "b" first give "a  b", then "a b"; entities stay encoded.
    result.replace(tagExpression, QStringLiteral(" "));
    result.replace(spaceExpression, QStringLiteral(" "));
    return result;
}

bool StringUtil::loadFromResource(const QString& resourcePath, QString* out)
{
    const QResource resource(resourcePath, QLocale());
    if (!resource.isValid()) {
        qCritical() << "Cannot load QString by resourcePathName=" << resourcePath;
        return false;
    }
    QByteArray bytes;
    switch (resource.compressionAlgorithm()) {
    case QResource::ZlibCompression:
        // For a compressed resource, data() and size() describe the stored bytes, which start with
        // the length field that qUncompress() expects.
        bytes = qUncompress(QByteArray(reinterpret_cast<const char*>(resource.data()),
            static_cast<qsizetype>(resource.size())));
        break;
    case QResource::NoCompression:
        bytes = QByteArray(reinterpret_cast<const char*>(resource.data()),
            static_cast<qsizetype>(resource.size()));
        break;
    default:
        // The resource compiler may also pick zstd, which qUncompress cannot read.
        bytes = resource.uncompressedData();
        break;
    }
    *out = QString::fromUtf8(bytes);
    return true;
}

QString StringUtil::reversed(const QString& text)
{
    QString result = text;
    std::reverse(result.begin(), result.end());
    return result;
}

QString StringUtil::shortClassNameFromFullMethodName(const QString& fullMethodName)
{
    const QStringList parts = signatureParts(fullMethodName);
    if (parts.isEmpty())
        return QString();
    return parts.at(parts.size() - 2);
}

QString StringUtil::fullClassNameFromFullMethodName(const QString& fullMethodName)
{
    QStringList parts = signatureParts(fullMethodName);
    if (parts.isEmpty())
        return QString();
    // Only the last part goes, so a return type in front of the class stays: "void
    // ns::Box::open()" gives "void ns::Box".
    parts.removeLast();
    return parts.join(kScopeSeparator);
}

QStringList StringUtil::toLowerAll(const QStringList& list)
{
    return mapAll(list, [](const QString& text) { return text.toLower(); });
}

QStringList StringUtil::toUpperAll(const QStringList& list)
{
    return mapAll(list, [](const QString& text) { return text.toUpper(); });
}

QStringList StringUtil::trimmedAll(const QStringList& list)
{
    return mapAll(list, [](const QString& text) { return text.trimmed(); });
}

QStringList StringUtil::trimmedLeftAll(const QStringList& list)
{
    return mapAll(list, [](const QString& text) { return trimmedLeft(text); });
}

QStringList StringUtil::trimmedRightAll(const QStringList& list)
{
    return mapAll(list, [](const QString& text) { return trimmedRight(text); });
}

QStringList StringUtil::removeEmptyStrings(const QStringList& list)
{
    QStringList result;
    result.reserve(list.size());
    for (const QString& text : list) {
        // Null strings count as empty and go too, but a string of blanks stays; run trimmedAll()
        // first to drop those.
        if (!text.isEmpty())
            result.append(text);
    }
    return result;
}

QStringList StringUtil::splitCamelCase(const QString& identifier)
{
    QStringList words;
    QString current;
    for (QChar ch : identifier) {
        // The empty check must come first, since back() needs a character; it also keeps empty
        // words out. Only a lower-case letter directly before an upper-case one causes a cut, so
        // "utf8Text" stays one word.
        if (!current.isEmpty() && current.back().isLower() && ch.isUpper()) {
            words.append(current);
            current.clear();
        }
        current.append(ch);
    }
    if (!current.isEmpty())
        words.append(current);
    return words;
}

int StringUtil::damerauLevenshteinDistance(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (n == 0)
        return static_cast<int>(m);
    if (m == 0)
        return static_cast<int>(n);

    const qsizetype width = n + 1;
    // Rows run over `b` and columns over `a`. Three rows are enough, because a transposition looks
    // back two rows and the other steps at most one.
    std::vector<quint16> cells(static_cast<size_t>(3 * width));
    quint16* twoBack = cells.data();
    quint16* previous = twoBack + width;
    quint16* current = previous + width;
    // Row for an empty prefix of `b`: dropping the first j characters of `a` costs j.
    for (qsizetype j = 0; j <= n; ++j)
        previous[j] = static_cast<quint16>(j);

    for (qsizetype i = 1; i <= m; ++i) {
        current[0] = static_cast<quint16>(i);
        for (qsizetype j = 1; j <= n; ++j) {
            const int cost = a.at(j - 1) == b.at(i - 1) ? 0 : 1;
            int value = std::min({ previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost });
            // Two neighbouring characters in swapped order count as one edit. For "ab" and "ba"
            // the other steps give 2 in the last cell, while twoBack[0] + 1 gives 1. The guard on
            // i also keeps twoBack from being read before it holds a computed row.
            if (i > 1 && j > 1 && a.at(j - 1) == b.at(i - 2) && a.at(j - 2) == b.at(i - 1))
                value = std::min(value, twoBack[j - 2] + 1);
            current[j] = static_cast<quint16>(value);
        }
        // The oldest row's storage becomes the next output row; each of its cells is rewritten
        // before it is read.
        quint16* recycled = twoBack;
        twoBack = previous;
        previous = current;
        current = recycled;
    }
    // After the last rotation the last computed row is `previous`.
    return previous[n];
}

int StringUtil::damerauLevenshteinDistanceSubstringMatch(const QString& text,
    const QString& pattern, QString* matchedText, int* matchPosition, int maxDistance)
{
    // Reset first, so that the early returns below leave the outputs in their no-match state.
    if (matchedText)
        *matchedText = QString();
    if (matchPosition)
        *matchPosition = -1;

    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    if (n == 0)
        return static_cast<int>(m);
    // An empty pattern matches at no cost, yet the outputs keep the null string and -1.
    if (m == 0)
        return 0;

    const qsizetype width = n + 1;
    std::vector<MatchCell> matrix(static_cast<size_t>((m + 1) * width));
    auto cell = [&matrix, width](qsizetype i, qsizetype j) -> MatchCell& {
        return matrix[static_cast<size_t>(i * width + j)];
    };
    // Zero cost all along row 0 lets a match begin at any text position for free, which is what
    // turns the edit distance into a substring search.
    for (qsizetype j = 0; j <= n; ++j)
        cell(0, j).cost = 0;
    for (qsizetype i = 1; i <= m; ++i)
        cell(i, 0).cost = static_cast<quint16>(i);

    for (qsizetype i = 1; i <= m; ++i) {
        for (qsizetype j = 1; j <= n; ++j) {
            const int substitutionCost = text.at(j - 1) == pattern.at(i - 1) ? 0 : 1;
            int best = cell(i, j - 1).cost + 1;
            quint16 bestStep = SkipTextChar;
            auto consider = [&best, &bestStep](int candidate, quint16 step) {
                // The strict comparison keeps the earlier candidate on a tie, so the order of the
                // consider() calls decides which step is recorded and thereby where the walk back
                // leads.
                if (candidate < best) {
                    best = candidate;
                    bestStep = step;
                }
            };
            consider(cell(i - 1, j).cost + 1, SkipPatternChar);
            consider(cell(i - 1, j - 1).cost + substitutionCost, MatchOrSubstitute);
            if (i > 1 && j > 1 && text.at(j - 1) == pattern.at(i - 2)
                && text.at(j - 2) == pattern.at(i - 1))
                consider(cell(i - 2, j - 2).cost + 1, Transpose);
            MatchCell& target = cell(i, j);
            target.cost = static_cast<quint16>(best);
            target.step = bestStep;
        }
    }

    qsizetype bestColumn = 1;
    // Taking the minimum of the last row lets the match end anywhere in the text; the strict
    // comparison keeps the leftmost end on a tie.
    for (qsizetype j = 2; j <= n; ++j) {
        if (cell(m, j).cost < cell(m, bestColumn).cost)
            bestColumn = j;
    }
    const int distance = cell(m, bestColumn).cost;
    const qsizetype end = bestColumn - 1;
    // A negative maxDistance refuses even an exact match, since 0 > -1; the distance is returned
    // all the same.
    if (distance > std::min<qsizetype>(maxDistance, m))
        return distance;

    qsizetype start = end;
    if (m > 1) {
        qsizetype i = m;
        qsizetype j = end + 1;
        // Follows the recorded steps from the match's end toward its start. Text "xabc" and
        // pattern "abc" end in column 4 with cost 0; two matches lead from row 3 to row 1 and
        // column 2, so start becomes 1 and the matched text is "abc".
        while (i > 1) {
            switch (cell(i, j).step) {
            case MatchOrSubstitute:
                --i;
                --j;
                break;
            case Transpose:
                i -= 2;
                j -= 2;
                break;
            case SkipTextChar:
                --j;
                break;
            case SkipPatternChar:
                --i;
                break;
            default:
                qCritical() << "Something went wrong";
                return distance;
            }
        }
        start = j - 1;
    }

    if (matchedText) {
        const qsizetype from = std::max<qsizetype>(start, 0);
        *matchedText = text.mid(from, end - from + 1);
    }
    if (matchPosition)
        *matchPosition = static_cast<int>(start);
    return distance;
}
