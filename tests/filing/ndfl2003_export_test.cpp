// The DBF file of the 2003 report: filled from the year's register of the employer for the people
// his person table counts in the year and has not marked "X", read back by dbfread (code page,
// field list, every value of a record, OBSHDOX from the income text); nothing to write and a text
// that cannot be read leave the previous file; the batch verb and the administrator's window write
// the same file.
#include "app/TF_Main.h"
#include "core/session.h"
#include "data/schema.h"
#include "filing/export_folder.h"
#include "filing/ndfl/ndfl2003_export.h"
#include "filing/ndfl/ndfl2003_layout.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/main_window_env.h"
#include "support/test_env.h"

#include "exports/dbf/writer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// One register row and its person-table entry. The employer and year pick the tables
// GNI<year>_<employer> and PERSONAL<employer>. nioblsumm is written to OBLSUMM and NIOBLSUMM as it
// is, and to SGDSUMM with 100 added: Алексеева's 1950.07 gives SGDSUMM 2050.07, which the first
// file test reads back.
struct RegisterRow {
    int employer, year, idn, nref;
    const char* inn;
    const char* famfl;
    const char* doxodvid;
    double nioblsumm, nuoblsumm;
    const char* inYear; // PERSONAL<employer>.Y<year>
    const char* mark;   // PERSONAL<employer>.GNI<year>; nullptr: never set
};

// Алексеева with a taxpayer number, Борисов without, Васильева with "N"; Григорьева marked "X";
// Дмитриев counted in 2002 only; Егоров of employer 2.
const RegisterRow kRows[] = {
    {1, 2003, 1, 1, "370200112233", "Алексеева,Анна,Ивановна", "2000 15000.50", 1950.07, 1950, "Y", nullptr},
    {1, 2003, 2, 2, "", "Борисов,Борис,Борисович", "2000 8000.00", 1040, 1040, "Y", ""},
    {1, 2003, 3, 3, "N", "Васильева,Вера,Петровна", "", 0, 0, "Y", nullptr},
    {1, 2003, 4, 4, "370200445566", "Григорьева,Галина,Ивановна", "2000 500.00", 65, 65, "Y", "X"},
    {1, 2002, 5, 1, "370200778899", "Дмитриев,Дмитрий,Дмитриевич", "2000 700.00", 91, 91, "Y", nullptr},
    {2, 2003, 6, 1, "370200101010", "Егоров,Егор,Егорович", "2000 900.00", 117, 117, "Y", nullptr},
};

// Each test gets a fresh database holding all six rows of kRows, so every test sees both employers
// and both years. The export folder is only a path here: the export creates it, and the
// blank-table test makes it itself.
class Ndfl2003 : public ::testing::Test {
protected:
    void SetUp() override {
        for (const RegisterRow& r : kRows)
            add(r);
        out = db.home().file(QStringLiteral("export"));
    }

