/*
 * Replaces the classifier tables inside one write transaction on the classifier connection. When a
 * place file is given, KLADR_FULL is emptied and reloaded row by row, and STREET likewise when a
 * street file is given; REGION is then rebuilt from KLADR_FULL. RAION, GOROD and NASP are always
 * emptied and refilled by one insert-select each. Counts are read before commit. Any exception
 * rolls everything back and returns the message, the failing statement and zero counts.
 */
#include "personnel/kladr/classifier_import.h"

#include "data/TDM.h"
#include "exports/dbf/reader.h"
#include "exports/export_error.h"

#include <QDir>

namespace kladr {

namespace {

// The classifier's own kinds of regions, districts, towns and autonomous areas: every other kind
// is a settlement.
const QString kNotSettlements =
    QStringLiteral("(\"Респ\",\"Чувашия\",\"край\",\"обл\",\"Аобл\",\"г\",\"р-н\",\"у\",\"АО\")");

// One lookup table's rebuild: the caption for progress, the table, and its filter on KLADR_FULL. A
// null filter means the settlements, which are chosen by kind.
struct Rebuild {
    const char* caption;
    const char* table;
    const char* where;
};

// The lookup tables keep the first 11 characters of the code (no actuality digits); each is
// filled by one statement over KLADR_FULL inside the import's unit.
const Rebuild kRebuilds[] = {
    {" Длительная операция - импорт Районов", "raion",
     "code like \"_____00000000\" and substring(code from 3 for 3) <> \"000\""},
    {" Длительная операция - импорт Городов", "gorod",
     "code like \"________00000\" and substring(code from 6 for 3) <> \"000\""},
    {" Длительная операция - импорт Нас. пунктов", "nasp", nullptr},
};

// Codes are cut to 11 characters. District and town rows are filtered by code with socr fully
// trimmed. Settlement rows are filtered by kind, with only trailing blanks trimmed from socr.
QString rebuildSql(const Rebuild& r) {
    const QString where = r.where ? QString::fromUtf8(r.where) : QStringLiteral("socr not in ") + kNotSettlements;
    return QStringLiteral("insert into %1(name,socr,code,indexx,gninmb,ocatd) "
                          "select trim(trailing from name), %2, substring(code from 1 for 11), indexx, gninmb, "
                          "ocatd from kladr_full where %3")
        .arg(QString::fromUtf8(r.table),
             QString::fromUtf8(r.where ? "trim(socr)" : "trim(trailing from socr)"), where);
}

using Progress = std::function<void(const QString&, int, int)>;

// Loads one distribution file through one prepared insert; returns the rows loaded.
int loadFile(UnitOfWork& unit, const QString& path, const QString& caption, const QString& insert,
             const QStringList& fields, const Progress& progress) {
    // Column positions are looked up once, in the order of the insert's placeholders, and reused
    // for every record.
    dbf::Reader reader = dbf::Reader::open(path, dbf::CodePage::Cp866);
    std::vector<int> columns;
    for (const QString& f : fields)
        columns.push_back(reader.requireField(f));
    const int total = reader.recordCount();
    int rows = 0;
    fb::Params params(columns.size());
    while (reader.next()) {
        for (size_t i = 0; i < columns.size(); ++i)
            params[i] = fb::Value(reader.text(columns[i]));
        unit.exec(insert, params);
        ++rows;
        // Progress is reported after every row, as recordNumber()+1 against the file's record
        // count.
        if (progress)
            progress(caption, reader.recordNumber() + 1, total);
    }
    return rows;
}

int count(UnitOfWork& unit, const char* table) {
    return int(unit.scalar(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table))).toInt());
}

} // namespace

QString classifierFile(const QString& dir, const QString& name) {
    // QDir name filters ignore case unless CaseSensitive is given, so kladr.dbf is found for
    // KLADR.DBF. With several matches, the first in name order wins.
    const QStringList found = QDir(dir).entryList({name}, QDir::Files | QDir::Readable, QDir::Name);
    return found.isEmpty() ? QString() : QDir(dir).filePath(found.first());
}

