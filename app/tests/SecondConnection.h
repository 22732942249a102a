#pragma once

#include <gtest/gtest.h>

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace app_test {

/// A connection of the test's own to the server's database file, to read what the server
/// stored and to make it fail behind its back. The name tells it from other connections of the
/// same test process.
class SecondConnection
{
public:
    SecondConnection(const QString& storageDir, const QString& name, int busyTimeoutMillis)
        : m_name(name)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(storageDir + QStringLiteral("/orlimo_server_database_v9.db"));
        // The server holds the file's lock only during its passes.
        database.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(busyTimeoutMillis));
        EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
    }
    ~SecondConnection() { QSqlDatabase::removeDatabase(m_name); }
    SecondConnection(const SecondConnection&) = delete;
    SecondConnection& operator=(const SecondConnection&) = delete;

    void exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }
    qint64 scalar(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        EXPECT_TRUE(query.exec(sql) && query.next()) << query.lastError().text().toStdString();
        return query.value(0).toLongLong();
    }
    /// Every stored message's text by its id.
    QHash<qint64, QString> storedTexts()
    {
        QHash<qint64, QString> texts;
        QSqlQuery rows(QSqlDatabase::database(m_name));
        EXPECT_TRUE(rows.exec(
            QStringLiteral("SELECT TEXT_MESSAGE_ID, TEXT_MESSAGE_TEXT FROM TEXT_MESSAGE")));
        while (rows.next())
            texts.insert(rows.value(0).toLongLong(), rows.value(1).toString());
        return texts;
    }

private:
    const QString m_name;
};

} // namespace app_test
