// The conversion files written from a created database and read back by dbfread: what each
// table holds, a failed export leaving the previous set, and the batch command writing what the
// conversion page writes.
#include "core/registry.h"
#include "personnel/staj/conversion_export.h"
#include "personnel/staj/conversion_records.h"
#include "staj_fixture.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/main_window_env.h"
#include "support/test_env.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace staj;

// Supplies the UPI requisites that the database itself does not hold. The first test expects them
// verbatim: taxOffice as KODGNI, directorInn as INNRUK, and the date as DVIDRUK "2001-05-04".
UpiRequisites requisites() {
    UpiRequisites r;
    r.taxOffice = QStringLiteral("3702");
    r.directorInn = QStringLiteral("370200000001");
    r.directorDocument = QStringLiteral("ПАСПОРТ РФ,24 00 000001");
    r.directorDocumentDate = QDate(2001, 5, 4);
    return r;
}

// Each test gets a fresh TestDb. UPI is written under the NP2003/BASE2003 folder, while the people
// and periods tables go to the folder "1", so the two paths are checked separately.
class StajExport : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm() { return db.dm(); }
    QString exportDir() { return db.home().file(QStringLiteral("1")); }
    QString baseDir() { return db.home().file(QStringLiteral("NP2003/BASE2003")); }
    // Asks for year 2012 and employer 1, with the requisites above; the fixture data is built for
    // this employer.
    ConversionExportRequest request() { return {2012, 1, exportDir(), baseDir(), requisites()}; }
    QString upi() { return QDir(baseDir()).filePath(kUpiFile); }
    QString people() { return QDir(exportDir()).filePath(kPeopleFile); }
    QString periods() { return QDir(exportDir()).filePath(kPeriodsFile); }
    // Takes a snapshot of the three tables in the order UPI, people, periods. The later indexes
    // before[0] and before[1] rely on this order.
    QList<QByteArray> bytes() { return {dbfread::bytesOf(upi()), dbfread::bytesOf(people()), dbfread::bytesOf(periods())}; }
};

