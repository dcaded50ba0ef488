// The statement forms as LibreOffice computes and prints them: the totals of the sixty-employee
// statement equal the stored cards, each pay sheet's amount to pay is its card's, and every form
// converts to PDF. Run in CI, where LibreOffice is installed; skipped on a workstation without it.
#include "statement_fixture.h"

#include "reports/libreoffice.h"
#include "reports/pdf_export.h"

using namespace statements;
using namespace stmttest;

namespace {

double shown(const QList<QStringList>& cells, int column, int row) {
    return row < cells.size() && column < cells[row].size() ? cells[row][column].toDouble() : -1e99;
}

TEST_F(SixtyEmployees, LibreOfficeTotalsEqualTheCards) {
    REQUIRE_LIBREOFFICE();
    written(request(StatementKind::Full, 7));
    const QList<QStringList> cells = libreOfficeCells(lastPath, db.home().file(QStringLiteral("csv")));
    ASSERT_GT(cells.size(), 70);
    // To pay: what each card pays, as it stores it.
    const QString toPay = QStringLiteral("k.summavid");
    const QString from = QStringLiteral(" from zp_karta k join personal p on p.idn=k.idn left join esn e on e.idn=k.idn"
                                        " and e.god=k.god and e.mes=k.mes and e.rabotodat=k.rabotodat"
                                        " where k.god=2012 and k.mes=3 and k.rabotodat=1 and p.brigada1=7");
    EXPECT_NEAR(shown(cells, 56, 70), scalar(QStringLiteral("select sum(") + toPay + u')' + from).toDouble(), 0.01);
    EXPECT_NEAR(shown(cells, 8, 70), scalar(QStringLiteral("select sum(k.sdelno)") + from).toDouble(), 0.01);
    EXPECT_NEAR(shown(cells, 43, 70),
                scalar(QStringLiteral("select sum(k.sdelno+k.povrem+k.dop_prem+coalesce(e.pos15,0)+coalesce(e.mat,0))") +
                       from)
                    .toDouble(),
                0.01);
    // The first employee's row and the first of the second page.
    for (const auto& [row, fam] : {std::pair{6, "Работник01"}, std::pair{62, "Работник53"}})
        EXPECT_NEAR(shown(cells, 56, row),
                    scalar(QStringLiteral("select ") + toPay + from + QStringLiteral(" and p.fam=?"),
                           {QString::fromUtf8(fam)})
                        .toDouble(),
                    0.01)
            << fam;
}

class StatementOffice : public StatementDb {};

TEST_F(StatementOffice, EveryFormConvertsToPdf) {
    REQUIRE_LIBREOFFICE();
    addBrigade(2, 1, QStringLiteral("Отделочная"));
    const int a = person(QStringLiteral("Андреева"), 2);
    const int b = person(QStringLiteral("Бойко"), 2, QString());
    card(a, amounts({{"SDELNO", rub("12000")}, {"PODOH", rub("1560")}, {"OSTPROSHMES", rub("15")},
                     {"NORMOHOURS", rub("150")}, {"HOURS", rub("160")}, {"SUMMAVID", rub("10450")},
                     {"OST_PERENOS", rub("5")}}));
    card(b, amounts({{"POVREM", rub("9000")}, {"AVANS", rub("3000")}, {"SUMMAVID", rub("6500")}}));
    esn(a, amounts({{"VSEGO", rub("12000")}, {"S14", rub("1920")}, {"FCC", rub("348")}}));
    esn(b, amounts({{"VSEGO", rub("9000")}, {"PENS", rub("500")}}));
    exec(QStringLiteral("insert into tabel(idn, god, mes, den, kod, hours) values(?, 2012, 3, 1, 6, 8)"), {a});
    QStringList forms;
    for (StatementKind kind : {StatementKind::Full, StatementKind::PaySheets, StatementKind::Timesheet,
                               StatementKind::Grouping, StatementKind::Health, StatementKind::Second,
                               StatementKind::Third}) {
        const ReportResult r = writeStatement(db.dm(), request(kind, kind == StatementKind::Grouping ? std::nullopt
                                                                                                    : std::optional(2)));
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        forms << r.paths;
    }
    const PdfConversion pdf = convertToPdf(forms);
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.pdfs.size(), forms.size());
    for (const QString& p : pdf.pdfs)
        EXPECT_GT(QFileInfo(p).size(), 1000) << p.toStdString();

    // Each pay sheet's amount to pay is what its card pays.
    const QList<QStringList> cells = libreOfficeCells(forms[1], db.home().file(QStringLiteral("csv")));
    EXPECT_NEAR(shown(cells, 8, 17), 10450, 0.01);
    EXPECT_NEAR(shown(cells, 8, 15), 5, 0.01);
    EXPECT_NEAR(shown(cells, 8, 35), 6500, 0.01);
}

TEST_F(StatementOffice, NoHoursNorWorkingDaysShowNoDivisionError) {
    // A person without hours and a month without working days: statement no. 2 divided by the
    // hours (G/H, P/H) and statement no. 3 by the month's norm (8 × 0 days), and LibreOffice
    // showed "#DIV/0!" in those cells.
    REQUIRE_LIBREOFFICE();
    addBrigade(2, 1, QStringLiteral("Отделочная"));
    const int a = person(QStringLiteral("Андреева"), 2);
    const int b = person(QStringLiteral("Бойко"), 2);
    card(a, amounts({{"SDELNO", rub("1200")}, {"NORMOHOURS", rub("15")}, {"HOURS", rub("0")}}));
    card(b, amounts({{"SDELNO", rub("900")}, {"NORMOHOURS", rub("20")}, {"HOURS", rub("80")}}));
    for (int days : {0, 21}) {
        exec(QStringLiteral("update spr_rab_calend set rabday=? where god=2012 and mes=3"), {days});
        for (StatementKind kind : {StatementKind::Second, StatementKind::Third}) {
            written(request(kind, 2));
            const QList<QStringList> cells =
                libreOfficeCells(lastPath, db.home().file(QStringLiteral("csv%1").arg(int(kind))));
            ASSERT_GT(cells.size(), 8) << days;
            for (int row = 0; row < cells.size(); ++row)
                for (int c = 0; c < cells[row].size(); ++c)
                    EXPECT_FALSE(cells[row][c].contains(u'#') || cells[row][c].startsWith(QStringLiteral("Err:")))
                        << days << " days, kind " << int(kind) << " at " << c << "," << row << ": "
                        << cells[row][c].toStdString();
            // The person with hours still gets the ratios.
            if (kind == StatementKind::Second) {
                EXPECT_NEAR(shown(cells, 8, 7), 20.0 / 80.0, 1e-9);
            } else if (days > 0) {
                EXPECT_NEAR(shown(cells, 9, 7), 20.0 / (8 * 21), 0.006); // shown with two decimals
            }
        }
    }
}

} // namespace