    // Document, birth date, address and certificate number are derived from idn, so each person's
    // values differ and can be traced. For idn 2 that gives the document "24 05 123452" and the
    // birth date 1970-03-07. The period tables are ensured before the unit that fills them.
    void add(const RegisterRow& r) {
        TDM& dm = db.dm();
        const QString reg =
            schema::ensurePeriodTable(dm, QStringLiteral("GNI{YEAR}_{EMPLOYER}"), r.year, 0, r.employer);
        const QString people =
            schema::ensurePeriodTable(dm, QStringLiteral("PERSONAL{EMPLOYER}"), 0, 0, r.employer);
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral(
                       "insert into %1 (idn, nref, innfl, famfl, kodudl, udlichn, daterojd, adrmzh, "
                       "nomstrsvid, statusfl, doxodvid, doxodmes, vuchet, sgdsumm, oblsumm, nioblsumm, "
                       "nuoblsumm, vozvimns, zachsum, dolgnp, dolgna, vziskimns, doximysh, datedok) values "
                       "(?, ?, ?, ?, 21, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?)")
                       .arg(reg),
                   {r.idn, r.nref, QString::fromUtf8(r.inn), QString::fromUtf8(r.famfl),
                    QStringLiteral("24 05 12345%1").arg(r.idn), QDate(1970, 3, 5).addDays(r.idn),
                    QStringLiteral(",153000,ИВАНОВСКАЯ ОБЛ,,ИВАНОВО Г,,ЛЕНИНА УЛ,%1,,").arg(r.idn),
                    QStringLiteral("0123456780%1").arg(r.idn), QString::fromUtf8(r.doxodvid),
                    QStringLiteral("01 1250.00;02 1250.00"), QStringLiteral("103-4800.00"), r.nioblsumm + 100,
                    r.nioblsumm, r.nioblsumm, r.nuoblsumm, QDate(2004, 3, 31)});
            // The person table keeps a Y<year> and GNI<year> column pair for each year. "update or
            // insert … matching (idn)" keeps one row per person, so another year's columns would
            // land on the same row. The surname is the part of famfl before its first comma. A
            // nullptr mark writes SQL null, not an empty string; Алексеева (null) and Борисов ("")
            // are both exported.
            const QString year = QString::number(r.year);
            u.exec(QStringLiteral(
                       "update or insert into %1 (idn, fam, y%2, gni%2) values (?, ?, ?, ?) matching (idn)")
                       .arg(people, year),
                   {r.idn, QString::fromUtf8(r.famfl).section(u',', 0, 0), QString::fromUtf8(r.inYear),
                    r.mark ? fb::Value(QString::fromUtf8(r.mark)) : fb::Value()});
        });
    }

    // The request writes into the fixture's shared folder. today is fixed at 2004-03-20, and the
    // file's header date is checked against it.
    ndfl::Ndfl2003Request request(int employer, int year = 2003) const {
        ndfl::Ndfl2003Request r;
        r.year = year;
        r.employer = employer;
        r.exportDir = out;
        r.today = QDate(2004, 3, 20);
        return r;
    }
    // The one file the 2003 export writes; every call with any employer or year overwrites this
    // same path.
    QString file() const { return out + QStringLiteral("/sp2003.dbf"); }

    TestDb db;
    QString out;
};

// Builds the expected field list in dbfread's JSON form from the layout's own fields, so the check
// follows the layout rather than a copy of it. The type is the field's one-letter DBF type code.
QJsonArray fieldList() {
    QJsonArray fields;
    for (const dbf::Field& f : ndfl::fields2003())
        fields.append(QJsonObject{{"name", f.name},
                                  {"type", QString(QChar(char(f.type)))},
                                  {"length", f.width},
                                  {"decimals", f.decimals}});
    return fields;
}

// Compares only the keys given, so a record may hold more fields than the expectation names. A
// mismatch is reported with its field name.
void expectFields(const QJsonObject& record, const QJsonObject& expected) {
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(record[it.key()], it.value()) << it.key().toStdString();
}

} // namespace

