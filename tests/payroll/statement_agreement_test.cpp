// The payroll forms against what the office stores and types: every form's "К выдаче" is what the
// salary card pays; a pay sheet's days worked are the timesheet's, as the printed timesheet counts
// them; a brigade is typed by the "№" the brigade list shows, and a brigade with no one in the
// month is said, not saved empty; no two forms of different contents share a file name.
#include "statement_fixture.h"

#include "piecework/piecework_reports.h"
#include "support/cli_run.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace statements;
using namespace stmttest;

namespace {

class StatementAgreement : public StatementDb {
protected:
    // The card row as the salary card stored it.
    double stored(int idn, const char* column, int employer = 1) {
        return scalar(
                   QStringLiteral("select %1 from zp_karta where idn=? and god=? and mes=? and rabotodat=?")
                       .arg(QString::fromLatin1(column)),
                   {idn, kYear, kMonth, employer})
            .toDouble();
    }
    void timesheetDays(int idn, int days, int kind = 6, int hours = 8) {
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            for (int d = 1; d <= days; ++d)
                u.exec(QStringLiteral(
                           "insert into tabel(idn, god, mes, den, kod, hours) values(?, ?, ?, ?, ?, ?)"),
                       {idn, kYear, kMonth, d, kind, hours});
        }));
    }
    CliRun cli(const QString& kind, int employer, const QString& brigade) {
        QStringList args{QStringLiteral("statement"),
                         QStringLiteral("--kind"),
                         kind,
                         QStringLiteral("--year"),
                         QString::number(kYear),
                         QStringLiteral("--month"),
                         QString::number(kMonth),
                         QStringLiteral("--employer"),
                         QString::number(employer),
                         QStringLiteral("--main"),
                         db.path(),
                         QStringLiteral("--forms"),
                         shippedTemplatesDir(),
                         QStringLiteral("--out"),
                         out};
        if (!brigade.isEmpty())
            args << QStringLiteral("--brigade") << brigade;
        return runCliWith(args);
    }
    int filesWritten() {
        int n = 0;
        QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            n += it.fileName().endsWith(QStringLiteral(".ods"));
        }
        return n;
    }
};

TEST_F(StatementAgreement, EveryFormPaysWhatTheCardPays) {
    // 7 814.95 accrued less deducted, rounded to 7 810 with 4.95 carried: the card pays 7 810.
    // Before, the statement's "К выдаче" was the formula accrued less deducted (7 814.95, beside
    // the carried 4.95), the health-care form's the same, and the pay sheet's a formula over its
    // lines: the cashier paid the remainder twice.
    addBrigade(3, 1, QStringLiteral("Закройная"));
    const int a = person(QStringLiteral("Абрамова"), 3);
    card(a, amounts({{"OSTPROSHMES", rub("12.40")},
                     {"SDELNO", rub("8350.55")},
                     {"POVREM", rub("620")},
                     {"VSEGO_DOH", rub("8982.95")},
                     {"PODOH", rub("1068")},
                     {"AVANS", rub("100")},
                     {"VSEGO_VICH", rub("1168")},
                     {"SUMMAVID", rub("7810")},
                     {"OST_PERENOS", rub("4.95")}}));
    const int b = person(QStringLiteral("Белова"), 3);
    card(b, amounts({{"SDELNO", rub("5003")},
                     {"PODOH", rub("650")},
                     {"SUMMAVID", rub("4350")},
                     {"OST_PERENOS", rub("3")}}));
    const double pays = stored(a, "summavid");
    ASSERT_EQ(pays, 7810);
    ASSERT_NEAR(stored(a, "vsego_doh") - stored(a, "vsego_vich"), 7814.95, 1e-9);

    // The full statement: the card's amount on the person's row, the carried remainder beside it,
    // the total "К выдаче" the sum of what the cards pay.
    const odsread::Document full = written(request(StatementKind::Full, 3));
    const odsread::Sheet& f = full.sheets.at(0);
    EXPECT_EQ(f.text(1, 6), QStringLiteral("Абрамова Анна Петровна"));
    EXPECT_EQ(number(f, 56, 6), pays);
    EXPECT_TRUE(formulaAt(f, 56, 6).isEmpty());
    EXPECT_EQ(number(f, 57, 6), stored(a, "ost_perenos"));
    EXPECT_NEAR(sumOfFormula(f, formulaAt(f, 56, 8)), pays + stored(b, "summavid"), 1e-9);

    // The health-care statement: "К выдаче" in AW.
    const odsread::Document health = written(request(StatementKind::Health, 3));
    EXPECT_EQ(number(health.sheets.at(0), 48, 6), pays);
    EXPECT_TRUE(formulaAt(health.sheets.at(0), 48, 6).isEmpty());

    // The pay sheet: "К выдаче:" (I18) the card's amount, the carried remainder above it.
    const odsread::Document sheets = written(request(StatementKind::PaySheets, 3));
    const odsread::Sheet& p = sheets.sheets.at(0);
    EXPECT_EQ(p.text(1, 3), QStringLiteral("Абрамова Анна Петровна"));
    EXPECT_EQ(p.text(5, 17), QStringLiteral("К выдаче:"));
    EXPECT_EQ(number(p, 8, 17), pays);
    EXPECT_EQ(p.text(5, 15), QStringLiteral("Перенос на след. месяц:"));
    EXPECT_EQ(number(p, 8, 15), stored(a, "ost_perenos"));
    EXPECT_EQ(number(p, 8, 18 + 17), stored(b, "summavid")); // the next person's sheet
}

