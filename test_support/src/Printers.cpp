/*
 * Turns Qt values into text on an output stream for GoogleTest's failure messages. The overloads
 * sit in Qt's namespace so that argument-dependent lookup finds them when Qt is built with one.
 */
#include "test_support/src/Printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QT_BEGIN_NAMESPACE

void PrintTo(const QString& value, std::ostream* os) { *os << '"' << value.toStdString() << '"'; }

void PrintTo(const QByteArray& value, std::ostream* os)
{
    *os << "QByteArray(" << value.size() << " bytes: " << value.toHex(' ').toStdString() << ')';
}

void PrintTo(const QStringList& value, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(value.at(i), os);
    }
    *os << ']';
}

void PrintTo(const QJsonValue& value, std::ostream* os)
{
    // QJsonDocument holds only an object or an array, so a scalar goes through QVariant's string
    // form instead.
    if (value.isObject())
        *os << QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
    else if (value.isArray())
        *os << QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    else
        *os << value.toVariant().toString().toStdString();
}

QT_END_NAMESPACE
