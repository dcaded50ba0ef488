// The stock card and the balance sheet filled from the shipped templates and read back by an
// independent reader; the batch verb writes the same forms as the engine the page calls.
#include "stock_fixture.h"

#include "reports/ods_reader.h"
#include "support/form_pairs.h"
#include "reports/template_install.h"
#include "support/cli_run.h"
#include "warehouse/stock_reports.h"

#include <QDir>
#include <QFileInfo>

using namespace warehouse;

namespace {

// Writes forms from the shipped templates into out for employer 1 and working year 2012. cli runs
// the batch verb on the same database with its output under out/cli, so the two sets never mix.
class StockReports : public StockDb {
protected:
    void SetUp() override {
        StockDb::SetUp();
        out = db.home().file(QStringLiteral("out"));
    }
    StockReportRequest request(const QString& templateName, int article, QDate day) const {
        StockReportRequest r;
        r.employer = 1;
        r.article = article;
        r.day = day;
        // For a day in 2012 the card starts on 01.01.2012, as the expected file names show.
        r.periodStart = cardPeriodStart(2012, day);
        r.templatePath = QDir(shippedTemplatesDir()).filePath(QStringLiteral("Шаблоны/") + templateName);
        r.outDir = out;
        return r;
    }
    CliRun cli(QStringList args) {
        args << QStringLiteral("--main") << db.path() << QStringLiteral("--forms") << shippedTemplatesDir()
             << QStringLiteral("--out") << out + QStringLiteral("/cli");
        return runCliWith(args);
    }
    QString out;
};

// "$Лист1.$B$5" → (1, 4).
std::pair<int, int> address(const QString& range) {
    const QString cell = range.section(u'.', 1).remove(u'$');
    int column = 0, i = 0;
    // Letters are read in base 26 once the sheet part and the '$' signs are gone: "AB" gives 1 *
    // 26 + 2 = 28, which is column 27 counting from 0. The row number is made 0-based as well.
    while (i < cell.size() && cell[i].isLetter())
        column = column * 26 + (cell[i++].unicode() - u'A' + 1);
    return {column - 1, cell.mid(i).toInt() - 1};
}

QString named(const odsread::Document& doc, const QString& name) {
    // Finds a named range of the document and reads its cell on the first sheet. It returns the
    // value for a float cell, the text otherwise, and an empty string when no cell is there.
    const auto [c, r] = address(doc.names.value(name));
    const odsread::Cell* cell = doc.sheets.at(0).at(c, r);
    if (!cell)
        return {};
    return cell->valueType == u"float" ? cell->value : cell->text;
}

QString number(const odsread::Sheet& sheet, int column, int row) {
    // Empty unless the cell exists and is typed float, so a number written as text fails the
    // comparison.
    const odsread::Cell* c = sheet.at(column, row);
    return c && c->valueType == u"float" ? c->value : QString();
}

// What a form shows: every filled cell's type, value and text by position.
std::map<std::pair<int, int>, QString> shown(const QString& path) {
    std::map<std::pair<int, int>, QString> cells;
    const odsread::Document doc = odsread::read(path);
    // Cells with neither a type nor a text are skipped, so cells that only carry a style do not
    // count. Keying by (column, row) makes two forms comparable whatever order their cells were
    // read in.
    for (const auto& [at, c] : doc.sheets.at(0).cells)
        if (!c.valueType.isEmpty() || !c.text.isEmpty())
            cells[at] = c.valueType + u'|' + c.value + u'|' + c.text;
    return cells;
}

} // namespace

