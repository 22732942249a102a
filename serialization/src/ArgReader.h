#pragma once

#include "serialization/src/ArgList.h"
#include "serialization/src/ArgType.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

/// Reads an argument list front to back, one typed read per field, with one sticky error: the
/// first failed read (a missing element or one of another kind) records its text and makes every
/// later read return its neutral value without moving. Decoders read all fields, then check
/// hasError() once. Never logs, never throws; belongs to the thread that made it.
class ArgReader
{
public:
    /// Reads the caller's list in place: it must outlive the reader and stay unchanged.
    explicit ArgReader(const ArgList& args);
    /// A temporary list would be gone before the first read.
    ArgReader(ArgList&&) = delete;
    /// Parses the bytes into a list of its own; bytes that do not parse start the reader failed
    /// with "Cannot create ArgList from QByteArray".
    explicit ArgReader(const QByteArray& bytes);
    ~ArgReader();
    ArgReader(const ArgReader&) = delete;
    ArgReader& operator=(const ArgReader&) = delete;

    bool hasError() const { return !m_errorText.isEmpty(); }
    const QString& errorText() const { return m_errorText; }
    bool hasNext() const;
    /// The tag of the element under the cursor (Invalid past the end), whatever the error state.
    ArgType argTypeOfNext() const;

    bool nextBool();
    qint8 nextInt8();
    quint8 nextUInt8();
    qint16 nextInt16();
    quint16 nextUInt16();
    qint32 nextInt32();
    quint32 nextUInt32();
    qint64 nextInt64();
    quint64 nextUInt64();
    float nextFloat();
    double nextDouble();
    QList<qint8> nextInt8List();
    QList<quint8> nextUInt8List();
    QList<qint16> nextInt16List();
    QList<quint16> nextUInt16List();
    QList<qint32> nextInt32List();
    QList<quint32> nextUInt32List();
    QList<qint64> nextInt64List();
    QList<quint64> nextUInt64List();
    QList<float> nextFloatList();
    QList<double> nextDoubleList();
    ArgList nextArgList();
    QByteArray nextByteArray();
    QString nextString();
    QStringList nextStringList();
    QPoint nextPoint();
    /// Width and height -1 when the read fails.
    QSize nextSize();
    /// The null rectangle when the read fails.
    QRect nextRect();

    QString toString() const;
    /// toString() with the elements at secretIndexes masked as ArgList::toStringMasked() does.
    QString toStringMasked(const QList<int>& secretIndexes) const;
    /// toString() for log lines about a peer's list: no longer than maxLength (BoundedText), the
    /// list's text rendered no further than that.
    QString toStringBounded(qsizetype maxLength = BoundedText::DefaultMaxLength) const;

private:
    template <typename T, typename Getter>
    T next(Getter getter, const char* typeWord, T failureValue);
    QString text(const QString& argsText, const QString& ownedText) const;

    std::unique_ptr<ArgList> m_ownedArgs;
    const ArgList* m_args;
    int m_nextIndex = 0;
    QString m_errorText;
};
