#pragma once

// GoogleTest printers for the framework's value types, so failed assertions show readable values.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& value, std::ostream* os);
void PrintTo(const QByteArray& value, std::ostream* os);
void PrintTo(const QStringList& value, std::ostream* os);
void PrintTo(const QJsonValue& value, std::ostream* os);
QT_END_NAMESPACE
