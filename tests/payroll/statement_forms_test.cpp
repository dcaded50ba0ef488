// The statement forms filled from the shipped templates and read back by an independent reader:
// the full statement breaks once, after the 52nd employee, and its totals are the sums of the
// stored cards; a pay sheet with more lines than its block holds totals every line and leaves
// the next block alone; every form counts this employer's cards only; the grouping counts the
// employees without an accounting group.
#include "statement_fixture.h"

#include "cli/cli.h"
#include "support/cli_run.h"

using namespace statements;
using namespace stmttest;

namespace {

// Adds nothing to StatementDb. Tests start with employer 1 prepared and no persons, brigades or
// cards.
class StatementForms : public StatementDb {};

TEST_F(SixtyEmployees, BreaksOnceAfterTheFiftySecondAndTotalsTheCards) {
    const odsread::Document doc = written(request(StatementKind::Full, 7));
    const odsread::Sheet& s = doc.sheets.at(0);
    // Cells are addressed as (column, row) from zero, so (2, 0) is C1.
    EXPECT_EQ(s.text(2, 0), QStringLiteral("ООО ТПМ \"Орлеста\""));
    EXPECT_EQ(s.text(3, 1), QStringLiteral("Швейная"));
    EXPECT_EQ(s.text(24, 4), QStringLiteral("Доп. премия 10%"));

    // The 52nd employee on row 58, a blank tall row, the headings again from row 60 on a new page,
    // the 53rd on row 63 and the last on row 70; the totals on row 71.
    EXPECT_EQ(number(s, 0, 57), 52);
    // Row index 57 is sheet row 58. The 52 employees fill rows 7 to 58.
    EXPECT_EQ(s.text(1, 57), QStringLiteral("Работник52 Анна Петровна"));
    EXPECT_TRUE(breaksBefore(doc, s, 59));
    // Every row up to 199 is checked, so the form must have exactly one page break, before index
    // 59 (sheet row 60).
    for (int row = 0; row < 200; ++row)
        EXPECT_EQ(breaksBefore(doc, s, row), row == 59) << row;
    EXPECT_EQ(s.text(8, 60), s.text(8, 4)); // the column headings repeated
    EXPECT_EQ(number(s, 8, 61), number(s, 8, 5));
    // The repeated heading block carries nonzero numbers at index 61. A sum over I7:I70 would add
    // them, which is why the totals skip rows 59 to 62.
    EXPECT_NE(number(s, 8, 61), 0.0); // numbers a naive H7:H70 would add to the totals
    // With rows 59 to 62 taken by the blank row and the headings, employees 53 to 60 fill sheet
    // rows 63 to 70.
    EXPECT_EQ(number(s, 0, 62), 53);
    EXPECT_EQ(number(s, 0, 69), 60);
    EXPECT_EQ(s.text(1, 70), QStringLiteral("ВСЕГО:"));
    // The row after the totals stays empty.
    EXPECT_TRUE(s.text(1, 71).isEmpty());

    // Every total covers the employees' rows only and equals the stored cards.
    EXPECT_EQ(formulaAt(s, 8, 70), QStringLiteral("of:=SUM([.I7:.I58];[.I63:.I70])"));
    // Each total column is paired with the SQL expression over the cards that it must equal.
    const struct {
        int column;
        const char* cards;
    } totals[] = {{7, "k.ostproshmes"}, {8, "k.sdelno"}, {9, "k.povrem"}, {10, "k.hours"}, {24, "k.dop_prem"},
                  {45, "coalesce(k.pol_tek,0)+coalesce(k.avans,0)"}, {48, "k.podoh"}, {57, "k.ost_perenos"}};
    // A tolerance of 0.005 allows half a kopeck of floating-point difference between the two sums.
    for (const auto& t : totals)
        EXPECT_NEAR(sumOfFormula(s, formulaAt(s, t.column, 70)), cardSum(t.cards), 0.005) << t.cards;
    // No brigade filter is needed, since only brigade 7's persons have social-tax rows; the
    // expected total is 3750.
    const double benefits = scalar(QStringLiteral("select sum(pos15) from esn where god=? and mes=? and rabotodat=1"),
                                   {kYear, kMonth})
                                .toDouble();
    EXPECT_NEAR(sumOfFormula(s, formulaAt(s, 25, 70)), benefits, 0.005);
}

TEST_F(SixtyEmployees, TheStatementOfAllBrigadesCountsEveryCard) {
    // The test adds a brigade named "Все бригады" at key 100 and then expects that text as the
    // heading of the all-brigades statement.
    addBrigade(100, 1, QStringLiteral("Все бригады"));
    const odsread::Document doc = written(request(StatementKind::Full, std::nullopt));
    const odsread::Sheet& s = doc.sheets.at(0);
    EXPECT_EQ(s.text(3, 1), QStringLiteral("Все бригады"));
    // Sixty persons plus the brigade-8 card make 61 rows, so the totals move down one row to index
    // 71.
    EXPECT_EQ(number(s, 0, 70), 61);
    const double all = scalar(QStringLiteral("select sum(sdelno) from zp_karta where god=? and mes=? and rabotodat=1"),
                              {kYear, kMonth})
                           .toDouble();
    // The total covers every card of employer 1, including the 99999 from brigade 8.
    EXPECT_NEAR(sumOfFormula(s, formulaAt(s, 8, 71)), all, 0.005);
    EXPECT_TRUE(lastPath.endsWith(QStringLiteral("Ведомости/Ведомость 2012_3 работодатель 1 все бригады.ods")));
}

TEST_F(SixtyEmployees, TheBatchVerbWritesWhatTheEngineWrites) {
    const odsread::Document engine = written(request(StatementKind::Full, 7));
    // Removed so that the file read below can only be the one the command line writes; the command
    // prints the same path.
    QFile::remove(lastPath);
    const CliRun run = runCliWith({QStringLiteral("statement"), QStringLiteral("--kind"), QStringLiteral("full"),
                                   QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"),
                                   QStringLiteral("3"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--brigade"), QStringLiteral("7"), QStringLiteral("--main"), db.path(),
                                   QStringLiteral("--forms"), shippedTemplatesDir(), QStringLiteral("--out"), out});
    // Exit code 0 is success here; the other tests expect 1 for a refused form and 2 for missing
    // arguments.
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), lastPath);
    const odsread::Document batch = odsread::read(lastPath);
    const odsread::Sheet &a = engine.sheets.at(0), &b = batch.sheets.at(0);
    // Compares the employee rows through the totals, over columns A to BF (0 to 57).
    for (int row = 6; row <= 70; ++row)
        for (int c = 0; c <= 57; ++c) {
            const odsread::Cell *x = a.at(c, row), *y = b.at(c, row);
            // Both files must have a cell at the same places, before their contents are compared.
            ASSERT_EQ(x != nullptr, y != nullptr) << c << "," << row;
            if (x) {
                EXPECT_EQ(x->value, y->value) << c << "," << row;
                EXPECT_EQ(x->formula, y->formula) << c << "," << row;
                EXPECT_EQ(x->text, y->text) << c << "," << row;
            }
        }
}

