/*
 * Turns a path into a flat list of keys and array indexes, in reading order, by cutting at dots
 * and then taking bracketed indexes off the end of each part. Both kinds end up as plain strings
 * with no mark between them. Callers must look at the error text to detect failure, because an
 * empty list is also the valid result for a blank path.
 */
#include "foundation/json/src/JsonPathSplitter.h"

#include <QDebug>
#include <QRegularExpression>

QStringList JsonPathSplitter::split(const QString& path, QString* errorString)
{
    *errorString = QString();
    QStringList result;
    if (path.trimmed().isEmpty())
        return result;

    // Keeping empty parts lets "a..b" and "a." reach the check below instead of passing as shorter
    // paths.
    const QStringList parts = path.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    for (const QString& rawPart : parts) {
        QString part = rawPart.trimmed();
        if (part.isEmpty()) {
            *errorString = QStringLiteral("Empty path part encountered: ") + path;
            return QStringList();
        }
        QStringList indexes;
        // Works from the right, so "a[1][2]" yields "2" before "1"; prepending restores the
        // written order.
        while (part.endsWith(QLatin1Char(']'))) {
            const qsizetype open = part.lastIndexOf(QLatin1Char('['));
            if (open < 0) {
                *errorString = QStringLiteral("Invalid path format, \"[\" expected: ") + path;
                return QStringList();
            }
            // For "abc[123]" open is 3 and the size 8, so mid(4, 3) gives "123".
            const QString index = part.mid(open + 1, part.size() - open - 2).trimmed();
            if (!isPositiveInteger(index)) {
                *errorString = QStringLiteral("Positive integer expected: ") + path;
                return QStringList();
            }
            indexes.prepend(index);
            part = part.left(open).trimmed();
        }
        // A part made only of indexes is allowed at the start, as in "[0].a", but not after a dot,
        // as in "a.[0]".
        if (!part.isEmpty()) {
            if (!isValidJsonKey(part)) {
                *errorString = QStringLiteral("Invalid JSON key encountered: ") + path;
                return QStringList();
            }
            result.append(part);
        } else if (!result.isEmpty()) {
            *errorString = QStringLiteral("Empty path part before array index: ") + path;
            return QStringList();
        }
        result.append(indexes);
    }
    return result;
}

QStringList JsonPathSplitter::split(const QString& path)
{
    QString errorString;
    const QStringList result = split(path, &errorString);
    if (!errorString.isEmpty()) {
        qDebug().noquote() << errorString;
        return QStringList();
    }
    return result;
}

bool JsonPathSplitter::isValidJsonKey(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(text).hasMatch();
}

// Zero passes too, being the first array index. The 64-bit range is wider than the int that
// JsonReader uses, so "99999999999" is accepted here and refused there.
bool JsonPathSplitter::isPositiveInteger(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok && value >= 0;
}
