// The conversion files for the employers and lists as shipped: names longer than the conversion
// program's fields (the employer's full name is 62–83 characters against NAORG's 48, professions
// run past DOLGN's 20), a folder of its own beside the income-tax export's table of the same name,
// the people left out said by name, and a full disk blamed on no one. Read back by dbfread.
#include "core/logs.h"
#include "core/registry.h"
#include "exports/dbf/writer.h"
#include "exports/folder_lock.h"
#include "exports/full_disk.h"
#include "personnel/staj/conversion_export.h"
#include "personnel/staj/conversion_records.h"
#include "staj_fixture.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace staj;

// The full names of the employers the program ships (the created database's and the demo's).
const QString kShippedFull = QStringLiteral("Общество с ограниченной ответственностью Торгово-промышленная "
                                            "мануфактура \"Орлеста\"");
const QString kShippedShort = QStringLiteral("ООО ТПМ \"Орлеста\"");

class StajConversionFit : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm() { return db.dm(); }
    QString exportDir() { return db.home().file(QStringLiteral("1/KONVERT")); }
    QString baseDir() { return db.home().file(QStringLiteral("NP2003/BASE2003")); }
    ConversionExportRequest request() { return {2012, 1, exportDir(), baseDir(), {}}; }

    void setNames(const QString& full, const QString& brief, const QString& post) {
        dm().runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral("update RABOTODAT set NAIM_FULL=?, NAIM_SHORT=?, DOLG_RUK=? where IDN=1"),
                   {full, brief, post});
        });
    }
    void nameProfession(int idn, const QString& name) {
        dm().runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral("update SPR_PROF set NAIM=? where IDN=?"), {name, idn});
        });
    }
    void nameOrganisation(int idn, const QString& name) {
        dm().runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral("update SPR_ORGANIZATION set NAIM=? where IDN=?"), {name, idn});
        });
    }
};

// Each row: the employer's names and post, a profession and an organisation name, and what the
// tables hold then. Before, any of the long ones stopped the whole export on its field ("Значение
// … не помещается в поле NAORG (ширина 48)"), so no employer shipped could convert.
TEST_F(StajConversionFit, NamesTooLongAreShortenedOrCutAndEveryOneIsSaid) {
    stajfix::addConversionData(dm());
    const QString fits48 = QString(48, u'Ф');
    const struct {
        const char* what;
        QString full, brief, post, profession, organisation;
        QString naorg, dolruk, dolgn, trstaOrg;
        int warnings; // said in the run's output
    } cases[] = {
        {"everything fits", fits48, kShippedShort, QStringLiteral("Генеральный директор"), QString(20, u'т'),
         QString(48, u'о'), fits48, QStringLiteral("Генеральный директор"), QString(20, u'Т'), QString(48, u'О'), 0},
        {"the shipped employer: its short name", kShippedFull, kShippedShort, QStringLiteral("директор"),
         QStringLiteral("ткач"), QStringLiteral("ОАО Дальвер"), kShippedShort, QStringLiteral("директор"),
         QStringLiteral("ТКАЧ"), QStringLiteral("ОАО ДАЛЬВЕР"), 1},
        {"a full name one over, no short name: cut", QString(49, u'Ф'), QString(), QStringLiteral("директор"),
         QStringLiteral("ткач"), QStringLiteral("ОАО Дальвер"), fits48, QStringLiteral("директор"),
         QStringLiteral("ТКАЧ"), QStringLiteral("ОАО ДАЛЬВЕР"), 1},
        {"both names too long: the short one cut", kShippedFull, QString(50, u'К'), QStringLiteral("директор"),
         QStringLiteral("ткач"), QStringLiteral("ОАО Дальвер"), QString(48, u'К'), QStringLiteral("директор"),
         QStringLiteral("ТКАЧ"), QStringLiteral("ОАО ДАЛЬВЕР"), 2},
        {"long post, profession and organisation", kShippedShort, QString(), QStringLiteral("Исполнительный директор"),
         QStringLiteral("Оператор мотального оборудования"),
         QStringLiteral("Акционерное общество открытого типа \"Дальверская прядильная фабрика\""), kShippedShort,
         QStringLiteral("Исполнительный дирек"), QStringLiteral("ОПЕРАТОР МОТАЛЬНОГО"),
         QStringLiteral("АКЦИОНЕРНОЕ ОБЩЕСТВО ОТКРЫТОГО ТИПА \"ДАЛЬВЕРСКАЯ"), 1 + 2 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setNames(c.full, c.brief, c.post);
        // Profession 7 and organisation 1 are those of Иванова's period of 2000 and Смирнова's
        // periods (7 at organisation 5): two periods take profession 7, one organisation 1.
        nameProfession(7, c.profession);
        nameOrganisation(1, c.organisation);
        const ConversionExportResult result = writeConversionFiles(dm(), request());
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.warnings.size(), c.warnings) << result.warnings.join(u'\n').toStdString();

        const dbfread::Table upi = dbfread::read(QDir(baseDir()).filePath(kUpiFile));
        EXPECT_EQ(upi.record(0)[u"NAORG"].toString(), c.naorg);
        EXPECT_EQ(upi.record(0)[u"DOLRUK"].toString(), c.dolruk);
        const dbfread::Table periods = dbfread::read(QDir(exportDir()).filePath(kPeriodsFile));
        ASSERT_EQ(periods.count(), 3);
        // By employee, then date: Иванова's period at organisation 1 with profession 7 is her second.
        EXPECT_EQ(periods.record(1)[u"DOLGN"].toString(), c.dolgn);
        EXPECT_EQ(periods.record(1)[u"NAORG"].toString(), c.trstaOrg);
        EXPECT_EQ(periods.record(2)[u"DOLGN"].toString(), c.dolgn);
    }
}