TEST_F(StatementForms, BatchVerbRefusesAFormWithoutItsBrigade) {
    const CliRun run = runCliWith({QStringLiteral("statement"), QStringLiteral("--kind"), QStringLiteral("paysheets"),
                                   QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"),
                                   QStringLiteral("3"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--main"), db.path()});
    // Exit code 2 and a message naming --brigade mean the pay sheets are refused before any form
    // is written.
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--brigade"))) << run.err.toStdString();
}

TEST_F(StatementForms, PaySheetWithMoreLinesThanItsBlockTotalsThemAllAndSparesTheNext) {
    addBrigade(3, 1, QStringLiteral("Закройная"));
    // Twelve accrual kinds: two more than a block's ten lines.
    const int many = person(QStringLiteral("Аксенова"), 3);
    QHash<QString, Money> twelve;
    int i = 0;
    // The i-th kind gets i × 1 000 000 units, which the check below counts as i hundred roubles,
    // 7800 in all.
    for (const char* k : {"SDELNO", "POVREM", "SRSDELNO", "SOVMESH", "GOSOB", "KOMPOTP", "UCHEN", "UCHOTP", "DOPVIH",
                          "SUMPREM", "NOCH", "SVERHUR"})
        twelve.insert(QString::fromLatin1(k), Money::fromUnits(qint64(++i) * 1000000));
    twelve.insert(QStringLiteral("PODOH"), rub("500"));
    twelve.insert(QStringLiteral("OSTPROSHMES"), rub("12"));
    twelve.insert(QStringLiteral("SUMMAVID"), rub("7310"));
    twelve.insert(QStringLiteral("OST_PERENOS"), rub("2"));
    // One card holds all twelve accruals, plus tax, a remainder from the previous month, the
    // amount paid and the remainder carried forward.
    card(many, twelve);
    const int next = person(QStringLiteral("Борисова"), 3);
    card(next, amounts({{"SDELNO", rub("3000")}, {"PODOH", rub("390")}}));
    // The social-tax PENS amount shows on Борисова's sheet as the line "Пособие по выходу на
    // пенсию" with 77.
    esn(next, amounts({{"PENS", rub("77")}}));
    const int nothing = person(QStringLiteral("Васина"), 3); // no social-tax row: still a sheet
    card(nothing, amounts({{"POVREM", rub("1000")}}));

    const odsread::Document doc = written(request(StatementKind::PaySheets, 3));
    const odsread::Sheet& s = doc.sheets.at(0);
    EXPECT_TRUE(lastPath.endsWith(
        QStringLiteral("Расчетные листки/Р-листок 2012_3 работодатель 1 бригада №3 Закройная 01.04.2012.ods")));
    // The first block: twelve lines on rows 8-19, all inside its sum, which moved to row 20.
    double lines = 0;
    // Indexes 7 to 18 are sheet rows 8 to 19; each of the twelve must have a label.
    for (int row = 7; row < 19; ++row) {
        EXPECT_FALSE(s.text(0, row).isEmpty()) << row;
        lines += number(s, 4, row);
    }
    EXPECT_NEAR(lines, 78 * 100.0, 0.001); // 1 + 2 + … + 12 hundred roubles
    // The accrual total in column D sums column E over all twelve lines, E8:E19, and moved down
    // two rows to index 19.
    EXPECT_EQ(formulaAt(s, 3, 19), QStringLiteral("of:=SUM([.E8:.E19])"));
    EXPECT_NEAR(sumOfFormula(s, formulaAt(s, 3, 19)), lines, 0.001);
    // The deduction side keeps its total at index 15 over J8:J15, since only the accrual side
    // grew.
    EXPECT_EQ(formulaAt(s, 8, 15), QStringLiteral("of:=SUM([.J8:.J15])"));
    // The amount paid and the remainder carried move down two rows with the block: they sit at
    // indexes 19 and 17 instead of 17 and 15.
    EXPECT_EQ(number(s, 8, 19), 7310); // "К выдаче:" what the card pays
    EXPECT_EQ(s.text(5, 17), QStringLiteral("Перенос на след. месяц:"));
    EXPECT_EQ(number(s, 8, 17), 2);
    EXPECT_EQ(number(s, 8, 4), 12);
    EXPECT_EQ(s.text(0, 19), QStringLiteral("Итого начислено:"));

    // The next block starts two rows further down, whole.
    EXPECT_EQ(s.text(1, 21), QStringLiteral("Расчетный листок за  Март 2012 г."));
    // A block is 18 rows, and the name normally stands at 3 + 18 = 21. The two extra lines put it
    // at 23, and the third person's at 41.
    EXPECT_EQ(s.text(1, 23), QStringLiteral("Борисова Анна Петровна"));
    EXPECT_EQ(s.text(0, 27), QStringLiteral("Сдельно"));
    EXPECT_EQ(s.text(0, 28), QStringLiteral("Пособие по выходу на пенсию"));
    EXPECT_EQ(number(s, 4, 28), 77);
    EXPECT_EQ(s.text(5, 27), QStringLiteral("Подоходный налог"));
    // The second block has its usual ten lines, E28:E37, with the total in the row just after
    // them.
    EXPECT_EQ(formulaAt(s, 3, 37), QStringLiteral("of:=SUM([.E28:.E37])"));
    EXPECT_EQ(s.text(0, 37), QStringLiteral("Итого начислено:"));
    EXPECT_EQ(s.text(1, 41), QStringLiteral("Васина Анна Петровна"));
    EXPECT_EQ(s.text(0, 45), QStringLiteral("Повременно"));
}

TEST_F(StatementForms, SevenPaySheetsBreakThePageAfterTheSixth) {
    addBrigade(3, 1, QStringLiteral("Закройная"));
    for (int k = 0; k < 7; ++k)
        card(person(QStringLiteral("Р%1").arg(k), 3), amounts({{"SDELNO", rub("100")}}));
    const odsread::Document doc = written(request(StatementKind::PaySheets, 3));
    const odsread::Sheet& s = doc.sheets.at(0);
    for (int row = 0; row < 7 * 18; ++row)
        EXPECT_EQ(breaksBefore(doc, s, row), row == 6 * 18) << row;
}

TEST_F(StatementForms, APersonAtTwoEmployersAppearsOncePerEmployersForm) {
    addEmployer(2, QStringLiteral("ООО Второй"));
    addBrigade(5, 1, QStringLiteral("Первая"));
    addBrigade(6, 2, QStringLiteral("Вторая"));
    const int both = person(QStringLiteral("Двоева"), 5);
    // The person works for employer 2 in brigade 6 and keeps brigade 5 at employer 1.
    alsoAt(both, 2, 6);
    card(both, amounts({{"SDELNO", rub("1000")}}), 1);
    card(both, amounts({{"SDELNO", rub("2000")}}), 2);
    esn(both, amounts({{"POS15", rub("11")}}), 1);
    esn(both, amounts({{"POS15", rub("22")}}), 2);

    const struct {
        int employer, brigade;
        double sdelno, benefit;
        const char* firm;
    } cases[] = {{1, 5, 1000, 11, "ООО ТПМ \"Орлеста\""}, {2, 6, 2000, 22, "ООО Второй"}};
    for (const auto& c : cases) {
        for (StatementKind kind : {StatementKind::Full, StatementKind::Health}) {
            const odsread::Document doc = written(request(kind, c.brigade, c.employer));
            const odsread::Sheet& s = doc.sheets.at(0);
            EXPECT_EQ(s.text(2, 0), QString::fromUtf8(c.firm));
            // Index 6 holds number 1 and index 7 holds no number, so the person appears exactly
            // once, with that employer's own amount.
            EXPECT_EQ(number(s, 0, 6), 1) << c.employer;
            EXPECT_EQ(number(s, 8, 6), c.sdelno) << c.employer;
            EXPECT_EQ(number(s, 0, 7), 0) << c.employer; // once only
            if (kind == StatementKind::Full) {
                // The benefit column is checked only on the full statement; the health-care form
                // is asserted on the shared columns only.
                EXPECT_EQ(number(s, 25, 6), c.benefit) << c.employer;
            }
        }
        const odsread::Document sheets = written(request(StatementKind::PaySheets, c.brigade, c.employer));
        EXPECT_EQ(number(sheets.sheets.at(0), 4, 7), c.sdelno);
        // A second pay sheet would put its heading at index 19, so an empty cell there means one
        // sheet.
        EXPECT_TRUE(sheets.sheets.at(0).text(1, 19).isEmpty()); // one pay sheet
    }
}

TEST_F(StatementForms, HealthStatementTotalsTheMoneyColumnsOnly) {
    addBrigade(2, 1, QStringLiteral("Вторая"));
    const int a = person(QStringLiteral("Антонова"), 2);
    const int b = person(QStringLiteral("Белова"), 2);
    card(a, amounts({{"SDELNO", rub("100")}, {"NORMOHOURS", rub("150")}, {"HOURS", rub("160")}, {"AVANS", rub("10")}}));
    card(b, amounts({{"SDELNO", rub("200")}, {"NORMOHOURS", rub("140")}, {"HOURS", rub("150")}, {"AVANS", rub("20")}}));
    const odsread::Document doc = written(request(StatementKind::Health, 2));
    const odsread::Sheet& s = doc.sheets.at(0);
    // The heading shows brigade number 2, which addBrigade set equal to the key.
    EXPECT_EQ(number(s, 3, 1), 2);
    EXPECT_EQ(s.text(6, 8), QStringLiteral("Всего:"));
    EXPECT_EQ(formulaAt(s, 8, 8), QStringLiteral("of:=SUM([.I7:.I8])"));
    // 100 + 200 from the two cards' SDELNO.
    EXPECT_NEAR(sumOfFormula(s, formulaAt(s, 8, 8)), 300, 0.001);
    // Column AO sums the advances, 10 + 20.
    EXPECT_NEAR(sumOfFormula(s, formulaAt(s, 40, 8)), 30, 0.001);
    for (int c : {9, 11, 12, 20})
        EXPECT_TRUE(formulaAt(s, c, 8).isEmpty()) << c;
    EXPECT_EQ(formulaAt(s, 37, 6), QStringLiteral("of:=SUM([.I7:.AK7])-[.J7]-[.L7]-[.M7]-[.U7]"));
    EXPECT_TRUE(lastPath.endsWith(QStringLiteral("/Ведомость здравоохранение 2012_3 работодатель 1 бригада №2 Вторая.ods")));
}

TEST_F(StatementForms, GroupingCountsEmployeesWithoutAGroup) {
    const int a = person(QStringLiteral("Агеева"), 1, QStringLiteral("01"));
    const int b = person(QStringLiteral("Блинова"), 1, QString());
    const int c = person(QStringLiteral("Власова"), 1, QStringLiteral("01"));
    // Only Агеева and Власова are in group "01", so the group row adds their amounts and Блинова's
    // go to "без группы".
    esn(a, amounts({{"VSEGO", rub("1000")}, {"S14", rub("100")}, {"S12", rub("20")}, {"N2", rub("60")}, {"FFOMC", rub("51")},
                    {"TFOMC", rub("20")}, {"FCC", rub("29")}, {"OBLAG_PFR2011", rub("1000")}}));
    esn(b, amounts({{"VSEGO", rub("500")}, {"FCC", rub("14.5")}, {"TFOMC", rub("10")}}));
    esn(c, amounts({{"VSEGO", rub("300")}, {"FCC", rub("8.7")}}));
    addEmployer(2, QStringLiteral("ООО Второй"));
    // Another employer's row for the same person; its 7777 must appear in no total.
    esn(a, amounts({{"VSEGO", rub("7777")}}), 2); // another employer's row: not counted

    const odsread::Document doc = written(request(StatementKind::Grouping, std::nullopt));
    const odsread::Sheet& s = doc.sheets.at(0);
    EXPECT_EQ(s.text(0, 2), QStringLiteral("01"));
    // 1000 + 300, Агеева's and Власова's VSEGO.
    EXPECT_EQ(number(s, 1, 2), 1300);
    // S14 and S12 together: 100 + 20.
    EXPECT_EQ(number(s, 2, 2), 120);
    EXPECT_EQ(number(s, 3, 2), 60);
    EXPECT_EQ(number(s, 4, 2), 51);
    // FCC of the group: 29 + 8.7 = 37.7.
    EXPECT_NEAR(number(s, 5, 2), 37.7, 1e-9); // FSS in column 5
    EXPECT_EQ(number(s, 6, 2), 20);           // TFOMS in column 6
    EXPECT_EQ(s.text(0, 3), QStringLiteral("без группы"));
    EXPECT_EQ(number(s, 1, 3), 500);
    EXPECT_NEAR(number(s, 5, 3), 14.5, 1e-9);
    // The groups' gross adds up to the employer's month.
    const double gross =
        scalar(QStringLiteral("select sum(vsego) from esn where god=? and mes=? and rabotodat=1"), {kYear, kMonth}).toDouble();
    // 1300 + 500 = 1800 must equal all of employer 1's VSEGO, so no row is lost or counted twice
    // between groups.
    EXPECT_NEAR(number(s, 1, 2) + number(s, 1, 3), gross, 0.001);
    // Each group gets its own sheet of persons, named "пофамильно-" plus the group, in the order
    // shown.
    const odsread::Sheet& list = doc.sheet(QStringLiteral("пофамильно-01"));
    EXPECT_EQ(list.text(1, 0), QStringLiteral("Агеева"));
    EXPECT_EQ(list.text(1, 1), QStringLiteral("Власова"));
    EXPECT_EQ(number(list, 4, 0), 1000);
    EXPECT_EQ(doc.sheet(QStringLiteral("пофамильно-без группы")).text(1, 0), QStringLiteral("Блинова"));
    EXPECT_TRUE(lastPath.endsWith(QStringLiteral("/группировка по бух.статьям - 1_2012_3.ods")));
}

TEST_F(StatementForms, PrintedTimesheetPutsSymbolsAndHoursAndTalliesThem) {
    addBrigade(4, 1, QStringLiteral("Четвертая"));
    const int a = person(QStringLiteral("Аверина"), 4);
    person(QStringLiteral("Бурова"), 4); // no entries: a row of zero tallies
    person(QStringLiteral("Чужая"), 9);
    const struct {
        int day, kod, hours;
    } entries[] = {{1, 1, 8}, {2, 1, 8}, {3, 2, 0}, {16, 1, 0}, {17, 1, 8}};
    // Entries with kod 1 are stored as day kind 6 ("Я") and the others as kind 1 ("В").
    constexpr int ya = 6, v = 1; // the seed's day kinds "Я" and "В"
    for (const auto& e : entries)
        exec(QStringLiteral("insert into tabel(idn, god, mes, den, kod, hours) values(?, ?, ?, ?, ?, ?)"),
             {a, kYear, kMonth, e.day, e.kod == 1 ? ya : v, e.hours});
    const odsread::Document doc = written(request(StatementKind::Timesheet, 4));
    const odsread::Sheet& s = doc.sheets.at(0);
    EXPECT_EQ(s.text(0, 0), QStringLiteral("Период: март 2012 год    Бригада № 4"));
    EXPECT_EQ(s.text(1, 4), QStringLiteral("Аверина Анна Петровна"));
    ASSERT_NE(s.at(1, 4), nullptr);
    // Each person takes two rows: symbols on the first and hours on the second.
    EXPECT_EQ(s.at(1, 4)->rowsSpanned, 2);
    // Days 1 to 15 are in columns 4 to 18 (day 1 at 4, day 3 at 6), the first-half tallies in 19
    // and 20, and day 16 onward from column 21.
    EXPECT_EQ(s.text(4, 4), QStringLiteral("Я"));
    EXPECT_EQ(number(s, 4, 5), 8);
    EXPECT_EQ(s.text(6, 4), QStringLiteral("В"));
    EXPECT_EQ(s.text(21, 4), QStringLiteral("Я")); // day 16 in V
    // Only days 1 and 2 have hours in the first half (8 + 8 = 16); day 3 is "В" with 0.
    EXPECT_EQ(number(s, 19, 4), 2);  // days 1-15 with hours
    EXPECT_EQ(number(s, 20, 4), 16);
    EXPECT_EQ(number(s, 37, 4), 1);  // day 16 had 0 hours
    EXPECT_EQ(number(s, 38, 4), 8);
    // All four "Я" entries count, including day 16 with 0 hours.
    EXPECT_EQ(number(s, 39, 4), 4);  // entries "Я", with the one of 0 hours
    EXPECT_EQ(number(s, 44, 4), 1);  // "В"
    EXPECT_EQ(number(s, 56, 4), 1);
    EXPECT_EQ(s.text(1, 6), QStringLiteral("Бурова Анна Петровна"));
    // Чужая is in brigade 9 and gets no row, so index 8 stays empty after Бурова's two rows.
    EXPECT_TRUE(s.text(1, 8).isEmpty());
    EXPECT_TRUE(lastPath.endsWith(QStringLiteral("/Табель 2012_3 работодатель 1 бригада №4 Четвертая.ods")));
}

TEST_F(StatementForms, AMissingTemplateWritesNothing) {
    addBrigade(1, 1, QStringLiteral("Первая"));
    card(person(QStringLiteral("Алексеева"), 1), amounts({{"SDELNO", rub("100")}}));
    statements::StatementRequest r = request(StatementKind::Full, 1);
    // A folder that does not exist, so the full template cannot be found.
    r.formsDir = db.home().file(QStringLiteral("nowhere"));
    const ReportResult result = statements::writeStatement(db.dm(), r);
    EXPECT_FALSE(result.ok());
    // The template is named with the folders it was looked for in.
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Нет шаблона \"") + statements::kFullTemplate))
        << result.error.toStdString();
    EXPECT_TRUE(statements::isRefusal(result.error));
    // The output folder is not even created when the template is missing.
    EXPECT_FALSE(QDir(out).exists());
}

} // namespace