TEST_F(StatementAgreement, APaySheetsDaysWorkedAreThePrintedTimesheets) {
    // The card's own "рабочих дней" was 0 (never typed) and every pay sheet said "Отраб. дней: 0"
    // while the timesheet held 21 days.
    addBrigade(4, 1, QStringLiteral("Швейная"));
    const int a = person(QStringLiteral("Астахова"), 4);
    card(a, amounts({{"SDELNO", rub("9000")}, {"SUMMAVID", rub("9000")}}), 1, 0);
    timesheetDays(a, 21);
    // Sick leave and a day of overtime beside work: one more day worked, none for the sick leave.
    exec(QStringLiteral("insert into tabel(idn, god, mes, den, kod, hours) values(?, ?, ?, 1, 7, 2)"),
         {a, kYear, kMonth});
    exec(QStringLiteral("insert into tabel(idn, god, mes, den, kod, hours) values(?, ?, ?, 26, 4, 8)"),
         {a, kYear, kMonth});
    const int b = person(QStringLiteral("Быкова"), 4); // no timesheet: the card's own days
    card(b, amounts({{"POVREM", rub("1000")}}), 1, 17);

    const odsread::Document sheets = written(request(StatementKind::PaySheets, 4));
    const odsread::Sheet& p = sheets.sheets.at(0);
    EXPECT_EQ(p.text(3, 4), QStringLiteral("Отраб. дней:"));
    EXPECT_EQ(number(p, 4, 4), 21);
    EXPECT_EQ(p.text(1, 21), QStringLiteral("Быкова Анна Петровна"));
    EXPECT_EQ(number(p, 4, 22), 17);

    const odsread::Document tabel = written(request(StatementKind::Timesheet, 4));
    const odsread::Sheet& t = tabel.sheets.at(0);
    EXPECT_EQ(t.text(1, 4), QStringLiteral("Астахова Анна Петровна"));
    EXPECT_EQ(number(t, 39, 4), number(p, 4, 4)) << "the printed timesheet's days worked";
    EXPECT_EQ(number(t, 19, 4) + number(t, 37, 4), 22); // days with hours, the sick day included
    EXPECT_EQ(number(t, 20, 4) + number(t, 38, 4), 21 * 8 + 2 + 8);
}