// From these cases: an empty text gives zero money, not no value. A two-space gap still reads the
// amount. A trailing word with no point is ignored. An amount without two decimals, with a
// grouping space or a minus sign, or followed by another point gives no value.
TEST(Ndfl2003Layout, TotalIncomeIsReadFromTheSixthCharacter) {
    const struct {
        const char* text;
        std::optional<Money> total;
    } cases[] = {
        {"2000 15000.50", Money::fromText(QStringLiteral("15000.50"))},
        {"2000 15000.50 руб.", std::nullopt}, // the last point is not the amount's
        {"2000 15000.50 руб", Money::fromText(QStringLiteral("15000.50"))},
        {"2000  7.05", Money::fromText(QStringLiteral("7.05"))},
        {"", Money()},
        {"2000 15000", std::nullopt},
        {"2000 15000.5", std::nullopt},
        {"2000 1 500.00", std::nullopt},
        {"2000 -15.00", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ndfl::totalIncomeOf(QString::fromUtf8(c.text)), c.total) << c.text;
}

// Of employer 1's five rows, three are written. Дмитриев's row is of 2002 and Григорьева is marked
// "X". The income 23000.50 is 15000.50 + 8000.00 + 0, the last from Васильева's empty income text.
TEST_F(Ndfl2003, TheFileHoldsThisEmployersPeopleOfTheYearInTheWindowsCodePage) {
    const ndfl::Ndfl2003Result result = ndfl::writeNdfl2003(db.dm(), request(1));
    ASSERT_TRUE(result.ok()) << result.files.error.toStdString();
    EXPECT_EQ(result.files.paths, QStringList{file()});
    EXPECT_EQ(result.exported, 3);
    EXPECT_EQ(result.income, Money::fromText(QStringLiteral("23000.50")));
    EXPECT_EQ(dbfread::filesIn(out), QStringList{QStringLiteral("sp2003.dbf")});

    const dbfread::Table t = dbfread::read(file());
    // Both the header's code-page byte and the encoding name dbfread reports are checked, so a
    // file with the right bytes but a wrong header marker fails.
    EXPECT_EQ(t.ldid(), 201);
    EXPECT_EQ(t.encoding(), QStringLiteral("cp1251"));
    EXPECT_EQ(t.json[u"date"].toArray(), (QJsonArray{2004, 3, 20}));
    EXPECT_EQ(t.fields(), fieldList());
    ASSERT_EQ(t.count(), 3);
    // With a taxpayer number the document, birth date and address stay empty.
    expectFields(t.record(0), {{"NREF", 1},
                               {"INNFL", "370200112233"},
                               {"STATUSFL", 1},
                               {"FAMFL", "Алексеева,Анна,Ивановна"},
                               {"KODUDL", QJsonValue::Null},
                               {"UDLICHN", ""},
                               {"DATEROJD", QJsonValue::Null},
                               {"ADRMZH", ""},
                               {"GRAJD", 643},
                               {"DOXODVID", "2000 15000.50"},
                               {"DOXODMES", "01 1250.00;02 1250.00"},
                               {"VUCHET", "103-4800.00"},
                               {"OBSHDOX", 15000.5},
                               {"SGDSUMM", 2050.07},
                               {"OBLSUMM", 1950.07},
                               {"NIOBLSUMM", 1950.07},
                               {"NUOBLSUMM", 1950},
                               {"NIOBSHSUM", 1950.07},
                               {"NUOBSHSUM", 1950},
                               {"VOZVIMNS", 0},
                               {"DATEDOK", "2004-03-31"}});
    // Without one (empty or "N"), the person is told by them.
    for (int i : {1, 2})
        expectFields(
            t.record(i),
            {{"INNFL", ""},
             {"KODUDL", 21},
             {"UDLICHN", QStringLiteral("24 05 12345%1").arg(i + 1)},
             {"DATEROJD", QDate(1970, 3, 5).addDays(i + 1).toString(Qt::ISODate)},
             {"ADRMZH", QStringLiteral(",153000,ИВАНОВСКАЯ ОБЛ,,ИВАНОВО Г,,ЛЕНИНА УЛ,%1,,").arg(i + 1)}});
    // Борисов's record (index 1) shows that an empty taxpayer number leaves the person in the
    // file, described by document, birth date and address.
    EXPECT_EQ(t.record(1)[u"FAMFL"].toString(), QStringLiteral("Борисов,Борис,Борисович"));
    EXPECT_EQ(t.record(2)[u"OBSHDOX"].toDouble(), 0);
    // Summing OBSHDOX back from the file must give the result's income, so the reported total is
    // the file's own total, not a separate sum from the register.
    double total = 0;
    for (int i = 0; i < t.count(); ++i)
        total += t.record(i)[u"OBSHDOX"].toDouble();
    EXPECT_EQ(Money::fromDouble(total), result.income);
}

TEST_F(Ndfl2003, NothingToWriteOrAnUnreadableIncomeLeavesThePreviousFile) {
    // The first write makes the file whose bytes every later failure in this test must leave
    // unchanged.
    ASSERT_TRUE(ndfl::writeNdfl2003(db.dm(), request(1)).ok());
    const QByteArray before = dbfread::bytesOf(file());
    // No register of that employer, none of that year.
    EXPECT_EQ(ndfl::writeNdfl2003(db.dm(), request(3)).files.error, ndfl::kNoRecords);
    EXPECT_EQ(ndfl::writeNdfl2003(db.dm(), request(1, 2004)).files.error, ndfl::kNoRecords);
    // "2000 8000" has no decimals, so it cannot be read. The whole export then fails, not only
    // that row, and the error begins with the person's famfl.
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update GNI2003_1 set doxodvid=? where idn=2"), {QStringLiteral("2000 8000")});
    });
    const ndfl::Ndfl2003Result bad = ndfl::writeNdfl2003(db.dm(), request(1));
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.files.error.startsWith(QStringLiteral("Борисов,Борис,Борисович: ")))
        << bad.files.error.toStdString();
    // Every one of the year marked "X".
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update PERSONAL1 set gni2003=?"), {QStringLiteral("X")});
    });
    EXPECT_EQ(ndfl::writeNdfl2003(db.dm(), request(1)).files.error, ndfl::kNoRecords);
    // Comparing the bytes and the folder listing shows that no failed run replaced the file or
    // left another file beside it.
    EXPECT_EQ(dbfread::bytesOf(file()), before);
    EXPECT_EQ(dbfread::filesIn(out), QStringList{QStringLiteral("sp2003.dbf")});
}

