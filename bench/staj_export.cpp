// The conversion export of the work history for N employees (default 5 000) with P periods each
// (default 5): the engine the conversion page and `veltron-cli export-staj` use (its reads joined
// into one query per table, the three DBF files written and moved into place together), beside a
// bare loop writing the same records through the DBF layer from memory. Prints both times and
// the ratio, and fails when the two sets of files differ.

#include "bench_database.h"
#include "bench_options.h"

#include "data/fb/request_count.h"
#include "exports/dbf/file_set.h"
#include "personnel/staj/conversion_export.h"
#include "personnel/staj/conversion_records.h"
#include "personnel/staj/conversion_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Fills the database the export reads, in one unit of work through runUnitOrThrow: the employer
// row IDN=1, 20 organisations, 20 professions, and for each employee a PERSONAL row with its
// passport, address, work-time row and periodsEach history periods.
void fill(TDM& dm, int employees, int periodsEach) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        // These employer values are the same ones bareLoop puts in its employer map, and the byte
        // comparison in main depends on the two agreeing.
        u.exec(QStringLiteral("update RABOTODAT set NAIM_FULL=?, INN=?, KPP=?, PFR=?, ADRESS=?, DOLG_RUK=?, FIO_RUK=?, "
                              "FIO_BUH=? where IDN=1"),
               {QStringLiteral("ООО \"Текстиль\""), QStringLiteral("3702000111"), QStringLiteral("370201001"),
                QStringLiteral("041-001-000123"), QStringLiteral(",153000,Иваново г"), QStringLiteral("директор"),
                QStringLiteral("Петров Пётр Петрович"), QStringLiteral("Сидорова Анна Ивановна")});
        // The periods point into these twenty rows with 1 + (i + p) % 20 and 1 + p % 20, which
        // stay within 1..20; for example, i = 19 and p = 2 give ORG 2 and PROF 3.
        for (int o = 1; o <= 20; ++o) {
            u.exec(QStringLiteral("insert into SPR_ORGANIZATION (IDN, NAIM) values (?, ?)"),
                   {o, QStringLiteral("Организация номер %1").arg(o)});
            u.exec(QStringLiteral("insert into SPR_PROF (IDN, NAIM) values (?, ?)"), {o, QStringLiteral("профессия %1").arg(o)});
        }
        for (int i = 1; i <= employees; ++i) {
            // The INN is i zero-padded to eight digits after the prefix, and the birth date cycles
            // with i; for example, i = 42 gives "370200000042" and 1952-07-15.
            u.exec(QStringLiteral("insert into PERSONAL (IDN, FAM, IMA, OTCH, INN, STR_NOMER, POL, DATE_ROJ, MESTO, "
                                  "KORR_STAJ) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("Фамилия%1").arg(i), QStringLiteral("Имя"), QStringLiteral("Отчество"),
                    QStringLiteral("3702%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("112-233-445 95"),
                    QStringLiteral("Ж"), QDate(1950 + i % 40, 1 + i % 12, 1 + i % 28), QStringLiteral("1"),
                    QStringLiteral("*")});
            // Every seventh employee (i % 7 == 0) gets the second series value, so the export
            // writes both values.
            u.exec(QStringLiteral("insert into PASP (IDN, P_SERIA, P_NOMER) values (?, ?, ?)"),
                   {i, i % 7 ? QStringLiteral("24 01") : QStringLiteral("II-ФО"), QString::number(100000 + i)});
            u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_PFR) values (?, ?)"),
                   {i, QStringLiteral(",153000,Ивановская обл,,Иваново г,,Ленина ул,%1,,").arg(i % 90)});
            u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
                   {i, QStringLiteral("2012"), QStringLiteral("111111111111")});
            // Periods are four years apart: p = 0 spans 1980-01-01..1983-12-31 and p = 1 spans
            // 1984..1987, so one employee's periods never overlap. With the default 5 periods, the
            // last one ends in 1999.
            for (int p = 0; p < periodsEach; ++p)
                u.exec(QStringLiteral("insert into KORR_STAJ (IDN, ID, ORG, PROF, VIDDE, B_DATE, E_DATE, TERR, KOEF, "
                                      "STDOP1, KPOS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {i, p + 1, 1 + (i + p) % 20, 1 + p % 20, QStringLiteral("РАБОТА"), QDate(1980 + 4 * p, 1, 1),
                        QDate(1983 + 4 * p, 12, 31), QStringLiteral("РКС"), 1.5, p, QStringLiteral("23200000-19756")});
        }
    });
}