// What the clerk and the batch run are told: the table, whose record and what was cut to what.
TEST_F(StajConversionFit, TheRunListsEveryCutWithTheTableAndThePerson) {
    stajfix::addConversionData(dm());
    setNames(kShippedFull, kShippedShort, QStringLiteral("директор"));
    nameProfession(7, QStringLiteral("Оператор мотального оборудования"));
    const ConversionExportResult result = writeConversionFiles(dm(), request());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.warnings.size(), 3) << result.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(result.warnings[0].startsWith(QStringLiteral("UPI.DBF: Полное наименование работодателя")));
    EXPECT_TRUE(result.warnings[0].contains(kShippedShort));
    EXPECT_TRUE(result.warnings[1].startsWith(QStringLiteral("TRSTA.DBF, Иванова Мария Петровна, период 1: ")))
        << result.warnings[1].toStdString();
    EXPECT_TRUE(result.warnings[1].contains(QStringLiteral("DOLGN")));
    EXPECT_TRUE(result.warnings[1].contains(QStringLiteral("ОПЕРАТОР МОТАЛЬНОГО ОБОРУДОВАНИЯ")));
    EXPECT_TRUE(result.warnings[2].startsWith(QStringLiteral("TRSTA.DBF, Смирнова Ольга Ивановна, период 1: ")));
    EXPECT_TRUE(conversionReport(result).contains(result.warnings[2]));

    const CliRun run = runCliWith({QStringLiteral("export-staj"), QStringLiteral("--year"), QStringLiteral("2012"),
                                   QStringLiteral("--employer"), QStringLiteral("1"), QStringLiteral("--out"), exportDir(),
                                   QStringLiteral("--base"), baseDir(), QStringLiteral("--main"), db.path()});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    for (const QString& w : result.warnings)
        EXPECT_TRUE(run.out.contains(QStringLiteral("warning: ") + w)) << run.out.toStdString();
}

// The conversion writes into its own folder under the export folder, so the income-tax export's
// pers0001.dbf there is not touched; a pers0001.dbf of another field list in its own folder is
// replaced, never filled. Before, both wrote the export folder's pers0001.dbf, and a rewrite kept
// the field list found there: the conversion then failed on "нет поля NOM".
TEST_F(StajConversionFit, ItsOwnFolderAndATableOfAnotherLayoutReplaced) {
    stajfix::addConversionData(dm());
    const QString exportFolder = db.home().file(QStringLiteral("export"));
    Registry().write(reg::Common, QStringLiteral("ExportDBF"), exportFolder);
    const ConversionExportRequest fromSettings = sessionConversionRequest();
    EXPECT_EQ(QDir::cleanPath(fromSettings.exportDir), QDir(exportFolder).filePath(QStringLiteral("KONVERT")));

    const QList<dbf::Field> incomeTaxLayout = {dbf::Field::text("INNFL", 12), dbf::Field::text("FAMFL", 40),
                                               dbf::Field::number("SUMMA", 15, 2)};
    const auto writeIncomeTaxTable = [&](const QString& folder) {
        QDir().mkpath(folder);
        dbf::Writer w = dbf::Writer::create(QDir(folder).filePath(kPeopleFile), incomeTaxLayout, dbf::CodePage::Cp866);
        w.append({{"INNFL", u"370200112233"}, {"FAMFL", u"Иванова"}});
        w.commit();
        return dbfread::bytesOf(QDir(folder).filePath(kPeopleFile));
    };
    const QByteArray incomeTax = writeIncomeTaxTable(exportFolder);
    writeIncomeTaxTable(fromSettings.exportDir);

    ConversionExportRequest r = request();
    r.exportDir = fromSettings.exportDir;
    const ConversionExportResult result = writeConversionFiles(dm(), r);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(dbfread::bytesOf(QDir(exportFolder).filePath(kPeopleFile)), incomeTax);
    const dbfread::Table people = dbfread::read(QDir(fromSettings.exportDir).filePath(kPeopleFile));
    EXPECT_EQ(people.fieldNames().mid(0, 3), (QStringList{"NOM", "TABNOM", "INN"}));
    EXPECT_FALSE(people.fieldNames().contains(QStringLiteral("INNFL")));
    ASSERT_EQ(people.count(), 2);
    EXPECT_EQ(people.record(0)[u"FAM"].toString(), QStringLiteral("Иванова"));
}

