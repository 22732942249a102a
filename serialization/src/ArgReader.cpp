/*
 * Walks an ArgList with one cursor, m_nextIndex, and one error text that all the typed reads
 * share. Each of them passes next() the matching ArgList getter, the type word for the error text
 * and the value to give on failure, so the rules for moving and failing live in that template
 * alone. The list is either the caller's or one parsed from bytes and held in m_ownedArgs; m_args
 * points to it in both cases, so the reads need not tell them apart.
 */
#include "serialization/src/ArgReader.h"

ArgReader::ArgReader(const ArgList& args)
    : m_args(&args)
{ }

// m_ownedArgs must stay declared before m_args in the class: members are initialised in that
// order, and m_args takes its pointer from it.
ArgReader::ArgReader(const QByteArray& bytes)
    : m_ownedArgs(std::make_unique<ArgList>())
    , m_args(m_ownedArgs.get())
{
    // After a failed parse m_args still points to the owned list, so argTypeOfNext() and the
    // toString family keep a list to ask.
    if (!ArgList::fromByteArray(bytes, m_ownedArgs.get())) {
        m_errorText = QStringLiteral("Cannot create ArgList from QByteArray");
    }
}

ArgReader::~ArgReader() = default;

bool ArgReader::hasNext() const
{
    // A failed read leaves the cursor where it was, so without the error test a loop over
    // hasNext() would never end.
    return !hasError() && m_nextIndex >= 0 && m_nextIndex < m_args->size();
}

ArgType ArgReader::argTypeOfNext() const { return m_args->argTypeAt(m_nextIndex); }

// For a list holding an Int32 and then a String, nextInt32() moves the cursor to 1; nextBool()
// then fails with "Cannot read bool by index 1", and a following nextString() gives an empty
// string although the element would fit.
template <typename T, typename Getter>
T ArgReader::next(Getter getter, const char* typeWord, T failureValue)
{
    if (hasError()) {
        return failureValue;
    }
    T value {};
    if ((m_args->*getter)(m_nextIndex, &value)) {
        ++m_nextIndex;
        return value;
    }
    // A non-empty text is what hasError() tests, so this assignment is also what blocks the later
    // reads.
    m_errorText = QLatin1String("Cannot read ") + QLatin1String(typeWord)
        + QLatin1String(" by index ") + QString::number(m_nextIndex);
    return failureValue;
}

bool ArgReader::nextBool() { return next(&ArgList::getBool, "bool", false); }

// T is spelled out because the literal 0 would deduce int, whose address does not fit a getter
// that fills a qint8.
qint8 ArgReader::nextInt8() { return next<qint8>(&ArgList::getInt8, "qint8", 0); }

quint8 ArgReader::nextUInt8() { return next<quint8>(&ArgList::getUInt8, "quint8", 0); }

qint16 ArgReader::nextInt16() { return next<qint16>(&ArgList::getInt16, "qint16", 0); }

quint16 ArgReader::nextUInt16() { return next<quint16>(&ArgList::getUInt16, "quint16", 0); }

qint32 ArgReader::nextInt32() { return next<qint32>(&ArgList::getInt32, "qint32", 0); }

quint32 ArgReader::nextUInt32() { return next<quint32>(&ArgList::getUInt32, "quint32", 0); }

qint64 ArgReader::nextInt64() { return next<qint64>(&ArgList::getInt64, "qint64", 0); }

quint64 ArgReader::nextUInt64() { return next<quint64>(&ArgList::getUInt64, "quint64", 0); }

float ArgReader::nextFloat() { return next<float>(&ArgList::getFloat, "float", 0.0f); }

double ArgReader::nextDouble() { return next<double>(&ArgList::getDouble, "double", 0.0); }

// An empty list is also a valid element, so only hasError() tells it from a failed read; the same
// holds for the other neutral values that an element can have.
QList<qint8> ArgReader::nextInt8List()
{
    return next<QList<qint8>>(&ArgList::getInt8List, "QList<qint8>", {});
}

QList<quint8> ArgReader::nextUInt8List()
{
    return next<QList<quint8>>(&ArgList::getUInt8List, "QList<quint8>", {});
}

QList<qint16> ArgReader::nextInt16List()
{
    return next<QList<qint16>>(&ArgList::getInt16List, "QList<qint16>", {});
}

QList<quint16> ArgReader::nextUInt16List()
{
    return next<QList<quint16>>(&ArgList::getUInt16List, "QList<quint16>", {});
}

QList<qint32> ArgReader::nextInt32List()
{
    return next<QList<qint32>>(&ArgList::getInt32List, "QList<qint32>", {});
}

QList<quint32> ArgReader::nextUInt32List()
{
    return next<QList<quint32>>(&ArgList::getUInt32List, "QList<quint32>", {});
}

QList<qint64> ArgReader::nextInt64List()
{
    return next<QList<qint64>>(&ArgList::getInt64List, "QList<qint64>", {});
}

QList<quint64> ArgReader::nextUInt64List()
{
    return next<QList<quint64>>(&ArgList::getUInt64List, "QList<quint64>", {});
}

QList<float> ArgReader::nextFloatList()
{
    return next<QList<float>>(&ArgList::getFloatList, "QList<float>", {});
}

QList<double> ArgReader::nextDoubleList()
{
    return next<QList<double>>(&ArgList::getDoubleList, "QList<double>", {});
}

ArgList ArgReader::nextArgList()
{
    return next<ArgList>(&ArgList::getArgList, "ArgList", ArgList());
}

QByteArray ArgReader::nextByteArray()
{
    return next<QByteArray>(&ArgList::getByteArray, "QByteArray", QByteArray());
}

QString ArgReader::nextString() { return next<QString>(&ArgList::getString, "QString", QString()); }

QStringList ArgReader::nextStringList()
{
    return next<QStringList>(&ArgList::getStringList, "QStringList", QStringList());
}

QPoint ArgReader::nextPoint() { return next<QPoint>(&ArgList::getPoint, "QPoint", QPoint(0, 0)); }

QSize ArgReader::nextSize() { return next<QSize>(&ArgList::getSize, "QSize", QSize(-1, -1)); }

QRect ArgReader::nextRect() { return next<QRect>(&ArgList::getRect, "QRect", QRect()); }

QString ArgReader::text(const QString& argsText, const QString& ownedText) const
{
    return QLatin1String("ArgReader[m_args=") + argsText + QLatin1String(", m_ownedArgs=")
        + ownedText + QLatin1String(", m_nextIndex=") + QString::number(m_nextIndex)
        + QLatin1String(", m_errorText=") + m_errorText + QLatin1Char(']');
}

QString ArgReader::toString() const
{
    // An owned list is the very list m_args points to, so one rendering serves both places in the
    // text.
    const QString argsText = m_args->toString();
    return text(argsText, m_ownedArgs ? argsText : QStringLiteral("nullptr"));
}

QString ArgReader::toStringBounded(qsizetype maxLength) const
{
    // Each copy of the list's text is cut to the bound, so the whole is cut where the full text
    // would be.
    const QString argsText = m_args->toStringBounded(maxLength);
    return BoundedText::cut(
        text(argsText, m_ownedArgs ? argsText : QStringLiteral("nullptr")), maxLength);
}

QString ArgReader::toStringMasked(const QList<int>& secretIndexes) const
{
    // The list masks its elements before the text is put together, so both places show the masked
    // form.
    const QString argsText = m_args->toStringMasked(secretIndexes);
    return text(argsText, m_ownedArgs ? argsText : QStringLiteral("nullptr"));
}
