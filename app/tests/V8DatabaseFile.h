#pragma once

// Database files of the previous format version, as a server of that version left them, and a
// connection of the test's own to read and write any database file.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace app_test {

inline const QString kV8FileName = QStringLiteral("orlimo_server_database_v8.db");

/// A connection of the test's own to one database file, gone with the object.
class SqlFile
{
public:
    explicit SqlFile(const QString& filePath);
    ~SqlFile();

    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    void exec(const QString& sql, const QVariantList& values = {});
    /// Every row of the query, each value as its SQL literal (quote()), so that a comparison
    /// covers the stored type as well as the bytes.
    QList<QStringList> quotedRows(
        const QString& table, const QStringList& columns, const QString& orderBy) const;
    QList<QStringList> rows(const QString& sql) const;

private:
    QString m_connectionName;
};

/// The tables of the previous format version, in the order that version created them.
const QStringList& v8Schema();

/// Those tables without a row.
void writeEmptyV8File(const QString& filePath);

} // namespace app_test