TEST_F(StatementAgreement, TheBrigadeTypedIsTheNumberTheListShows) {
    // Employer 2's brigade "№1" has the key 11; employer 1's brigade of key 1 is another one. The
    // number typed used to be taken for the key: employer 2's "1" listed no one of its brigade
    // and was saved empty as a success.
    addEmployer(2, QStringLiteral("ООО Второй"));
    addBrigade(1, 1, QStringLiteral("Первая первого"), 1);
    addBrigade(11, 2, QStringLiteral("Первая второго"), 1);
    addBrigade(12, 2, QStringLiteral("Пустая"), 2);
    const int ours = person(QStringLiteral("Второва"), 1);
    alsoAt(ours, 2, 11);
    card(ours, amounts({{"SDELNO", rub("2000")}, {"SUMMAVID", rub("2000")}}), 2);
    timesheetDays(ours, 5);
    const int theirs = person(QStringLiteral("Первова"), 1);
    card(theirs, amounts({{"SDELNO", rub("1000")}}), 1);

    const struct {
        const char* kind;
        int nameColumn, nameRow; // where the first person's name stands
    } forms[] = {{"full", 1, 6},      {"health", 1, 6}, {"paysheets", 1, 3},
                 {"timesheet", 1, 4}, {"no2", 1, 6},    {"no3", 1, 6}};
    for (const auto& form : forms) {
        const CliRun run = cli(QString::fromLatin1(form.kind), 2, QStringLiteral("1"));
        ASSERT_EQ(run.code, 0) << form.kind << ": " << run.err.toStdString();
        const odsread::Document doc = odsread::read(run.out.trimmed());
        EXPECT_EQ(doc.sheets.at(0).text(form.nameColumn, form.nameRow),
                  QStringLiteral("Второва Анна Петровна"))
            << form.kind;
        EXPECT_TRUE(run.out.contains(QStringLiteral("бригада №1 Первая второго"))) << form.kind;
    }
    const odsread::Document health =
        odsread::read(cli(QStringLiteral("health"), 2, QStringLiteral("1")).out.trimmed());
    EXPECT_EQ(number(health.sheets.at(0), 3, 1), 1) << "the heading shows the number";
    const odsread::Document tabel =
        odsread::read(cli(QStringLiteral("timesheet"), 2, QStringLiteral("1")).out.trimmed());
    EXPECT_EQ(tabel.sheets.at(0).text(0, 0), QStringLiteral("Период: март 2012 год    Бригада № 1"));

    // A number the employer has no brigade of is refused, nothing written.
    const int before = filesWritten();
    const CliRun unknown = cli(QStringLiteral("full"), 2, QStringLiteral("7"));
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("no brigade number 7"))) << unknown.err.toStdString();
    EXPECT_EQ(filesWritten(), before);
}

TEST_F(StatementAgreement, ABrigadeWithNoOneInTheMonthIsSaidNotSavedEmpty) {
    addEmployer(2, QStringLiteral("ООО Второй"));
    addBrigade(12, 2, QStringLiteral("Пустая"), 2);
    const int elsewhere = person(QStringLiteral("Другова"), 1);
    card(elsewhere, amounts({{"SDELNO", rub("1000")}}), 1);
    const struct {
        StatementKind kind;
        const char* said;
    } cases[] = {
        {StatementKind::Full,
         "В бригаде №2 «Пустая» нет работников с картой зарплаты за этот месяц. Ведомость не сформирована."},
        {StatementKind::Health,
         "В бригаде №2 «Пустая» нет работников с картой зарплаты за этот месяц. Ведомость не сформирована."},
        {StatementKind::Third,
         "В бригаде №2 «Пустая» нет работников с картой зарплаты за этот месяц. Ведомость не сформирована."},
        {StatementKind::Second,
         "Нет записей (карт зарплаты) для формирования Ведомости.\r\nВыход из процедуры."},
        {StatementKind::PaySheets, "В бригаде №2 «Пустая» нет работников с картой зарплаты за этот месяц. "
                                   "Расчетные листки не сформированы."},
        {StatementKind::Timesheet,
         "В бригаде №2 «Пустая» нет работников в этом году. Табель не сформирован."},
    };
    for (const auto& c : cases) {
        const ReportResult result = writeStatement(db.dm(), request(c.kind, 12, 2));
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, QString::fromUtf8(c.said));
        EXPECT_TRUE(isRefusal(result.error)) << "the window says it as it is";
    }
    // Another employer's brigade key is no brigade of this employer.
    const ReportResult foreign = writeStatement(db.dm(), request(StatementKind::Full, 12, 1));
    EXPECT_EQ(foreign.error,
              QStringLiteral("Бригада не найдена у этого работодателя. Ведомость не сформирована."));
    // The statements of all brigades of a month without cards.
    EXPECT_EQ(writeStatement(db.dm(), request(StatementKind::Summary, std::nullopt, 2)).error,
              QStringLiteral("Нет карт зарплаты за этот месяц. Ведомость не сформирована."));
    EXPECT_EQ(writeStatement(db.dm(), request(StatementKind::Full, std::nullopt, 2)).error,
              QStringLiteral("Нет карт зарплаты за этот месяц. Ведомость не сформирована."));
    EXPECT_FALSE(QDir(out).exists()) << "nothing written";

    const CliRun run = cli(QStringLiteral("paysheets"), 2, QStringLiteral("2"));
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(QDir(out).exists());
}