namespace {

TEST_F(StatementForms, StatementsTwoAndThreeReadThePieceRatePayAndTheMonthsNorm) {
    addBrigade(3, 1, QStringLiteral("Закройная"));
    // Without cards the form is refused with kNoCards before the output folder is made.
    EXPECT_EQ(writeStatement(db.dm(), request(StatementKind::Second, 3)).error, kNoCards);
    EXPECT_FALSE(QDir(out).exists()) << "nothing written without cards";

    const int a = person(QStringLiteral("Артемьева"), 3);
    const int b = person(QStringLiteral("Белкина"), 3);
    card(a, amounts({{"SDELNO", rub("999")}, {"NORMOHOURS", rub("150")}, {"HOURS", rub("160")}, {"SUMPREM", rub("300")}}));
    card(b, amounts({{"SDELNO", rub("500")}, {"NORMOHOURS", rub("90")}, {"HOURS", rub("120")}, {"PREM_BL", rub("50")}}));
    // Output rows: two articles of employer 1, one of another employer that is not counted.
    for (const auto& [art, rab, pay] : {std::tuple{1, 1, 700.25}, std::tuple{2, 1, 300.5}, std::tuple{3, 2, 5000.0}})
        exec(QStringLiteral("insert into sdelno(idn, god, mes, art, rab, zp) values(?, 2012, 3, ?, ?, ?)"),
             {a, art, rab, pay});

    // Statement 2 takes the piece-rate pay from the sdelno output rows of employer 1.
    const odsread::Document second = written(request(StatementKind::Second, 3));
    const odsread::Sheet& s = second.sheets.at(0);
    EXPECT_TRUE(lastPath.endsWith(QStringLiteral("Ведомости/Ведомость №2 2012_3 работодатель 1 бригада №3 Закройная.ods")));
    EXPECT_EQ(s.text(1, 6), QStringLiteral("Артемьева Анна Петровна"));
    EXPECT_EQ(number(s, 6, 6), 150);
    EXPECT_EQ(number(s, 7, 6), 160);
    // 700.25 + 300.5 from the two employer-1 rows; the 5000 of rab 2 and the card's 999 are not
    // used.
    EXPECT_NEAR(number(s, 9, 6), 1000.75, 1e-9); // re-read from the output rows, not the card's 999
    EXPECT_EQ(number(s, 10, 6), 300);
    EXPECT_EQ(number(s, 9, 7), 0);
    EXPECT_EQ(number(s, 11, 7), 50);
    // Guards the division when the hours cell (H) is 0, leaving the cell blank.
    EXPECT_EQ(formulaAt(s, 8, 6), QStringLiteral("of:=IF([.H7]=0;\"\";[.G7]/[.H7])"));
    EXPECT_EQ(formulaAt(s, 15, 7), QStringLiteral("of:=[.J8]+[.K8]+[.L8]+[.M8]+[.N8]+[.O8]"));
    // 21 is the month's working days, spliced into the formula.
    EXPECT_EQ(formulaAt(s, 17, 6), QStringLiteral("of:=IF([.H7]=0;\"\";[.Q7]*9*21)")); // 21 working days in March 2012
    EXPECT_EQ(s.text(6, 8), QStringLiteral("Всего:"));
    EXPECT_NEAR(sumOfFormula(s, formulaAt(s, 9, 8)), 1000.75, 1e-9);
    EXPECT_NEAR(sumOfFormula(s, formulaAt(s, 11, 8)), 50, 1e-9);

    const odsread::Document third = written(request(StatementKind::Third, 3));
    const odsread::Sheet& t = third.sheets.at(0);
    // Statement 3 shows the card's own SDELNO, 999.
    EXPECT_EQ(number(t, 6, 6), 999);
    EXPECT_EQ(number(t, 7, 7), 90);
    EXPECT_EQ(formulaAt(t, 8, 6), QStringLiteral("of:=8*21"));
    EXPECT_EQ(formulaAt(t, 9, 7), QStringLiteral("of:=IF([.I8]=0;\"\";[.H8]/[.I8])"));
    EXPECT_EQ(t.text(5, 8), QStringLiteral("Всего:"));
    // 999 + 500 from both cards.
    EXPECT_NEAR(sumOfFormula(t, formulaAt(t, 6, 8)), 1499, 1e-9);
    // 150 + 90 from both cards' NORMOHOURS.
    EXPECT_NEAR(sumOfFormula(t, formulaAt(t, 7, 8)), 240, 1e-9);
}

} // namespace

