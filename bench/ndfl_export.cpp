// The export to "Налогоплательщик ЮЛ" in the 2012 layout for N employees (default 5 000), twelve
// months of pay, a month of sick pay, deduction counts in every month and a deduction code on
// every tenth row: the engine the tab "Отчет в ГНИ" and `veltron-cli export-ndfl` use (one query
// each for the employer, the persons, the year's income rows, deduction counts and values; four
// tables moved into place together), beside a bare loop writing the same records through the
// DBF layer from memory. Prints both times, the requests and the ratio, and fails when the two
// sets of tables differ.

#include "bench_database.h"
#include "bench_options.h"
#include "dbf_tables.h"

#include "data/fb/request_count.h"
#include "data/year_view.h"
#include "filing/ndfl/ndfl_export.h"
#include "filing/ndfl/ndfl_layouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kYear = 2012;

void fill(TDM& dm, int employees) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update RABOTODAT set INN=?, KPP=?, NAIM_FULL=?, TELEFON=?, OKATO=? where IDN=1"),
               {QStringLiteral("3702000001"), QStringLiteral("370201001"), QStringLiteral("ООО \"Фабрика\""),
                QStringLiteral("41-00-00"), QStringLiteral("24401000000")});
        for (int i = 1; i <= employees; ++i) {
            u.exec(QStringLiteral("insert into PERSONAL (IDN, FAM, IMA, OTCH, INN, STR_NOMER, POL, DATE_ROJ) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("Фамилия%1").arg(i), QStringLiteral("Имя"), QStringLiteral("Отчество"),
                    i % 10 ? QStringLiteral("3702%1").arg(i, 8, 10, QLatin1Char('0')) : QStringLiteral("N"),
                    QStringLiteral("000-000-%1 00").arg(i % 1000, 3, 10, QLatin1Char('0')),
                    i % 2 ? QStringLiteral("Ж") : QStringLiteral("М"), QDate(1950 + i % 40, 1 + i % 12, 1 + i % 28)});
            u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_INDEX, AD_PFR) values (?, ?, ?)"),
                   {i, QStringLiteral("153000"),
                    QStringLiteral(",153000,Ивановская обл,,Иваново г,,Ленина ул,%1,,").arg(i % 90)});
            u.exec(QStringLiteral("insert into PASP (IDN, P_SERIA, P_NOMER, P_KEM, P_DATE) values (?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("24 05"), QStringLiteral("%1").arg(i % 1000000, 6, 10, QLatin1Char('0')),
                    QStringLiteral("ОВД г. Иваново"), QDate(2005, 6, 1)});
            u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
                   {i, QString::number(kYear), QStringLiteral("111111111111")});
            u.exec(QStringLiteral("insert into PERS_EXT (IDN, GOD) values (?, ?)"), {i, kYear});
            for (int m = 1; m <= 12; ++m) {
                const double pay = 20000.0 + 13.37 * ((i + m) % 500);
                const bool coded = (i + m) % 10 == 0;
                u.exec(QStringLiteral("insert into ND_DOXN (IDN, GOD, MES, KODNAC, SUMNAC, NALUD, UD_REAL, "
                                      "RABOTODAT, DATEOPER, KODVIC, SUMVIC) values (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                       {i, kYear, m, QStringLiteral("ОПЛ"), pay, double(int(pay * 0.13)), double(int(pay * 0.13)),
                        QDate(kYear, m, 1).addMonths(1).addDays(-1), coded ? fb::Value(QStringLiteral("503")) : fb::Value(),
                        coded ? fb::Value(4000.0) : fb::Value()});
                u.exec(QStringLiteral("insert into ND_LGOT (IDN, GOD, MES, RABOTODAT, VICNP, KOL101, KOL114, KOL115) "
                                      "values (?, ?, ?, 1, 400, ?, ?, ?)"),
                       {i, kYear, m, i % 3 == 0 ? 1 : 0, i % 2, i % 4 == 0 ? 1 : 0});
            }
            if (i % 7 == 0)
                u.exec(QStringLiteral("insert into ND_DOXN (IDN, GOD, MES, KODNAC, SUMNAC, NALUD, UD_REAL, "
                                      "RABOTODAT, DATEOPER) values (?, ?, 3, ?, 5000.25, 650, 650, 1, ?)"),
                       {i, kYear, QStringLiteral("БОЛ"), QDate(kYear, 3, 31)});
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int employees = 5000;
    if (!parseIntOptions(app.arguments().mid(1), {{QStringLiteral("--employees"), &employees}})) {
        std::fprintf(stderr, "usage: bench_ndfl_export [--employees N]\n");
        return 2;
    }
    BenchDatabase db;
    QElapsedTimer timer;
    timer.start();
    fill(db.dm, employees);
    const double filling = timer.nsecsElapsed() / 1e9;
    // The year's person view is in place in the program for the working year.
    CreateYearView(db.dm, 1, kYear);

    ndfl::NdflExportRequest request;
    request.year = kYear;
    request.employer = 1;
    request.layout = ndfl::Layout::Y2012;
    request.exportDir = db.dir.filePath(QStringLiteral("engine"));
    const QString bareDir = db.dir.filePath(QStringLiteral("bare"));
    QDir().mkpath(bareDir + u'/' + ndfl::kFolder2012);

    ndfl::writeNdflExport(db.dm, request); // warm
    // The best of three runs each: the machine is shared.
    constexpr int kRuns = 3;
    const std::uint64_t requestsBefore = fb::requestCount();
    double engine = 1e9;
    ndfl::NdflExportResult result;
    for (int i = 0; i < kRuns; ++i) {
        timer.restart();
        result = ndfl::writeNdflExport(db.dm, request);
        engine = std::min(engine, timer.nsecsElapsed() / 1e9);
    }
    const auto requests = (long long)(fb::requestCount() - requestsBefore) / kRuns;
    if (!result.ok()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result.files.error));
        return 1;
    }

    QList<benchdbf::Table> tables;
    for (const QString& name : ndfl::filesOf(request.layout))
        tables.append(benchdbf::recordsOf(request.exportDir, name, ndfl::fieldsOf(request.layout, name),
                                          dbf::CodePage::Cp866));
    benchdbf::bareLoop(bareDir, tables, dbf::CodePage::Cp866); // warm
    double bare = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        timer.restart();
        benchdbf::bareLoop(bareDir, tables, dbf::CodePage::Cp866);
        bare = std::min(bare, timer.nsecsElapsed() / 1e9);
    }
    for (const benchdbf::Table& t : tables) {
        if (benchdbf::bytes(QDir(request.exportDir).filePath(t.name)) !=
            benchdbf::bytes(QDir(bareDir).filePath(t.name))) {
            std::fprintf(stderr, "the engine and the bare loop wrote different tables: %s\n", qPrintable(t.name));
            return 1;
        }
    }
    std::printf("income-tax export, layout 2012, %d employees (%d exported, %d income rows, filled in %.1f s): "
                "engine %.3f s (%lld requests; best of 3), bare DBF loop %.3f s (best of 3), ratio %.2f\n",
                employees, result.exported, result.incomeRows, filling, engine, requests, bare, engine / bare);
    return 0;
}
