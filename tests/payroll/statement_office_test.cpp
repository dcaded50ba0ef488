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
    // To pay, from the stored figures: accrued (hours aside) with the carry-over, less deductions.
    const QString toPay = QStringLiteral(
        "coalesce(k.ostproshmes,0)+coalesce(k.sdelno,0)+coalesce(k.povrem,0)+coalesce(k.dop_prem,0)"
        "+coalesce(e.pos15,0)+coalesce(e.mat,0)-coalesce(k.podoh,0)-coalesce(k.avans,0)");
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
                     {"NORMOHOURS", rub("150")}, {"HOURS", rub("160")}}));
    card(b, amounts({{"POVREM", rub("9000")}, {"AVANS", rub("3000")}}));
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

    // The first pay sheet's amount to pay as computed: accrued less deductions plus the debt.
    const QList<QStringList> cells = libreOfficeCells(forms[1], db.home().file(QStringLiteral("csv")));
    EXPECT_NEAR(shown(cells, 8, 17), 12000 - 1560 + 15, 0.01);
    EXPECT_NEAR(shown(cells, 8, 35), 9000 + 500 - 3000, 0.01);
}

} // namespace