// The same three tables from records made in memory, as fast as the DBF layer writes them.
void bareLoop(const QString& exportDir, const QString& baseDir, int employees, int periodsEach,
              const staj::UpiRequisites& requisites) {
    using namespace staj;
    // The three writers belong to one set, and the set.commit() at the end finishes them together.
    dbf::FileSet set;
    // The UPI file goes to the base directory and the other two go to the export directory,
    // matching request.baseDir and request.exportDir in main; all three use code page 866.
    dbf::Writer& upi = set.add(dbf::Writer::create(QDir(baseDir).filePath(kUpiFile), upiFields(), dbf::CodePage::Cp866));
    dbf::Writer& people =
        set.add(dbf::Writer::create(QDir(exportDir).filePath(kPeopleFile), peopleFields(), dbf::CodePage::Cp866));
    dbf::Writer& periods =
        set.add(dbf::Writer::create(QDir(exportDir).filePath(kPeriodsFile), periodFields(), dbf::CodePage::Cp866));
    const std::map<QString, dbf::Value> employer{
        {QStringLiteral("NAIM_FULL"), QStringLiteral("ООО \"Текстиль\"")}, {QStringLiteral("INN"), QStringLiteral("3702000111")},
        {QStringLiteral("KPP"), QStringLiteral("370201001")},             {QStringLiteral("PFR"), QStringLiteral("041-001-000123")},
        {QStringLiteral("ADRESS"), QStringLiteral(",153000,Иваново г")},   {QStringLiteral("DOLG_RUK"), QStringLiteral("директор")},             {QStringLiteral("FIO_RUK"), QStringLiteral("Петров Пётр Петрович")},
        {QStringLiteral("FIO_BUH"), QStringLiteral("Сидорова Анна Ивановна")}};
    // upiRecord asks the lambda for each column by name, and a column missing from the map gets a
    // default dbf::Value().
    upi.append(upiRecord([&](const QString& c) { const auto it = employer.find(c); return it == employer.end() ? dbf::Value() : it->second; },
                         requisites));
    // Each person's map joins the values that fill spreads over PERSONAL, PASP and ADRESSES, keyed
    // by the column names the record builders ask for, in IDN order.
    for (int i = 1; i <= employees; ++i) {
        const std::map<QString, dbf::Value> person{
            {QStringLiteral("IDN"), i},
            {QStringLiteral("FAM"), QStringLiteral("Фамилия%1").arg(i)},
            {QStringLiteral("IMA"), QStringLiteral("Имя")},
            {QStringLiteral("OTCH"), QStringLiteral("Отчество")},
            {QStringLiteral("STR_NOMER"), QStringLiteral("112-233-445 95")},
            {QStringLiteral("INN"), QStringLiteral("3702%1").arg(i, 8, 10, QLatin1Char('0'))},
            {QStringLiteral("DATE_ROJ"), QDate(1950 + i % 40, 1 + i % 12, 1 + i % 28)},
            {QStringLiteral("P_SERIA"), i % 7 ? QStringLiteral("24 01") : QStringLiteral("II-ФО")},
            {QStringLiteral("P_NOMER"), QString::number(100000 + i)},
            {QStringLiteral("AD_PFR"), QStringLiteral(",153000,Ивановская обл,,Иваново г,,Ленина ул,%1,,").arg(i % 90)},
            {QStringLiteral("MESTO"), QStringLiteral("1")},
            {QStringLiteral("POL"), QStringLiteral("Ж")}};
        // The tax office passed here is the same requisites value that main sets on the request,
        // so both sides get it.
        people.append(personRecord([&](const QString& c) { const auto it = person.find(c); return it == person.end() ? dbf::Value() : it->second; },
                                   requisites.taxOffice));
    }
    // Periods go employee by employee, each in ID order. Organisation and profession come as names
    // (ORG_NAME, PROF_NAME) built from the same indexes that fill stores as ids.
    for (int i = 1; i <= employees; ++i)
        for (int p = 0; p < periodsEach; ++p) {
            const std::map<QString, dbf::Value> period{
                {QStringLiteral("IDN"), i},
                {QStringLiteral("ID"), p + 1},
                {QStringLiteral("B_DATE"), QDate(1980 + 4 * p, 1, 1)},
                {QStringLiteral("E_DATE"), QDate(1983 + 4 * p, 12, 31)},
                {QStringLiteral("ORG_NAME"), QStringLiteral("Организация номер %1").arg(1 + (i + p) % 20)},
                {QStringLiteral("PROF_NAME"), QStringLiteral("профессия %1").arg(1 + p % 20)},
                {QStringLiteral("VIDDE"), QStringLiteral("РАБОТА")},
                {QStringLiteral("TERR"), QStringLiteral("РКС")},
                {QStringLiteral("KOEF"), 1.5},
                {QStringLiteral("STDOP1"), p},
                {QStringLiteral("KPOS"), QStringLiteral("23200000-19756")}};
            // A column that is not in the map, such as one with no value in fill, comes back as an
            // empty dbf::Value.
            periods.append(periodRecord([&](const QString& c) { const auto it = period.find(c); return it == period.end() ? dbf::Value() : it->second; }));
        }
    set.commit();
}