TEST_F(Ndfl2003, TheOtherEmployersAndTheOtherYearsPeopleAreInTheirOwnFilesOnly) {
    const struct {
        int employer, year;
        const char* famfl;
    } cases[] = {{2, 2003, "Егоров,Егор,Егорович"}, {1, 2002, "Дмитриев,Дмитрий,Дмитриевич"}};
    // Each case overwrites the same sp2003.dbf, so the single record read back belongs to that
    // employer and year alone.
    for (const auto& c : cases) {
        const ndfl::Ndfl2003Result result = ndfl::writeNdfl2003(db.dm(), request(c.employer, c.year));
        ASSERT_EQ(result.exported, 1) << c.famfl << result.files.error.toStdString();
        const dbfread::Table t = dbfread::read(file());
        ASSERT_EQ(t.count(), 1);
        EXPECT_EQ(t.record(0)[u"FAMFL"].toString(), QString::fromUtf8(c.famfl));
    }
}

TEST_F(Ndfl2003, TheBatchVerbAndTheAdministratorsWindowWriteTheSameFile) {
    const CliRun run =
        runCliWith({QStringLiteral("export-ndfl"), QStringLiteral("--layout"), QStringLiteral("2003"),
                    QStringLiteral("--year"), QStringLiteral("2003"), QStringLiteral("--employer"),
                    QStringLiteral("1"), QStringLiteral("--out"), out, QStringLiteral("--main"), db.path()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The path, then the summary naming it and the count.
    EXPECT_EQ(run.out, file() + QStringLiteral("\nexport-ndfl: layout 2003, 3 records, income 23000.50, in ") +
                           QDir::toNativeSeparators(file()) + u'\n');
    // Keeps the CLI's records so the window's file can be compared with them record for record.
    const QJsonArray fromCli = dbfread::read(file()).json[u"records"].toArray();
    // 2002's only person marked "X": nothing to write.
    db.dm().runUnitOrThrow(
        [](UnitOfWork& u) { u.exec(QStringLiteral("update PERSONAL1 set GNI2002=\"X\" where IDN=5")); });
    const CliRun none = runCliWith({QStringLiteral("export-ndfl"), QStringLiteral("--layout"),
                                    QStringLiteral("2003"), QStringLiteral("--year"), QStringLiteral("2002"),
                                    QStringLiteral("--employer"), QStringLiteral("1"),
                                    QStringLiteral("--out"), out, QStringLiteral("--main"), db.path()});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, QStringLiteral("veltron-cli: export-ndfl: Нет записей для экспорта!\n"));

    MainWindowEnv env(MainWindowEnv::Data::Created, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TDM& dm = *env.window().dm();
    ASSERT_TRUE(env.window().openWindow(QStringLiteral("Заполнить DBF 2003"), 0));
    EXPECT_EQ(env.dialogs().messages, QStringList{ndfl::kNoRecords}); // the working year 2012 has no register
    env.dialogs().messages.clear();
    // The same register in the window's database, copied row by row from the test's.
    schema::ensurePeriodTable(dm, QStringLiteral("PERSONAL{EMPLOYER}"), 0, 0, 1);
    for (int year : {2002, 2003})
        schema::ensurePeriodTable(dm, QStringLiteral("GNI{YEAR}_{EMPLOYER}"), year, 0, 1);
    session().CurrYear = QStringLiteral("2003");
    // The positional insert relies on both databases having the same column order, which holds
    // because the tables come from the same ensurePeriodTable templates. Every row of both years
    // and the person table is copied in one unit.
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        for (const char* table : {"GNI2003_1", "GNI2002_1", "PERSONAL1"}) {
            const fb::Table rows =
                db.dm().Temp.fetchAll(QStringLiteral("select * from %1").arg(QLatin1String(table)));
            for (const fb::Row& row : rows.rows) {
                QStringList marks;
                fb::Params values;
                // One placeholder and one value per column, in the row's column order.
                for (size_t i = 0; i < row.size(); ++i) {
                    marks << QStringLiteral("?");
                    values.push_back(row[i]);
                }
                u.exec(
                    QStringLiteral("insert into %1 values (%2)").arg(QLatin1String(table), marks.join(u',')),
                    values);
            }
        }
    });
    ASSERT_TRUE(env.window().openWindow(QStringLiteral("Заполнить DBF 2003"), 0));
    // The window writes to filing::exportFolder(), not to the fixture's folder. Its message gives
    // the cleaned native path and the count 3.
    const QString windowFile = filing::exportFolder() + QStringLiteral("/sp2003.dbf");
    // The window ends saying what it wrote where.
    EXPECT_EQ(env.dialogs().messages,
              QStringList{QStringLiteral("Записано записей: 3 в ") + QDir::toNativeSeparators(QDir::cleanPath(windowFile))});
    EXPECT_EQ(dbfread::read(windowFile).json[u"records"].toArray(), fromCli);
}