// The opening balance of 8 comes from 2011. The receipt of 01.02 adds 10 (18) and the issue of
// 03.02 takes 4 (14); the receipt of 09.03 lies after the card's day, so the total is 14.
TEST_F(StockReports, TheCardRunsFromTheOpeningBalanceAndItsTotalIsTheBalance) {
    const int a = article(QStringLiteral("КПБ Веленика 125/45"));
    receive(a, QDate(2011, 12, 20), 8); // the year before: the opening balance
    receive(a, QDate(2012, 2, 1), 10);
    issue(a, QDate(2012, 2, 3), 4);
    receive(a, QDate(2012, 3, 9), 2); // after the card's day
    const QDate day(2012, 2, 29);

    const ReportResult result = writeStockCard(db.dm(), request(kStockCardTemplate, a, day));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // The name's "/" does not become a folder.
    EXPECT_EQ(result.paths.first(),
              out + QStringLiteral("/Склад/Карточка учета_КПБ Веленика 125_45 (№%1) с 01.01.2012 по 29.02.2012 "
                                   "работодатель 1.ods")
                        .arg(a));
    const odsread::Document doc = odsread::read(result.paths.first());
    const odsread::Sheet& sheet = doc.sheets.at(0);
    EXPECT_EQ(named(doc, QStringLiteral("naim")), QStringLiteral("КПБ Веленика 125/45"));
    EXPECT_EQ(named(doc, QStringLiteral("data")), QStringLiteral("29.02.2012"));
    EXPECT_EQ(named(doc, QStringLiteral("ostnach")), QStringLiteral("8"));
    // Movements fill rows 4 and 5, from column 0 (the date) to column 3 (the running balance), and
    // the total follows on row 6.
    const struct {
        const char* date;
        const char* in;
        const char* out;
        const char* balance;
    } rows[] = {{"01.02.2012", "10", "0", "18"}, {"03.02.2012", "0", "4", "14"}};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(sheet.text(0, 4 + k), QString::fromUtf8(rows[k].date));
        EXPECT_EQ(number(sheet, 1, 4 + k), QString::fromUtf8(rows[k].in));
        EXPECT_EQ(number(sheet, 2, 4 + k), QString::fromUtf8(rows[k].out));
        EXPECT_EQ(number(sheet, 3, 4 + k), QString::fromUtf8(rows[k].balance));
    }
    EXPECT_EQ(sheet.text(2, 6), QStringLiteral("ИТОГО:"));
    EXPECT_EQ(number(sheet, 3, 6).toDouble(), balanceOn(db.dm(), a, day));
    // The frame ends at the total row: row 7 below it has no border.
    EXPECT_EQ(doc.border(sheet, 3, 6), QStringLiteral("0.1mm solid #000000")); // framed to the total
    EXPECT_EQ(doc.border(sheet, 3, 7), QString());
}

// With no movement in the period, the total row moves up to row 4 and no date is written. The
// total is 0 for the empty article and 7 for the one whose only receipt was in 2011.
TEST_F(StockReports, ACardWithoutMovementsHasItsTotalOnItsFirstRow) {
    const int a = article(QStringLiteral("Пустой"));
    const int b = article(QStringLiteral("Прошлогодний"));
    receive(b, QDate(2011, 6, 1), 7);
    const struct {
        int article;
        const char* total;
    } cases[] = {{a, "0"}, {b, "7"}};
    for (const auto& c : cases) {
        const ReportResult result =
            writeStockCard(db.dm(), request(kStockCardTemplate, c.article, QDate(2012, 3, 1)));
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        const odsread::Sheet sheet = odsread::read(result.paths.first()).sheets.at(0);
        EXPECT_EQ(sheet.text(2, 4), QStringLiteral("ИТОГО:"));
        EXPECT_EQ(number(sheet, 3, 4), QString::fromUtf8(c.total));
        EXPECT_EQ(sheet.text(0, 4), QString());
    }
}