// Returns the whole file, or an empty array if it cannot be opened, so a missing file compares
// equal only to another missing or empty one.
QByteArray body(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Fills the database, runs the engine and the bare loop once to warm them, then times the engine,
// its reads alone and the bare loop, and compares the files byte for byte.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int employees = 5000, periodsEach = 5;
    if (!parseIntOptions(app.arguments().mid(1), {{QStringLiteral("--employees"), &employees},
                                                  {QStringLiteral("--periods"), &periodsEach}})) {
        std::fprintf(stderr, "usage: bench_staj_export [--employees N] [--periods P]\n");
        return 2;
    }
    BenchDatabase db;
    fill(db.dm, employees, periodsEach);
    // The engine writes into the "engine" and "engine-base" folders, which are kept apart from the
    // bare loop's, so both sets of files exist side by side for the comparison.
    staj::ConversionExportRequest request{2012, 1, db.dir.filePath(QStringLiteral("engine")),
                                          db.dir.filePath(QStringLiteral("engine-base")), {}};
    request.requisites.taxOffice = QStringLiteral("3702");
    const QString bareDir = db.dir.filePath(QStringLiteral("bare")), bareBase = db.dir.filePath(QStringLiteral("bare-base"));
    QDir().mkpath(bareDir);
    QDir().mkpath(bareBase);

    // Warm both paths once (the first run prepares statements and loads the code pages).
    staj::writeConversionFiles(db.dm, request);
    // The bare loop's second run rewrites the same files.
    bareLoop(bareDir, bareBase, employees, periodsEach, request.requisites);

    // The request counter is read around the timed export only, so the printed count leaves out
    // the warm-up's requests.
    const std::uint64_t requestsBefore = fb::requestCount();
    QElapsedTimer timer;
    timer.start();
    const ReportResult result = staj::writeConversionFiles(db.dm, request);
    // nsecsElapsed() divided by 1e9 gives seconds.
    const double engine = timer.nsecsElapsed() / 1e9;
    const auto requests = (long long)(fb::requestCount() - requestsBefore);
    if (!result.ok()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result.error));
        return 1;
    }
    timer.restart();
    // Reads the same year and employer without writing anything, which gives the database share of
    // the engine's time.
    staj::loadConversionSource(db.dm, 2012, 1);
    const double reading = timer.nsecsElapsed() / 1e9;
    timer.restart();
    // This run produces the bare files that are compared with the engine's timed output.
    bareLoop(bareDir, bareBase, employees, periodsEach, request.requisites);
    const double bare = timer.nsecsElapsed() / 1e9;

    // The same records: the tables agree past their headers (whose dates are today's in both).
    for (const auto& [a, b] : {std::pair{QDir(request.baseDir).filePath(staj::kUpiFile), QDir(bareBase).filePath(staj::kUpiFile)},
                               std::pair{QDir(request.exportDir).filePath(staj::kPeopleFile), QDir(bareDir).filePath(staj::kPeopleFile)},
                               std::pair{QDir(request.exportDir).filePath(staj::kPeriodsFile), QDir(bareDir).filePath(staj::kPeriodsFile)}}) {
        const QByteArray x = body(a), y = body(b);
        if (x != y) {
            // at ends at the first differing byte, or at the shorter length when one file is a
            // prefix of the other; for example, "abcd" against "abxd" gives 2, and "ab" against
            // "abc" gives 2.
            qsizetype at = 0;
            while (at < x.size() && at < y.size() && x[at] == y[at])
                ++at;
            std::fprintf(stderr, "the engine and the bare loop wrote different tables: %s (from byte %lld)\n",
                         qPrintable(QFileInfo(a).fileName()), (long long)at);
            return 1;
        }
    }
    std::printf("conversion export, %d employees x %d periods: engine %.3f s (%lld requests; the reads alone %.3f s), "
                "bare DBF loop %.3f s, ratio %.2f\n",
                employees, periodsEach, engine, requests, reading, bare, engine / bare);
    return 0;
}
