// The pension fund's personified report of a half-year for N employees (default 5 000), six
// months of social-tax rows and two work periods each: the engine the tab "Отчет в ПФР" and
// `veltron-cli export-pfr` use (one query each for the persons, the year's rows and the periods;
// five tables written and moved into place together), beside a bare loop writing the same records
// through the DBF layer from memory. Prints both times and the ratio, and fails when the two sets
// of tables differ.

#include "bench_database.h"
#include "bench_options.h"
#include "dbf_tables.h"

#include "data/fb/request_count.h"
#include "data/year_view.h"
#include "filing/pfr/pfr_export.h"
#include "filing/pfr/pfr_layouts.h"
#include "filing/pfr/pfr_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kYear = 2014;

void fill(TDM& dm, int employees) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update RABOTODAT set CODERAION=42, NUMBER=123456, IDN_ESN=1 where IDN=1"));
        for (int i = 1; i <= employees; ++i) {
            u.exec(QStringLiteral("insert into PERSONAL (IDN, FAM, IMA, OTCH, STR_NOMER, POL, DATE_ROJ) "
                                  "values (?, ?, ?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("Фамилия%1").arg(i), QStringLiteral("Имя"), QStringLiteral("Отчество"),
                    QStringLiteral("%1-%2-%3 %4")
                        .arg(i / 1000000 % 1000, 3, 10, QLatin1Char('0'))
                        .arg(i / 1000 % 1000, 3, 10, QLatin1Char('0'))
                        .arg(i % 1000, 3, 10, QLatin1Char('0'))
                        .arg(i % 100, 2, 10, QLatin1Char('0')),
                    i % 2 ? QStringLiteral("Ж") : QStringLiteral("М"),
                    QDate(1950 + i % 40, 1 + i % 12, 1 + i % 28)});
            u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_INDEX, AD_PFR) values (?, ?, ?)"),
                   {i, QStringLiteral("153000"),
                    QStringLiteral(",153000,Ивановская обл,,Иваново г,,Ленина ул,%1,,").arg(i % 90)});
            u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
                   {i, QString::number(kYear), QStringLiteral("111111111111")});
            u.exec(QStringLiteral("insert into PERS_EXT (IDN, GOD) values (?, ?)"), {i, kYear});
            for (int m = 1; m <= 6; ++m) {
                const double pay = 20000.0 + 13.37 * ((i + m) % 500);
                u.exec(
                    QStringLiteral(
                        "insert into ESN (IDN, GOD, MES, RABOTODAT, VSEGO, S14, S12, S11, N2, N3, DAYSBOLN, "
                        "DAYSNOZP, OBLAG_PFR2011) values (?, ?, ?, 1, ?, 0, ?, 0, ?, 0, ?, ?, ?)"),
                    {i, kYear, m, pay, pay * 0.16, pay * 0.06, (i + m) % 7, (i * m) % 3, pay});
            }
            u.exec(QStringLiteral(
                       "insert into STAJ (IDN, GOD, RAB, NOM_STAJ, DATE_BEGIN, DATE_END, TERR_USL, OSOB_USL, "
                       "ITS_OSN, ITS_DOP1, KOD_SPIS) values (?, ?, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
                   {i, kYear, QDate(kYear, 1, 1), QDate(kYear, 3, 31), QStringLiteral("РКС"),
                    i % 5 ? QString() : QStringLiteral("ЗП12Г"), QStringLiteral("СЕЗОН"), 12,
                    QStringLiteral("23200000-19756")});
            u.exec(
                QStringLiteral("insert into STAJ (IDN, GOD, RAB, NOM_STAJ, DATE_BEGIN, DATE_END, TERR_USL) "
                               "values (?, ?, 1, 2, ?, ?, ?)"),
                {i, kYear, QDate(kYear, 4, 1), QDate(kYear, 6, 30), QStringLiteral("РКС")});
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int employees = 5000, repeat = 1;
    if (!parseIntOptions(app.arguments().mid(1), {{QStringLiteral("--employees"), &employees},
                                                  {QStringLiteral("--repeat"), &repeat}})) {
        std::fprintf(stderr, "usage: bench_pfr_export [--employees N] [--repeat R]\n");
        return 2;
    }
    BenchDatabase db;
    QElapsedTimer timer;
    timer.start();
    fill(db.dm, employees);
    const double filling = timer.nsecsElapsed() / 1e9;

    pfr::PfrExportRequest request;
    request.year = kYear;
    request.employer = 1;
    request.period = *pfr::periodOfKey(QStringLiteral("h1"));
    request.format = pfr::Format::New5;
    request.exportDir = db.dir.filePath(QStringLiteral("engine"));
    const QString bareDir = db.dir.filePath(QStringLiteral("bare"));
    QDir().mkpath(bareDir);

    // Warm the engine (statements prepared, code pages loaded), as a second run on a workstation
    // finds them; --repeat runs it more often, for a profiler.
    for (int i = 0; i < repeat; ++i)
        pfr::writePfrExport(db.dm, request);
    // The best of three runs each: the machine is shared, and the least disturbed run is the one
    // that tells what the code costs.
    constexpr int kRuns = 3;
    const std::uint64_t requestsBefore = fb::requestCount();
    double engine = 1e9;
    pfr::PfrExportResult result;
    for (int i = 0; i < kRuns; ++i) {
        timer.restart();
        result = pfr::writePfrExport(db.dm, request);
        engine = std::min(engine, timer.nsecsElapsed() / 1e9);
    }
    const auto requests = (long long)(fb::requestCount() - requestsBefore) / kRuns;
    if (!result.ok()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result.files.error));
        return 1;
    }

    // The reads alone (the year's view is there in the program; here it is made for the run).
    CreateYearView(db.dm, 1, kYear);
    timer.restart();
    const auto people = pfr::readEmployees(db.dm, kYear, 1);
    const double readPeople = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const auto esn = pfr::readEsnYear(db.dm, kYear, 1);
    const double readEsn = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const auto periods = pfr::readWorkPeriods(db.dm, kYear, 1, QDate(kYear, 1, 1), QDate(kYear, 6, 30));
    const double readPeriods = timer.nsecsElapsed() / 1e9;
    double engineWithView = 1e9;
    pfr::PfrExportResult withView;
    for (int i = 0; i < kRuns; ++i) {
        timer.restart();
        withView = pfr::writePfrExport(db.dm, request);
        engineWithView = std::min(engineWithView, timer.nsecsElapsed() / 1e9);
    }

    QList<benchdbf::Table> tables;
    for (const QString& name : pfr::filesOf(request.format))
        tables.append(benchdbf::recordsOf(request.exportDir, name, pfr::fieldsOf(request.format, name),
                                          dbf::CodePage::Cp1251));
    benchdbf::bareLoop(bareDir, tables, dbf::CodePage::Cp1251); // warm
    double bare = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        timer.restart();
        benchdbf::bareLoop(bareDir, tables, dbf::CodePage::Cp1251);
        bare = std::min(bare, timer.nsecsElapsed() / 1e9);
    }

    for (const benchdbf::Table& t : tables) {
        if (benchdbf::bytes(QDir(request.exportDir).filePath(t.name)) !=
            benchdbf::bytes(QDir(bareDir).filePath(t.name))) {
            std::fprintf(stderr, "the engine and the bare loop wrote different tables: %s\n",
                         qPrintable(t.name));
            return 1;
        }
    }
    std::printf(
        "pension-fund report, format 5, first half-year, %d employees (%d exported, filled in %.1f s): "
        "engine %.3f s (%lld requests; best of 3), with the year's view in place %.3f s (reads: persons %.3f "
        "s, ESN "
        "%.3f s, periods %.3f s; best of 3), bare DBF loop %.3f s (best of 3), ratio %.2f (%.2f with the "
        "view)\n",
        employees, result.exported, filling, engine, requests, engineWithView, readPeople, readEsn,
        readPeriods, bare, engine / bare, engineWithView / bare);
    std::printf("read: %lld persons, %lld with ESN rows, %lld with periods; with the view %d exported\n",
                (long long)people.size(), (long long)esn.size(), (long long)periods.size(),
                withView.exported);
    return 0;
}
