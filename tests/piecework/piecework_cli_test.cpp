// The batch forms run the same code as the windows: veltron-cli piecework-recalc reprices the
// month as the store does and refuses a closed month; piecework-report writes the report by
// article the window writes.
#include "piecework_fixture.h"

#include "payroll/card/salary_card_store.h"
#include "personnel/employee_store.h"
#include "piecework/report_store.h"
#include "reports/ods_reader.h"
#include "reports/template_install.h"
#include "support/cli_run.h"

#include <QDir>

using namespace piecework;

namespace {

class PieceworkCli : public PieceworkDb {
protected:
    // Reads the piece-work pay posted on zp_karta for March 2012, employer 1, through a double
    // into Money.
    Money cardPay(int idn) {
        return Money::fromDouble(
            scalar(QStringLiteral("select sdelno from zp_karta where idn=? and god=2012 and mes=3 and rabotodat=1"), {idn})
                .toDouble());
    }
    // --main and this test's database path are appended so every run works on the fixture's
    // database.
    CliRun run(QStringList args) {
        args << QStringLiteral("--main") << db.path();
        return runCliWith(args);
    }
};

} // namespace

TEST_F(PieceworkCli, RecalcRepricesTheMonthAndRefusesAClosedOne) {
    const int a = article(QStringLiteral("Платье"), "2");
    prepareEmployeeTables(db.dm(), 2012, 1);
    NewEmployee p;
    p.fam = QStringLiteral("Швецова");
    p.ima = QStringLiteral("Анна");
    p.otch = QStringLiteral("Петровна");
    p.pol = QStringLiteral("Ж");
    p.dateRoj = QDate(1960, 5, 1);
    p.typeNalog = QStringLiteral("1");
    int first = 0, second = 0;
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        first = addEmployee(u, p, 2012, 1);
        second = addEmployee(u, p, 2012, 1);
    }));
    // The first worker saves 12.5 pieces, the second 3, both of the same article.
    save({first, 2012, 3, 1, a}, {"12,5"});
    save({second, 2012, 3, 1, a}, {"3"});
    // The first worker's card, posted as the window posts it.
    const CardKey key{first, 2012, 3, 1};
    OpenedCard opened = openSalaryCard(db.dm(), key);
    ASSERT_EQ(postSalaryCard(db.dm(), key, opened.card, card::recompute(opened.card, opened.sources)),
              MonthWrite::Written);
    // The rate changes after the outputs were saved, so the recalculation must reprice at 3.3333.
    exec(QStringLiteral("update spr_artikul set rasc=3.3333 where idn=?"), {a});

    const CliRun done = run({QStringLiteral("piecework-recalc"), QStringLiteral("--year"), QStringLiteral("2012"),
                             QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("--employer"), QStringLiteral("1")});
    EXPECT_EQ(done.code, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.contains(recalcSummary(2012, 3, 2) + QStringLiteral("; salary cards posted again: 1")))
        << done.out.toStdString();
    // The card takes whole pieces: 12.5 rounds half away from zero to 13, hence 13000 at the new
    // rate.
    EXPECT_EQ(cardPay(first), pieceRatePay(rub("3.3333"), 13000));

    // With the month closed and the rate changed to 5, the run exits with code 1 and the card
    // keeps the 3.3333 pay.
    exec(QStringLiteral("insert into obj_revoke(tabl, god, mes, is_revoke, rab) values('sdelno', 2012, 3, 1, 1)"));
    exec(QStringLiteral("update spr_artikul set rasc=5 where idn=?"), {a});
    const CliRun closed = run({QStringLiteral("piecework-recalc"), QStringLiteral("--year"), QStringLiteral("2012"),
                               QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("--employer"), QStringLiteral("1")});
    EXPECT_EQ(closed.code, 1);
    EXPECT_EQ(cardPay(first), pieceRatePay(rub("3.3333"), 13000));

    // An out-of-range month gives exit code 2, distinct from the closed month's 1.
    EXPECT_EQ(run({QStringLiteral("piecework-recalc"), QStringLiteral("--year"), QStringLiteral("2012"),
                   QStringLiteral("--month"), QStringLiteral("13"), QStringLiteral("--employer"), QStringLiteral("1")})
                  .code,
              2);
}

TEST_F(PieceworkCli, ArticleReportIsTheWindowsReport) {
    const int a = article(QStringLiteral("Платье"), "2.5");
    // Two workers of employer 1 save the same article: 12.5 and 4 pieces.
    save({7, 2012, 3, 1, a}, {"10", "2,5"});
    save({8, 2012, 3, 1, a}, {"4"});
    const QString out = db.home().file(QStringLiteral("out"));
    const CliRun r = run({QStringLiteral("piecework-report"), QStringLiteral("--kind"), QStringLiteral("article"),
                          QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"), QStringLiteral("3"),
                          QStringLiteral("--employer"), QStringLiteral("1"), QStringLiteral("--forms"),
                          shippedTemplatesDir(), QStringLiteral("--out"), out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The report's file name is built from the year, month and employer under the Отчеты folder of
    // --out.
    const QString path = out + QStringLiteral("/Отчеты/Отчет по артикулам 2012_3 работодатель 1.ods");
    EXPECT_TRUE(r.out.contains(path)) << r.out.toStdString();
    const odsread::Sheet sheet = odsread::read(path).sheets.at(0);
    // The store reads one line for the article, and the sheet's cells must equal it: the name, the
    // pay, and the pieces shown as whole pieces.
    const std::vector<ArticleLine> lines = readArticleReport(db.dm(), 2012, 3, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(sheet.text(0, 4), lines[0].article);
    EXPECT_EQ(Money::fromText(sheet.at(4, 4)->value), lines[0].pay);
    EXPECT_EQ(sheet.at(3, 4)->value, QString::number(wholePieces(lines[0].pieces)));

    // Kind "grid" given without --forms or --out is refused with exit code 2.
    EXPECT_EQ(run({QStringLiteral("piecework-report"), QStringLiteral("--kind"), QStringLiteral("grid"),
                   QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"), QStringLiteral("3"),
                   QStringLiteral("--employer"), QStringLiteral("1")})
                  .code,
              2);
}