// A table left in the folder with other widths (a blank form of another version) is replaced by
// the layout's own fields, never filled: the names are not cut to its narrower FAMFL, and an
// identifier meets the width it was checked against.
TEST_F(Ndfl2003, ABlankTableOfOtherWidthsIsReplacedByTheLayoutsFields) {
    // A blank table is committed with FAMFL narrowed to 20 and UDLICHN to 5, and no records,
    // before the export runs.
    QList<dbf::Field> fields = ndfl::fields2003();
    fields[dbf::indexOfField(fields, QStringLiteral("FAMFL"))].width = 20;
    fields[dbf::indexOfField(fields, QStringLiteral("UDLICHN"))].width = 5;
    QDir().mkpath(out);
    dbf::Writer blank = dbf::Writer::create(file(), fields, dbf::CodePage::Cp1251);
    blank.commit();

    const ndfl::Ndfl2003Result result = ndfl::writeNdfl2003(db.dm(), request(1));
    ASSERT_TRUE(result.ok()) << result.files.error.toStdString();
    // No warnings means no value was cut to fit a width.
    EXPECT_EQ(result.warnings, QStringList());
    const dbfread::Table t = dbfread::read(file());
    // The fourth field takes the layout's width of 130, not the blank's 20, so the whole
    // "Алексеева,Анна,Ивановна" fits.
    EXPECT_EQ(t.fields()[3].toObject()[u"length"].toInt(), 130);
    EXPECT_EQ(t.record(0)[u"FAMFL"].toString(), QStringLiteral("Алексеева,Анна,Ивановна"));
    QStringList documents;
    for (int i = 0; i < t.count(); ++i)
        documents << t.record(i)[u"UDLICHN"].toString();
    // Борисов's twelve-character document "24 05 123452" is found whole, although the blank's
    // UDLICHN was only 5 wide.
    EXPECT_TRUE(documents.contains(QStringLiteral("24 05 123452"))) << documents.join(u'|').toStdString();
}
