#pragma once

// What the backup tests read from a database with their own SQL, apart from the code under test:
// every user table's row count and a digest of a table's rows.

#include "data/fb/attachment.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <QDir>

#include <map>

namespace backup_test {

class Reader {
public:
    explicit Reader(const QString& path) : m_db(fb::Attachment::open(path, testCredentials())) {
        m_tx.start(m_db, fb::TxMode::Browse);
        m_q.bindTo(m_db, m_tx);
    }
    ~Reader() {
        m_q.close();
        m_tx.rollback();
    }

    std::map<QString, qint64> rowCounts() {
        std::map<QString, qint64> counts;
        const fb::Table tables = m_q.fetchAll(QStringLiteral(
            "select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
            "and rdb$view_blr is null"));
        for (const fb::Row& row : tables.rows) {
            const QString table = row[0].toString();
            counts[table] = m_q.scalar(QStringLiteral("select count(*) from ") + table).toInt();
        }
        return counts;
    }

    // SHA-1 of every row of the table (its columns other than blobs, in order), rows ordered by
    // all those columns.
    QByteArray digest(const QString& table) {
        const fb::Table columns = m_q.fetchAll(
            QStringLiteral("select trim(rf.rdb$field_name) from rdb$relation_fields rf join rdb$fields f "
                           "on f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = ? "
                           "and f.rdb$field_type <> 261 order by rf.rdb$field_position"),
            {table});
        QStringList names, positions;
        for (const fb::Row& row : columns.rows) {
            names << row[0].toString();
            positions << QString::number(positions.size() + 1);
        }
        const fb::Table rows =
            m_q.fetchAll(QStringLiteral("select ") + names.join(u',') + QStringLiteral(" from ") + table +
                         QStringLiteral(" order by ") + positions.join(u','));
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const fb::Row& row : rows.rows) {
            for (const fb::Value& value : row)
                hash.addData((value.isNull() ? QStringLiteral("<null>") : value.toString()).toUtf8() +
                             '\x1f');
            hash.addData("\n");
        }
        return hash.result().toHex() + ':' + QByteArray::number(qsizetype(rows.rows.size()));
    }

private:
    fb::Attachment m_db;
    fb::Transaction m_tx;
    fb::Query m_q;
};

// Every entry of the folder, hidden ones included.
inline QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace backup_test