TEST_F(StockReports, TheBalanceSheetNumbersTheEmployersArticlesAndLeavesZeroRowsEmptyWhenAsked) {
    const int a = article(QStringLiteral("Блузка"));
    const int b = article(QStringLiteral("Жакет"));
    const int c = article(QStringLiteral("Юбка"));
    article(QStringLiteral("Амортизатор"), 2);
    receive(a, QDate(2012, 3, 1), 5);
    receive(b, QDate(2012, 3, 1), 2);
    issue(b, QDate(2012, 3, 2), 2);
    receive(c, QDate(2012, 3, 1), 3);
    receive(c, QDate(2012, 4, 1), 30); // after the day
    const QDate day(2012, 3, 15);

    // No single article is asked for here. The same request runs with and without zero lines, and
    // only the file name and row 4 change.
    StockReportRequest r = request(kBalanceSheetTemplate, 0, day);
    for (const bool zeroLines : {true, false}) {
        r.zeroLines = zeroLines;
        const ReportResult result = writeBalanceSheet(db.dm(), r);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.paths.first(),
                  out + (zeroLines ? QStringLiteral("/Склад/Ведомость остатков на 15.03.2012 работодатель 1.ods")
                                   : QStringLiteral("/Склад/Ведомость остатков на 15.03.2012 (без нулевых) "
                                                    "работодатель 1.ods")));
        const odsread::Document doc = odsread::read(result.paths.first());
        const odsread::Sheet& sheet = doc.sheets.at(0);
        EXPECT_EQ(named(doc, QStringLiteral("data")), QStringLiteral("15.03.2012"));
        EXPECT_EQ(sheet.text(1, 3), QStringLiteral("Блузка"));
        EXPECT_EQ(number(sheet, 0, 3), QStringLiteral("1"));
        EXPECT_EQ(number(sheet, 2, 3).toDouble(), balanceOn(db.dm(), a, day));
        // Without zero lines, Жакет's row stays in place but is empty, both name and number.
        EXPECT_EQ(sheet.text(1, 4), zeroLines ? QStringLiteral("Жакет") : QString());
        EXPECT_EQ(number(sheet, 0, 4), zeroLines ? QStringLiteral("2") : QString());
        EXPECT_EQ(sheet.text(1, 5), QStringLiteral("Юбка"));
        EXPECT_EQ(number(sheet, 0, 5), QStringLiteral("3")); // keeps its number after an empty row
        EXPECT_EQ(number(sheet, 2, 5).toDouble(), balanceOn(db.dm(), c, day));
        EXPECT_EQ(sheet.text(1, 6), QString()); // the other employer's article is not listed
    }
}

// Pairs of forms that hold different things get different files: each is written, then both are
// read back and hold their own figures (the second of a pair once saved over the first).
TEST_F(StockReports, FormsOfDifferentContentNeverShareAFile) {
    const int ours = article(QStringLiteral("Платье 42/44"));
    const int theirs = article(QStringLiteral("Платье 42/44"), 2); // the same article in employer 2's list
    const int twin = article(QStringLiteral("Платье 42/44"));      // and once more in employer 1's
    receive(ours, QDate(2012, 3, 1), 5);
    receive(theirs, QDate(2012, 3, 1), 9);
    receive(twin, QDate(2012, 3, 1), 2);
    receive(ours, QDate(2012, 5, 1), 4);
    receive(ours, QDate(2011, 6, 1), 1); // the opening balance of 2012, a movement of 2011
    article(QStringLiteral("Пояс"));      // nothing in stock: a zero line
    const QDate day(2012, 3, 31);
    // Builds a card request with its own employer and a period start taken from the given working
    // year, which the pair of one day in two working years needs.
    const auto card = [&](int employer, int a, QDate on, int workingYear = 2012) {
        StockReportRequest r = request(kStockCardTemplate, a, on);
        r.employer = employer;
        r.periodStart = cardPeriodStart(workingYear, on);
        return r;
    };
    const auto sheet = [&](int employer, QDate on, bool zeroLines) {
        StockReportRequest r = request(kBalanceSheetTemplate, 0, on);
        r.employer = employer;
        r.zeroLines = zeroLines;
        return r;
    };
    // Each writer holds its own copy of the request, so it can run after the temporary it was
    // built from is gone; the database is taken by reference.
    const auto cardOf = [&](const StockReportRequest& r) { return [&, r] { return writeStockCard(db.dm(), r); }; };
    const auto sheetOf = [&](const StockReportRequest& r) { return [&, r] { return writeBalanceSheet(db.dm(), r); }; };
    // In each pair only one detail differs: the employer, the article, the day, the working year
    // or the zero lines.
    expectFormsKeepTheirOwnFiles({
        {"two employers' cards of one article name", cardOf(card(1, ours, day)), cardOf(card(2, theirs, day))},
        {"two articles of one name at one employer", cardOf(card(1, ours, day)), cardOf(card(1, twin, day))},
        {"one card on two days", cardOf(card(1, ours, day)), cardOf(card(1, ours, QDate(2012, 5, 31)))},
        {"one day in two working years", cardOf(card(1, ours, day)), cardOf(card(1, ours, day, 2011))},
        {"two employers' balance sheets", sheetOf(sheet(1, day, true)), sheetOf(sheet(2, day, true))},
        {"with and without zero lines", sheetOf(sheet(1, day, true)), sheetOf(sheet(1, day, false))},
    });
}

