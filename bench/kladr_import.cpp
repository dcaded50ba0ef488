// The classifier import of a generated classifier (default near full size: 250 000 places,
// 1 000 000 streets): the engine of "Импорт КЛАДР" and `veltron-cli kladr-import` (both files
// loaded through one prepared insert each, the lookup tables rebuilt by one INSERT … SELECT
// each, all in one transaction), beside isql-fb running a script of the same work (literal
// INSERTs in one transaction, the same INSERT … SELECT statements) on another new classifier
// database. Prints both times and the ratio; fails when the two databases' counts differ.

#include "bench_options.h"

#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/schema.h"
#include "exports/dbf/reader.h"
#include "personnel/kladr/classifier_generator.h"
#include "personnel/kladr/classifier_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// The copy is needed because replace works in place and text is const. Quotes are doubled: O'Neil
// becomes 'O''Neil'.
QString literal(const QString& text) {
    QString quoted = text;
    return u'\'' + quoted.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The isql form of the same load: one literal INSERT per row.
void writeRows(QTextStream& out, const QString& path, const QString& table, const QStringList& fields,
               const QStringList& columns) {
    // Field positions are resolved once by name; fields and columns are matched by position, so
    // INDEX lands in indexx.
    dbf::Reader reader = dbf::Reader::open(path, dbf::CodePage::Cp866);
    std::vector<int> at;
    for (const QString& f : fields)
        at.push_back(reader.requireField(f));
    const QString head = QStringLiteral("insert into %1(%2) values(").arg(table, columns.join(u','));
    while (reader.next()) {
        out << head;
        // Every value, codes included, is written as a quoted string, and commas precede all
        // values but the first.
        for (size_t i = 0; i < at.size(); ++i)
            out << (i ? "," : "") << literal(reader.text(at[i]));
        out << ");\n";
    }
}

int count(TDM& dm, const char* table) {
    fb::Query q;
    // The count runs on the classifier connection and its transaction.
    q.bindTo(dm.Kladr, dm.Tr_Kladr);
    return int(q.scalar(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table))).toInt());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int places = 250000, streets = 1000000;
    if (!parseIntOptions(app.arguments().mid(1), {{QStringLiteral("--places"), &places},
                                                  {QStringLiteral("--streets"), &streets}})) {
        std::fprintf(stderr, "usage: bench_kladr_import [--places N] [--streets N]\n");
        return 2;
    }
    QTemporaryDir dir;
    // The home variable points into the temporary folder, which is removed together with dir at
    // exit.
    qputenv("VELTRON_HOME", dir.path().toUtf8());
    const kladr::GenerateResult g = kladr::generateClassifier({dir.filePath(QStringLiteral("gen")), places, streets});
    if (!g.ok())
        return std::fprintf(stderr, "%s\n", qPrintable(g.error)), 1;
    const fb::Credentials credentials = dbCredentials();

    const QString ours = dir.filePath(QStringLiteral("ours.fdb"));
    schema::createKladrDatabase(ours, credentials);
    TDM dm;
    dm.openKladr(ours, credentials);
    // Only importClassifier is timed, not creating or opening the database.
    QElapsedTimer timer;
    timer.start();
    const kladr::ImportResult r = kladr::importClassifier(dm, {g.kladrFile, g.streetFile, {}});
    const double oursSeconds = timer.elapsed() / 1000.0;
    if (!r.ok())
        return std::fprintf(stderr, "import failed: %s\n", qPrintable(r.error)), 1;

    // The same work as an isql script, timed from the script's start (writing it is not counted).
    const QString theirs = dir.filePath(QStringLiteral("isql.fdb"));
    schema::createKladrDatabase(theirs, credentials);
    const QString scriptPath = dir.filePath(QStringLiteral("load.sql"));
    {
        QFile file(scriptPath);
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        // The whole script runs inside one transaction, committed by the final "commit;".
        out << "set names utf8;\nconnect '" << theirs << "';\nset autoddl off;\n";
        writeRows(out, g.kladrFile, QStringLiteral("kladr_full"),
                  {"NAME", "SOCR", "CODE", "INDEX", "GNINMB", "UNO", "OCATD", "STATUS"},
                  {"name", "socr", "code", "indexx", "gninmb", "uno", "ocatd", "status"});
        writeRows(out, g.streetFile, QStringLiteral("street"), {"NAME", "SOCR", "CODE", "INDEX", "GNINMB", "OCATD"},
                  {"name", "socr", "code", "indexx", "gninmb", "ocatd"});
        // The lookup tables are cut from kladr_full by code masks and keep the first 11 characters
        // of each code. Regions match any two characters followed by eleven zeros; raion and gorod
        // rows need a non-zero triple at positions 3–5 and 6–8 respectively; nasp takes every row
        // whose socr is outside the listed types.
        out << "insert into region(name,socr,code,ocatd) select name, socr, substring(code from 1 for 11), ocatd "
               "from kladr_full where code like '__00000000000';\n"
               "insert into raion(name,socr,code,indexx,gninmb,ocatd) select name, socr, substring(code from 1 for "
               "11), indexx, gninmb, ocatd from kladr_full where code like '_____00000000' and substring(code from 3 "
               "for 3) <> '000';\n"
               "insert into gorod(name,socr,code,indexx,gninmb,ocatd) select name, socr, substring(code from 1 for "
               "11), indexx, gninmb, ocatd from kladr_full where code like '________00000' and substring(code from 6 "
               "for 3) <> '000';\n"
               "insert into nasp(name,socr,code,indexx,gninmb,ocatd) select name, socr, substring(code from 1 for "
               "11), indexx, gninmb, ocatd from kladr_full where socr not in "
               "('Респ','Чувашия','край','обл','Аобл','г','р-н','у','АО');\n"
               "commit;\n";
    }
    QProcess isql;
    // The timer restarts just before isql starts, so process startup and connecting count toward
    // isql's time.
    timer.restart();
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), scriptPath});
    isql.waitForFinished(-1);
    const double isqlSeconds = timer.elapsed() / 1000.0;
    // Only the exit code is checked, and stderr is shown on failure.
    if (isql.exitCode() != 0)
        return std::fprintf(stderr, "isql-fb failed: %s\n", isql.readAllStandardError().constData()), 1;

    TDM other;
    other.openKladr(theirs, credentials);
    bool same = true;
    for (const char* table : {"kladr_full", "street", "region", "raion", "gorod", "nasp"}) {
        // The printed count is the engine's own; a difference in any table clears same.
        const int a = count(dm, table), b = count(other, table);
        std::printf("%-10s %9d rows\n", table, a);
        same = same && a == b;
    }
    // Both rates divide the same row total (places plus streets), so a ratio above 1 means the
    // engine was slower.
    const int rows = r.places + r.streets;
    std::printf("import (one prepared insert per file, INSERT ... SELECT per table): %.2f s, %.0f rows/s\n",
                oursSeconds, rows / oursSeconds);
    std::printf("isql-fb script (literal INSERTs, the same INSERT ... SELECT):        %.2f s, %.0f rows/s\n",
                isqlSeconds, rows / isqlSeconds);
    std::printf("ratio import / isql-fb: %.2f\n", oursSeconds / isqlSeconds);
    // The times are printed first, then a mismatch in counts sets exit code 1.
    if (!same)
        return std::fprintf(stderr, "the two databases differ\n"), 1;
    return 0;
}