// Someone with complete periods but no passport or no address row is left out by name and why;
// the batch run then ends with 1. Before, such people were left out without a word. Nobody at all
// writes nothing.
TEST_F(StajConversionFit, PeopleLeftOutAreNamedAndNobodyWritesNothing) {
    const ConversionExportResult empty = writeConversionFiles(dm(), request());
    EXPECT_FALSE(empty.ok());
    EXPECT_TRUE(empty.error.contains(QStringLiteral("Нет сотрудников"))) << empty.error.toStdString();
    EXPECT_TRUE(dbfread::filesIn(exportDir()).isEmpty());
    EXPECT_TRUE(dbfread::filesIn(baseDir()).isEmpty());

    stajfix::addConversionData(dm());
    stajfix::addPerson(dm(), {20, "Орлова", "Нина", "Юрьевна", "24 09", "999999", "370200999999"});
    stajfix::addPerson(dm(), {21, "Зайцева", "Лидия", "Петровна", "24 08", "888888", "370200888888"});
    stajfix::addConversionPeriod(dm(), 20, 1, 1, 7, QDate(1990, 1, 1), QDate(1995, 12, 31));
    dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("delete from PASP where IDN=20"));
        u.exec(QStringLiteral("delete from ADRESSES where IDN=21"));
    });
    const ConversionExportResult result = writeConversionFiles(dm(), request());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.leftOut, (QStringList{QStringLiteral("Орлова Нина Юрьевна: нет паспорта"),
                                           QStringLiteral("Зайцева Лидия Петровна: нет адреса")}));
    EXPECT_EQ(dbfread::read(QDir(exportDir()).filePath(kPeopleFile)).count(), 2);
    EXPECT_EQ(dbfread::read(QDir(exportDir()).filePath(kPeriodsFile)).count(), 3);

    const CliRun run = runCliWith({QStringLiteral("export-staj"), QStringLiteral("--year"), QStringLiteral("2012"),
                                   QStringLiteral("--employer"), QStringLiteral("1"), QStringLiteral("--out"), exportDir(),
                                   QStringLiteral("--base"), baseDir(), QStringLiteral("--main"), db.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("left out: Орлова Нина Юрьевна: нет паспорта"))) << run.out.toStdString();
}

// A full disk is the disk's fault: the message names the table being written and says the disk
// is full, the error log has it, and no employee is named. Before, the library's "Failure writing
// DBF record" went to standard error and the clerk read the temporary's name, after a person's.
TEST_F(StajConversionFit, AFullDiskIsSaidAndBlamedOnNoOne) {
    fulldisk::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here: " << disk.whyNot().toStdString();
    stajfix::addConversionData(dm());
    ConversionExportRequest r = request();
    r.exportDir = QDir(disk.path()).filePath(QStringLiteral("KONVERT"));
    r.baseDir = QDir(disk.path()).filePath(QStringLiteral("BASE2003"));
    QDir().mkpath(r.exportDir);
    QDir().mkpath(r.baseDir);
    const exports::FolderLock held(QStringList{r.exportDir, r.baseDir});
    ASSERT_TRUE(disk.fill());

    const ConversionExportResult result = writeConversionFiles(dm(), r);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, QStringLiteral("Не удалось записать файл ") + QDir(r.baseDir).filePath(kUpiFile) +
                                QStringLiteral(": на диске нет места"));
    for (const char* name : {"Иванова", "Смирнова"})
        EXPECT_FALSE(result.error.contains(QString::fromUtf8(name)));
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(result.error));
    EXPECT_EQ(dbfread::filesIn(r.exportDir), QStringList{QStringLiteral(".veltron.lock")});
}

} // namespace