TEST_F(StockReports, TheBatchVerbWritesWhatThePageWrites) {
    const int a = article(QStringLiteral("Платье 42/44"));
    receive(a, QDate(2012, 1, 5), 12);
    issue(a, QDate(2012, 1, 6), 5);
    const QDate day(2012, 1, 31);
    // The engine's forms for the same day are written first, and the batch verb must save files of
    // the same names under out/cli.
    const ReportResult card = writeStockCard(db.dm(), request(kStockCardTemplate, a, day));
    const ReportResult sheet = writeBalanceSheet(db.dm(), request(kBalanceSheetTemplate, 0, day));
    ASSERT_TRUE(card.ok() && sheet.ok());

    const CliRun cardRun =
        cli({QStringLiteral("stock"), QStringLiteral("--kind"), QStringLiteral("card"),
             QStringLiteral("--employer"), QStringLiteral("1"), QStringLiteral("--date"),
             QStringLiteral("31.01.2012"), QStringLiteral("--article"), QString::number(a)});
    ASSERT_EQ(cardRun.code, 0) << cardRun.err.toStdString();
    const QString cliCard = out + QStringLiteral("/cli/Склад/") + QFileInfo(card.paths.first()).fileName();
    // On success the verb prints one line per form: "stock: saved " followed by the full path.
    EXPECT_EQ(cardRun.out, QStringLiteral("stock: saved ") + cliCard + u'\n');
    const CliRun sheetRun = cli({QStringLiteral("stock"), QStringLiteral("--kind"), QStringLiteral("balance"),
                                 QStringLiteral("--employer"), QStringLiteral("1"), QStringLiteral("--date"),
                                 QStringLiteral("31.01.2012")});
    ASSERT_EQ(sheetRun.code, 0) << sheetRun.err.toStdString();
    const QString cliSheet = out + QStringLiteral("/cli/Склад/") + QFileInfo(sheet.paths.first()).fileName();
    EXPECT_EQ(sheetRun.out, QStringLiteral("stock: saved ") + cliSheet + u'\n');
    // Both forms must show the same cells, and the size check keeps two empty readings from
    // passing.
    EXPECT_EQ(shown(cliCard), shown(card.paths.first()));
    EXPECT_EQ(shown(cliSheet), shown(sheet.paths.first()));
    EXPECT_GT(shown(cliCard).size(), 10u);
}

TEST_F(StockReports, TheBatchVerbRefusesWhatItCannotPrint) {
    // The exit code is 1 for an article of another employer. It is 2 for a card without --article,
    // for the date 31.02.2012, which does not exist, and for an unknown kind.
    const int other = article(QStringLiteral("Чужой"), 2);
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{QStringLiteral("--kind"), QStringLiteral("card"), QStringLiteral("--employer"), QStringLiteral("1"),
          QStringLiteral("--date"), QStringLiteral("31.01.2012"), QStringLiteral("--article"),
          QString::number(other)},
         1},
        {{QStringLiteral("--kind"), QStringLiteral("card"), QStringLiteral("--employer"), QStringLiteral("1"),
          QStringLiteral("--date"), QStringLiteral("31.01.2012")},
         2},
        {{QStringLiteral("--kind"), QStringLiteral("balance"), QStringLiteral("--employer"),
          QStringLiteral("1"), QStringLiteral("--date"), QStringLiteral("31.02.2012")},
         2},
        {{QStringLiteral("--kind"), QStringLiteral("list"), QStringLiteral("--employer"), QStringLiteral("1"),
          QStringLiteral("--date"), QStringLiteral("31.01.2012")},
         2},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(QStringList{QStringLiteral("stock")} + c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(u' ').toStdString() << run.err.toStdString();
        // Checked after every case: a refused run creates no Склад folder under out/cli.
        EXPECT_FALSE(QDir(out + QStringLiteral("/cli/Склад")).exists());
    }
}
