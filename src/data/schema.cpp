/*
 * Builds new databases from SQL scripts in the program's resources and adds objects to an open one
 * on demand. splitScript cuts a script into statements, and applyStatements runs each one in its
 * own write transaction. Per-period tables come from per_period.sql templates, each under a "--
 * template:" line naming its pattern. ensurePeriodTable fills the placeholders and creates the
 * table only when the catalogue lacks it.
 */
#include "data/schema.h"

#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/sql_names.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <stdexcept>

namespace schema {

namespace {

QString resourceText(const QString& name) {
    // A missing resource throws instead of giving empty text.
    QFile file(QStringLiteral(":/veltron/sql/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing built-in script " + name.toStdString());
    return QString::fromUtf8(file.readAll());
}

// Template statements of per-period tables, keyed by their name pattern.
QMap<QString, QString> periodTemplates() {
    QMap<QString, QString> result;
    const QString marker = QStringLiteral("-- template:");
    QString pattern;
    QString body;
    // flush keeps only the first statement of a body and drops a body with no pattern (text before
    // the first marker) or an empty one.
    const auto flush = [&] {
        if (!pattern.isEmpty() && !body.trimmed().isEmpty())
            result.insert(pattern, splitScript(body).value(0));
        body.clear();
    };
    for (const QString& line : resourceText(QStringLiteral("per_period.sql")).split(u'\n')) {
        if (line.startsWith(marker)) {
            flush();
            pattern = line.mid(marker.size()).trimmed();
            continue;
        }
        // Marker lines stay out of the body; every other line goes in with its newline restored.
        body += line + u'\n';
    }
    flush();
    return result;
}

void refuseExisting(const QString& path) {
    // Only a local path is checked for an existing file; a server path goes to create as given.
    if (!isServerPath(path) && QFileInfo::exists(path))
        throw std::runtime_error("database file already exists: " + path.toStdString());
}

} // namespace

QStringList splitScript(const QString& text) {
    QStringList statements;
    QString current;
    // Example: "create table a (" then "  x int);" give one statement "create table a (\nx int)".
    // Comment lines are dropped anywhere, blank lines only before a statement, and ";" counts only
    // at a line's end. Text after the last ";" still becomes a statement.
    for (QString line : text.split(u'\n')) {
        line.remove(u'\r');
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() && current.isEmpty())
            continue;
        if (trimmed.endsWith(u';')) {
            current += trimmed.left(trimmed.size() - 1);
            statements << current.trimmed();
            current.clear();
        } else {
            current += line + u'\n';
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QString mainScript() { return resourceText(QStringLiteral("main.sql")); }
QString kladrScript() { return resourceText(QStringLiteral("kladr.sql")); }
QString mainDataScript() { return resourceText(QStringLiteral("main_data.sql")); }

void applyStatements(fb::Attachment& attachment, const QStringList& statements) {
    fb::Transaction tx;
    fb::Query query;
    for (const QString& sql : statements) {
        // A fresh transaction per statement commits each DDL before the next statement can refer
        // to it.
        tx.start(attachment, fb::TxMode::Write);
        query.bindTo(attachment, tx);
        query.execute(sql);
        query = fb::Query(); // a prepared DDL statement must not outlive its transaction
        tx.commit();
    }
}

void createMainDatabase(const QString& path, const fb::Credentials& credentials) {
    refuseExisting(path);
    fb::Attachment db = fb::Attachment::create(path, credentials);
    applyStatements(db, splitScript(mainScript()));
    applyStatements(db, splitScript(mainDataScript()));
}

void createKladrDatabase(const QString& path, const fb::Credentials& credentials) {
    refuseExisting(path);
    fb::Attachment db = fb::Attachment::create(path, credentials);
    applyStatements(db, splitScript(kladrScript()));
}

bool tableExists(TDM& dm, const QString& table) {
    // The name is upper-cased before the catalogue comparison.
    return dm.Temp.scalar(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = ?"),
                          {table.toUpper()})
               .toInt() > 0;
}

bool columnExists(TDM& dm, const QString& table, const QString& column) {
    return dm.Temp
               .scalar(QStringLiteral("select count(*) from rdb$relation_fields "
                                      "where rdb$relation_name = ? and rdb$field_name = ?"),
                       {table.toUpper(), column.toUpper()})
               .toInt() > 0;
}

bool ensureEmployerColumns(TDM& dm, int employer) {
    if (employer < 1)
        throw std::invalid_argument("employer number must be positive");
    const QString rab = QStringLiteral("RAB%1").arg(employer);
    const QString brigada = QStringLiteral("BRIGADA%1").arg(employer);
    // Both columns are checked outside the unit; when both exist, no unit runs and the result is
    // true.
    const bool needRab = !columnExists(dm, QStringLiteral("TABEL_RAB"), rab);
    const bool needBrigada = !columnExists(dm, QStringLiteral("PERSONAL"), brigada);
    if (!needRab && !needBrigada)
        return true;
    return dm.runUnit([&](UnitOfWork& unit) {
        if (needRab)
            unit.exec(QStringLiteral("ALTER TABLE TABEL_RAB ADD %1 VARCHAR(12)").arg(rab));
        if (needBrigada)
            unit.exec(QStringLiteral("ALTER TABLE PERSONAL ADD %1 SMALLINT").arg(brigada));
    });
}

QStringList periodTemplatePatterns() { return periodTemplates().keys(); }

// Templates are reparsed from the resource on each call. Example: pattern
// ESN{YEAR}_{MONTH}_{EMPLOYER} with 2004, 1, 1 gives ESN2004_1_1, checked as an identifier before
// use.
QString ensurePeriodTable(TDM& dm, const QString& pattern, int year, int month, int employer) {
    const QMap<QString, QString> templates = periodTemplates();
    const auto it = templates.constFind(pattern);
    if (it == templates.constEnd())
        throw std::invalid_argument("unknown per-period table " + pattern.toStdString());
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("{YEAR}"), QString::number(year))
            .replace(QStringLiteral("{MONTH}"), QString::number(month))
            .replace(QStringLiteral("{EMPLOYER}"), QString::number(employer));
    };
    const QString table = checkedName(fill(pattern));
    if (tableExists(dm, table))
        return table;
    dm.runUnitOrThrow([&](UnitOfWork& unit) { unit.exec(fill(*it)); });
    return table;
}

} // namespace schema