ImportResult importClassifier(TDM& dm, const ImportRequest& request) {
    ImportResult result;
    const bool loadFiles = !request.kladrFile.isEmpty();
    std::optional<UnitOfWork> unit;
    try {
        // The import needs the classifier transaction to itself, so one already active is an
        // error.
        if (dm.Trans_Kladr.isActive())
            throw fb::DbError(QStringLiteral("a unit of work is already running"));
        // Every delete and insert below runs in this one transaction, so nothing is visible until
        // the counts are read and it commits.
        dm.Trans_Kladr.start(dm.Kladr, fb::TxMode::Write, dm.lockTimeout());
        dm.S_Kladr.bindTo(dm.Kladr, dm.Trans_Kladr);
        unit.emplace(dm.Kladr, dm.Trans_Kladr, dm.S_Kladr);
        if (loadFiles) {
            unit->exec(QStringLiteral("delete from kladr_full"));
            result.places = loadFile(*unit, request.kladrFile, QStringLiteral(" Длительная операция - загрузка КЛАДР"),
                                     QStringLiteral("insert into kladr_full(name,socr,code,indexx,gninmb,uno,ocatd,"
                                                    "status) values(?,?,?,?,?,?,?,?)"),
                                     {QStringLiteral("NAME"), QStringLiteral("SOCR"), QStringLiteral("CODE"),
                                      QStringLiteral("INDEX"), QStringLiteral("GNINMB"), QStringLiteral("UNO"),
                                      QStringLiteral("OCATD"), QStringLiteral("STATUS")},
                                     request.progress);
            if (!request.streetFile.isEmpty()) {
                unit->exec(QStringLiteral("delete from street"));
                result.streets =
                    loadFile(*unit, request.streetFile, QStringLiteral(" Длительная операция - загрузка улиц"),
                             QStringLiteral("insert into street(name,socr,code,indexx,gninmb,ocatd) "
                                            "values(?,?,?,?,?,?)"),
                             {QStringLiteral("NAME"), QStringLiteral("SOCR"), QStringLiteral("CODE"),
                              QStringLiteral("INDEX"), QStringLiteral("GNINMB"), QStringLiteral("OCATD")},
                             request.progress);
            }
            // The lookup's first list: nothing else fills it in a new installation.
            unit->exec(QStringLiteral("delete from region"));
            // Regions are the codes of two digits and eleven zeros, cut to 11 characters like the
            // other lookup tables.
            unit->exec(QStringLiteral("insert into region(name,socr,code,ocatd) select trim(trailing from name), "
                                      "trim(socr), substring(code from 1 for 11), ocatd from kladr_full "
                                      "where code like \"__00000000000\""));
            result.regions = count(*unit, "region");
        }
        const int stages = int(std::size(kRebuilds));
        // Each stage reports 0 of 1 before its statements and 1 of 1 after them, giving one
        // caption per table.
        for (int i = 0; i < stages; ++i) {
            const Rebuild& r = kRebuilds[i];
            if (request.progress)
                request.progress(QString::fromUtf8(r.caption), 0, 1);
            unit->exec(QStringLiteral("delete from %1").arg(QString::fromUtf8(r.table)));
            unit->exec(rebuildSql(r));
            if (request.progress)
                request.progress(QString::fromUtf8(r.caption), 1, 1);
        }
        result.districts = count(*unit, "raion");
        result.towns = count(*unit, "gorod");
        result.settlements = count(*unit, "nasp");
        // Without files nothing was loaded, so the place count is what KLADR_FULL already holds.
        if (!loadFiles)
            result.places = count(*unit, "kladr_full");
        dm.S_Kladr.close();
        dm.Trans_Kladr.commit();
    } catch (const std::exception& error) {
        dm.S_Kladr.close();
        dm.Trans_Kladr.rollback();
        // The failing statement is the unit's last one unless the database error names its own. A
        // message left empty falls back to what().
        result.failedSql = unit ? unit->lastSql() : QString();
        if (auto db = dynamic_cast<const fb::DbError*>(&error)) {
            result.error = db->message();
            if (!db->sql().isEmpty())
                result.failedSql = db->sql();
        } else if (auto ex = dynamic_cast<const ExportError*>(&error)) {
            result.error = ex->message() + QStringLiteral(" (") + ex->detail() + u')';
        } else {
            result.error = QString::fromUtf8(error.what());
        }
        if (result.error.isEmpty())
            result.error = QString::fromUtf8(error.what());
        // The rollback undid whatever these counts counted.
        result.places = result.streets = result.regions = result.districts = result.towns = result.settlements = 0;
    }
    return result;
}

} // namespace kladr