TEST_F(StatementAgreement, FormsOfDifferentContentsNeverShareAFile) {
    // Pairs of forms that used to overwrite each other: "Табель-4.ods" of every month and
    // employer, the statements named by the brigade's name only, the pay card of two persons of
    // the same name ("2012_3Тёзкина Анна Петровна.ods").
    addEmployer(2, QStringLiteral("ООО Второй"));
    addBrigade(4, 1, QStringLiteral("Швейная"), 4);
    addBrigade(5, 1, QStringLiteral("Швейная"), 5);  // the same name, another number
    addBrigade(14, 2, QStringLiteral("Швейная"), 4); // the same name and number at employer 2
    const int a = person(QStringLiteral("Тёзкина"), 4);
    const int b = person(QStringLiteral("Тёзкина"), 5);
    alsoAt(b, 2, 14);
    for (int employer : {1, 2})
        card(b, amounts({{"SDELNO", rub("100")}}), employer);
    card(a, amounts({{"SDELNO", rub("100")}}), 1);
    exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, sdelno) values(?, 2012, 4, 1, 100)"),
         {a});

    const auto path = [&](StatementKind kind, std::optional<int> brigade, int employer, int month) {
        StatementRequest r = request(kind, brigade, employer);
        r.month = month;
        const ReportResult result = writeStatement(db.dm(), r);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        return result.paths.value(0);
    };
    const struct {
        const char* what;
        StatementKind kind;
        int brigade1, employer1, month1;
        int brigade2, employer2, month2;
    } pairs[] = {
        {"timesheets of two months", StatementKind::Timesheet, 4, 1, 3, 4, 1, 4},
        {"timesheets of two employers' brigades of one number", StatementKind::Timesheet, 4, 1, 3, 14, 2, 3},
        {"statements of two brigades of one name", StatementKind::Full, 4, 1, 3, 5, 1, 3},
        {"statements of two employers", StatementKind::Full, 4, 1, 3, 14, 2, 3},
        {"statements of two months", StatementKind::Full, 4, 1, 3, 4, 1, 4},
        {"health-care statements of two employers", StatementKind::Health, 4, 1, 3, 14, 2, 3},
        {"pay sheets of two brigades of one name", StatementKind::PaySheets, 4, 1, 3, 5, 1, 3},
        {"pay sheets of two employers", StatementKind::PaySheets, 4, 1, 3, 14, 2, 3},
        {"statements no. 2 of two brigades of one name", StatementKind::Second, 4, 1, 3, 5, 1, 3},
        {"statements no. 3 of two employers", StatementKind::Third, 4, 1, 3, 14, 2, 3},
    };
    for (const auto& p : pairs) {
        const QString one = path(p.kind, p.brigade1, p.employer1, p.month1);
        const QString other = path(p.kind, p.brigade2, p.employer2, p.month2);
        EXPECT_FALSE(one.isEmpty()) << p.what;
        EXPECT_NE(one, other) << p.what << ": " << one.toStdString();
        EXPECT_TRUE(QFileInfo::exists(one) && QFileInfo::exists(other)) << p.what;
    }
    // The statements of all brigades and the summary of two employers.
    EXPECT_NE(path(StatementKind::Full, std::nullopt, 1, 3), path(StatementKind::Full, std::nullopt, 2, 3));
    EXPECT_NE(path(StatementKind::Summary, std::nullopt, 1, 3),
              path(StatementKind::Summary, std::nullopt, 2, 3));

    // The pay cards of the two persons of one name.
    piecework::PieceworkReportRequest r;
    r.year = kYear;
    r.month = kMonth;
    r.employer = 1;
    r.templatePath =
        QDir(shippedTemplatesDir()).filePath(QStringLiteral("Шаблоны/") + piecework::kPayCardTemplate);
    r.outDir = out;
    r.idn = a;
    const ReportResult first = piecework::writePayCard(db.dm(), r);
    r.idn = b;
    const ReportResult second = piecework::writePayCard(db.dm(), r);
    ASSERT_TRUE(first.ok() && second.ok()) << first.error.toStdString() << second.error.toStdString();
    EXPECT_NE(first.paths.first(), second.paths.first());
}

} // namespace