namespace {

TEST_F(StatementForms, TheSummaryListsBrigadeAfterBrigadeWithTheirTotals) {
    addBrigade(2, 1, QStringLiteral("Вторая"));
    addBrigade(5, 1, QStringLiteral("Пятая"));
    const struct {
        const char* fam;
        int brigade;
        const char* sdelno;
    } people[] = {{"Ершова", 5, "500"}, {"Долгова", 5, "400"}, {"Гусева", 2, "200"}, {"Бескова", 0, "10"}};
    for (const auto& p : people)
        card(person(QString::fromUtf8(p.fam), p.brigade), amounts({{"SDELNO", rub(p.sdelno)}}));

    // Бескова's brigade is 0, which has no spr_brig row and is listed as "без бригады".
    const odsread::Document doc = written(request(StatementKind::Summary, std::nullopt));
    const odsread::Sheet& s = doc.sheets.at(0);
    EXPECT_TRUE(lastPath.endsWith(QStringLiteral("Ведомости/Ведомость 2012_3 работодатель 1 сводная.ods")));
    // Without a brigade (0) first, then brigades 2 and 5; each heading, employees, totals.
    const struct {
        int row;
        const char* text;
    } expected[] = {{6, "Бригада: без бригады"}, {7, "Бескова Анна Петровна"}, {8, "Итого по бригаде:"},
                    {9, "Бригада: Вторая"},      {10, "Гусева Анна Петровна"}, {11, "Итого по бригаде:"},
                    {12, "Бригада: Пятая"},      {13, "Долгова Анна Петровна"}, {14, "Ершова Анна Петровна"},
                    {15, "Итого по бригаде:"},   {16, "ВСЕГО:"}};
    for (const auto& e : expected)
        EXPECT_EQ(s.text(1, e.row), QString::fromUtf8(e.text)) << e.row;
    // Numbering restarts in each brigade, so Ершова, second in brigade 5, is 2.
    EXPECT_EQ(number(s, 0, 14), 2); // numbered within the brigade
    // Each brigade total sums only that brigade's employee rows, here I14:I15 for brigade 5.
    EXPECT_EQ(formulaAt(s, 8, 15), QStringLiteral("of:=SUM([.I14:.I15])"));
    EXPECT_NEAR(sumOfFormula(s, formulaAt(s, 8, 15)), 900, 1e-9);
    // The grand total adds the three brigade totals, which are at sheet rows 9, 12 and 16.
    EXPECT_EQ(formulaAt(s, 8, 16), QStringLiteral("of:=[.I9]+[.I12]+[.I16]"));
    double all = 0;
    for (int row : {8, 11, 15})
        all += sumOfFormula(s, formulaAt(s, 8, row));
    EXPECT_NEAR(all, scalar(QStringLiteral("select sum(sdelno) from zp_karta where god=2012 and mes=3 and rabotodat=1")).toDouble(),
                1e-9);
}

} // namespace