TEST_F(StajExport, TheThreeTablesHoldTheEmployerThePeopleAndTheirPeriods) {
    stajfix::addConversionData(dm());
    const ReportResult result = writeConversionFiles(dm(), request());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // The result lists the written paths in the same order as bytes(): UPI first, then people,
    // then periods.
    EXPECT_EQ(result.paths, (QStringList{upi(), people(), periods()}));

    const dbfread::Table u = dbfread::read(upi());
    EXPECT_EQ(u.ldid(), 38); // CP866
    ASSERT_EQ(u.count(), 1);
    const QJsonObject e = u.record(0);
    const QJsonObject fixed{{"TIPRAB", "Ю"},     {"NAORG", "ООО \"Текстиль\""}, {"KODGNI", "3702"},
                            {"INN", "3702000111"}, {"KPPU", "370201001"},     {"REGPF", "041-001-000123"},
                            {"VIDFIN", "П"},     {"DOLRUK", "директор"},      {"FIORUK", "ПЕТРОВ,ПЁТР,ПЕТРОВИЧ"},
                            {"INNRUK", "370200000001"}, {"DVIDRUK", "2001-05-04"}, {"FIOGB", "СИДОРОВА,АННА,ИВАНОВНА"},
                            {"GODSVED", "2003"}, {"KOLSTR", 56},              {"LEFTOT", 1},
                            {"RAZMSK", 0},       {"DI", "2003-07-06"},        {"SORTS", 1},
                            {"SORTK", 2},        {"INSTR", 2},                {"ZPMES", 6},
                            {"KODIR", "D"},      {"AVTSPR", "+"},             {"PROCESN", 35.6},
                            {"PROCPFR", 14},     {"REGSKESN", "-"},           {"PACK", 1},
                            {"VERS", "7.00"},    {"KOLADV6", 1},              {"MAXPACK", 200},
                            {"ZAPZAP", "-"},     {"ZAP", 1},                  {"OGRN", ""}};
    // Checks the fixed UPI fields one key at a time, streaming the key so a failure names the
    // field that differs.
    for (auto it = fixed.begin(); it != fixed.end(); ++it)
        EXPECT_EQ(e[it.key()], it.value()) << it.key().toStdString();

    // The complete people of the employer's year: not the incomplete one, not one of another year.
    const dbfread::Table p = dbfread::read(people());
    ASSERT_EQ(p.count(), 2);
    const QJsonObject ivanova = p.record(0), smirnova = p.record(1);
    EXPECT_EQ(ivanova[u"NOM"], 10);
    EXPECT_EQ(ivanova[u"TABNOM"], 10);
    EXPECT_EQ(ivanova[u"DOK"].toString(), u"ПАСПОРТ РФ,24 01 123456");
    EXPECT_EQ(smirnova[u"DOK"].toString(), u"ПАСПОРТ СССР,II-ФО 654321");
    EXPECT_EQ(ivanova[u"INN"].toString(), u"370200112233");
    EXPECT_EQ(ivanova[u"GNI"].toString(), u"3702");
    EXPECT_EQ(smirnova[u"INN"].toString(), u""); // "N": none
    EXPECT_EQ(smirnova[u"GNI"].toString(), u"");
    EXPECT_EQ(ivanova[u"FAM"].toString(), u"Иванова");
    EXPECT_EQ(ivanova[u"DATEROG"].toString(), u"1960-04-12");
    EXPECT_EQ(ivanova[u"ADRES"].toString(), u",153000,Ивановская обл,,Иваново г,,Ленина ул,5,,12");
    EXPECT_EQ(ivanova[u"YESSZVK"], true);
    EXPECT_EQ(ivanova[u"NOLG"], false);
    EXPECT_EQ(ivanova[u"GNIA"].toString(), u"3702");
    EXPECT_EQ(ivanova[u"KODTUSL"].toString(), u"НЕТ");
    EXPECT_EQ(ivanova[u"TPFTRS"].toString(), u"и");
    EXPECT_EQ(ivanova[u"BPFRNOR"].toString(), u"д");
    // raw() reads the stored text untrimmed, so the spaces around "**** *" are checked as well: 14
    // + 6 + 20 = 40 characters in all.
    EXPECT_EQ(p.raw(0, QStringLiteral("OSHALL")), QString(14, u' ') + QStringLiteral("**** *") + QString(20, u' '));

    // Periods by employee, then date; names in capitals; the columns copied.
    const dbfread::Table t = dbfread::read(periods());
    // Three rows: Иванова (NOM 10) has two periods, sorted by start date, 1985 before 2000.
    // Смирнова (NOM 11) comes after her.
    ASSERT_EQ(t.count(), 3);
    const struct {
        int nom;
        const char *org, *prof, *start;
    } expected[] = {{10, "ПРЯДИЛЬНАЯ ФАБРИКА", "МОТАЛЬЩИЦА", "1985-09-01"},
                    {10, "ОАО ДАЛЬВЕР", "ТКАЧ", "2000-03-15"},
                    {11, "АООТ ДАЛЬВЕР", "ТКАЧ", "1993-01-01"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject r = t.record(i);
        EXPECT_EQ(r[u"NOM"], expected[i].nom);
        EXPECT_EQ(r[u"NAORG"], QString::fromUtf8(expected[i].org));
        EXPECT_EQ(r[u"DOLGN"], QString::fromUtf8(expected[i].prof));
        EXPECT_EQ(r[u"ST"], QString::fromLatin1(expected[i].start));
        EXPECT_EQ(r[u"VIDDE"].toString(), u"РАБОТА");
        EXPECT_EQ(r[u"PER"], 1);
        EXPECT_EQ(r[u"TERR"].toString(), u"РКС");
        EXPECT_EQ(r[u"KOEF"], 1.5);
        EXPECT_EQ(r[u"STDOP1"], 12);
        EXPECT_EQ(r[u"VSDOP3"], 3.25);
        EXPECT_EQ(r[u"KPOS"].toString(), u"23200000-19756");
        EXPECT_EQ(r[u"TIP"].toString(), u"");
        // An empty numeric column reads back as null, unlike STDOP1, which holds 12.
        EXPECT_TRUE(r[u"STDOP0"].isNull());
    }
    // Only Иванова's second period is checked for its end: it starts 2000-03-15 and ends
    // 2001-12-31.
    EXPECT_EQ(t.record(1)[u"FN"].toString(), u"2001-12-31");
}

TEST_F(StajExport, AFailedExportLeavesThePreviousSet) {
    stajfix::addConversionData(dm());
    ASSERT_TRUE(writeConversionFiles(dm(), request()).ok());
    // The first successful export is the "previous set". Its bytes and the folder listings are
    // kept so each failure below can be compared against them.
    const QList<QByteArray> before = bytes();
    const QStringList exportFiles = dbfread::filesIn(exportDir()), baseFiles = dbfread::filesIn(baseDir());
    // What a new export would change in every table.
    stajfix::addPerson(dm(), {14, "Новикова", "Зоя", "Ильинична", "24 05", "333333", "370200121212"});
    stajfix::addConversionPeriod(dm(), 14, 1, 1, 7, QDate(1999, 1, 1), QDate(1999, 12, 31));

    // A surname too long for its field (a person's name is never cut).
    dm().runUnitOrThrow([](UnitOfWork& u) {
        // Thirty letters overflow FAM. The export must fail, name the field, and leave the three
        // files' bytes unchanged. The folder listings must also match, so no extra file is left
        // behind.
        u.exec(QStringLiteral("update PERSONAL set FAM=? where IDN=14"), {QString(30, u'Я')});
    });
    const ReportResult tooLong = writeConversionFiles(dm(), request());
    EXPECT_FALSE(tooLong.ok());
    EXPECT_TRUE(tooLong.error.contains(u"FAM")) << tooLong.error.toStdString();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(dbfread::filesIn(exportDir()), exportFiles);
    EXPECT_EQ(dbfread::filesIn(baseDir()), baseFiles);

    // A folder where the last table goes.
    dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update PERSONAL set FAM=? where IDN=14"), {QStringLiteral("Новикова")});
    });
    // Moves the periods table aside and puts a directory at its path, so only the last table
    // cannot be written. UPI and people must still hold the previous bytes, which shows the
    // earlier tables were not replaced either.
    QFile::rename(periods(), periods() + QStringLiteral(".kept"));
    ASSERT_TRUE(QDir().mkpath(periods()));
    const ReportResult blocked = writeConversionFiles(dm(), request());
    EXPECT_FALSE(blocked.ok());
    EXPECT_FALSE(blocked.error.isEmpty());
    EXPECT_EQ(dbfread::bytesOf(upi()), before[0]);
    EXPECT_EQ(dbfread::bytesOf(people()), before[1]);
    // Still two people, so Новикова, added after the first export, did not reach the kept people
    // table.
    EXPECT_EQ(dbfread::read(people()).count(), 2);
}

TEST(StajExportWindowAndBatch, TheBatchCommandWritesWhatTheConversionPageWrites) {
    // Opens the main window on a created database with employer 1. The registry values written
    // next are the settings that both the conversion page and the batch command use here.
    MainWindowEnv env(MainWindowEnv::Data::Created, 1);
    Registry registry;
    const QString windowDir = env.home().file(QStringLiteral("window")), batchDir = env.home().file(QStringLiteral("batch"));
    registry.write(reg::Common, QStringLiteral("ExportDBF"), windowDir);
    registry.write(kStajKey, QStringLiteral("TaxOffice"), QStringLiteral("3702"));
    // Stored as "04.05.2001"; it must come out in DVIDRUK as "2001-05-04".
    registry.write(kStajKey, QStringLiteral("DirectorDocumentDate"), QStringLiteral("04.05.2001"));
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    stajfix::addConversionData(env.dm());

    auto* menu = env.window().findChild<QMenu*>(QStringLiteral("PopupKorrStaj"));
    ASSERT_NE(menu, nullptr);
    QAction* exportItem = menu->findChild<QAction*>(QStringLiteral("DBF1"));
    ASSERT_NE(exportItem, nullptr);
    EXPECT_EQ(exportItem->text(), u"Экпорт в DBF");
    exportItem->trigger();
    // No dialog message means the page's export neither failed nor asked anything.
    EXPECT_EQ(env.dialogs().messages, QStringList());
    // The page writes UPI into the default base folder. The batch run below passes no --base, so
    // it rewrites this same file, and its bytes must match the page's.
    const QString upiPath = QDir(defaultConversionBaseDir()).filePath(kUpiFile);
    const QByteArray windowUpi = dbfread::bytesOf(upiPath);
    ASSERT_FALSE(windowUpi.isEmpty());
    EXPECT_EQ(dbfread::read(upiPath).record(0)[u"DVIDRUK"].toString(), u"2001-05-04");

    // Neither --main nor --base is given; the command must find the window's database and the
    // default base folder itself.
    const CliRun run = runCliWith({QStringLiteral("export-staj"), QStringLiteral("--year"), QStringLiteral("2012"),
                                   QStringLiteral("--employer"), QStringLiteral("1"), QStringLiteral("--out"), batchDir});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QDir(batchDir).filePath(kPeriodsFile))) << run.out.toStdString();
    EXPECT_EQ(dbfread::bytesOf(upiPath), windowUpi);
    // The page writes people and periods into the conversion subfolder under ExportDBF. The batch
    // run writes them straight into the folder named by --out.
    for (const QString& name : {kPeopleFile, kPeriodsFile}) {
        SCOPED_TRACE(name.toStdString());
        // The conversion's own folder under the export folder.
        const QByteArray fromWindow = dbfread::bytesOf(QDir(windowDir).filePath(kConversionSubfolder + u'/' + name));
        // The size check keeps the equality below from passing on two empty reads.
        EXPECT_GT(fromWindow.size(), 100);
        EXPECT_EQ(dbfread::bytesOf(QDir(batchDir).filePath(name)), fromWindow);
    }

    // A wrong command line and a refusal.
    EXPECT_EQ(runCliWith({QStringLiteral("export-staj"), QStringLiteral("--employer"), QStringLiteral("1")}).code, 2);
    // Employer 7 is not in the data, so the export is refused and the run ends with 1.
    const CliRun missing = runCliWith({QStringLiteral("export-staj"), QStringLiteral("--year"), QStringLiteral("2012"),
                                       QStringLiteral("--employer"), QStringLiteral("7"), QStringLiteral("--out"), batchDir});
    EXPECT_EQ(missing.code, 1);
}

} // namespace
