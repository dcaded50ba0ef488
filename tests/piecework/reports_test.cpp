// The piece-work forms filled from the shipped templates and read back by an independent reader:
// the pay card's named cells and rows agree with the stored output and the salary card; the
// report by article counts this employer only, with its totals under their own columns.
#include "piecework_fixture.h"

#include "personnel/employee_store.h"
#include "piecework/brigade_store.h"
#include "piecework/piecework_reports.h"
#include "reports/ods_reader.h"
#include "support/form_pairs.h"
#include "reports/template_install.h"

#include <QDir>

#include <functional>
#include <map>

using namespace piecework;

namespace {

// Each test gets one worker of employer 1 added for 2012, plus an output directory under the test
// home; `request` points a report at one of the shipped templates and writes into that directory.
class PieceworkReports : public PieceworkDb {
protected:
    // The base SetUp runs first, and the employee tables must be prepared before addEmployee can
    // add the worker whose idn every test uses.
    void SetUp() override {
        PieceworkDb::SetUp();
        prepareEmployeeTables(db.dm(), 2012, 1);
        NewEmployee p;
        p.fam = QStringLiteral("Швецова");
        p.ima = QStringLiteral("Анна");
        p.otch = QStringLiteral("Петровна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1960, 5, 1);
        p.typeNalog = QStringLiteral("1");
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2012, 1); }));
        // Only the path is taken here; nothing in this fixture creates the directory, and the
        // reports write their subfolders under it.
        out = db.home().file(QStringLiteral("out"));
    }
    // Fills March 2012, employer 1 and this fixture's worker; tests change employer, brigade or
    // templatePath on the returned copy and leave the rest as set here.
    PieceworkReportRequest request(const QString& templateName) const {
        PieceworkReportRequest r;
        r.year = 2012;
        r.month = 3;
        r.employer = 1;
        r.idn = idn;
        r.templatePath = QDir(shippedTemplatesDir()).filePath(QStringLiteral("Шаблоны/") + templateName);
        r.outDir = out;
        r.firmName = QStringLiteral("ООО Тест");
        return r;
    }
    // Stays 0 if SetUp's assertion fails before addEmployee assigns it.
    int idn = 0;
    QString out;
};

// "$Лист1.$B$5" → (1, 4).
std::pair<int, int> address(const QString& range) {
    // Keeps the part after the first dot and drops every dollar sign, so "$Лист1.$B$5" becomes
    // "B5".
    const QString cell = range.section(u'.', 1).remove(u'$');
    int column = 0, i = 0;
    // The letters are read in base 26 with A = 1: "AJ" gives 1 × 26 + 10 = 36, and the minus one
    // below makes it column 35, the index the pay-card test reads.
    while (i < cell.size() && cell[i].isLetter())
        column = column * 26 + (cell[i++].unicode() - u'A' + 1);
    // The sheet's row numbers start at 1 and the reader's indexes at 0, so row 5 becomes 4.
    return {column - 1, cell.mid(i).toInt() - 1};
}

// Resolves a named range of the document to its cell on the first sheet only, whichever sheet the
// name itself mentions.
QString named(const odsread::Document& doc, const QString& name) {
    const auto [c, r] = address(doc.names.value(name));
    const odsread::Cell* cell = doc.sheets.at(0).at(c, r);
    // A name that points at an empty, unstored cell yields an empty string, so the comparison
    // fails instead of dereferencing null.
    if (!cell)
        return {};
    // Numeric cells are compared by their stored value (for example "3.5"), others by their shown
    // text.
    return cell->valueType == u"float" ? cell->value : cell->text;
}

} // namespace

// Two articles of employer 1 are priced; employer 2's output row and employer 2's card carry large
// amounts, so leaking either one shows up in the totals.
TEST_F(PieceworkReports, PayCardRowsAndNamedCellsAgreeWithTheStoredFigures) {
    const int a = article(QStringLiteral("Платье"), "2.5", "120");
    const int b = article(QStringLiteral("Юбка"), "1.2345", "60");
    const OutputCard first = save({idn, 2012, 3, 1, a}, {"10", "3,5"});
    const OutputCard second = save({idn, 2012, 3, 1, b}, {"7"});
    save({idn, 2012, 3, 2, a}, {"1000"}); // the other employer's row stays out
    // The card is written directly rather than posted: its piece pay is the two rows' sum, hours
    // 160 and sumprem 8.5, the figures the named cells "sdelno", "hours" and "procprem" must show.
    exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, sdelno, hours, sumprem, vsego_doh)"
                        " values(?, 2012, 3, 1, ?, 160, 8.5, 1000)"),
         {idn, (first.pay + second.pay).toDouble()});
    // Employer 2's card with 99999 of piece pay: the form must read only employer 1's card.
    exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, sdelno) values(?, 2012, 3, 2, 99999)"), {idn});

    const ReportResult result = writePayCard(db.dm(), request(kPayCardTemplate));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // The file name joins year_month, the employer, the full name and the idn in parentheses,
    // under the "Карты расчетов ЗП" folder.
    EXPECT_EQ(result.paths.first(),
              out + QStringLiteral("/Карты расчетов ЗП/2012_3 работодатель 1 Швецова Анна Петровна (%1).ods").arg(idn));
    const odsread::Document doc = odsread::read(result.paths.first());
    const odsread::Sheet& sheet = doc.sheets.at(0);
    EXPECT_EQ(named(doc, QStringLiteral("fio")), QStringLiteral("Швецова Анна Петровна"));
    EXPECT_EQ(named(doc, QStringLiteral("period")), QStringLiteral("3.2012"));
    EXPECT_EQ(Money::fromText(named(doc, QStringLiteral("sdelno"))), first.pay + second.pay);
    EXPECT_EQ(Money::fromText(named(doc, QStringLiteral("hours"))), rub("160"));
    EXPECT_EQ(Money::fromText(named(doc, QStringLiteral("procprem"))), rub("8.5"));
    // (13.5 × 120 + 7 × 60) ÷ 3600 = 0.5667 norm hours: the sum of the rows' column AJ.
    EXPECT_EQ(Money::fromText(named(doc, QStringLiteral("normohours"))), rub("0.5667"));
    // Column 35 is AJ and rows 17 and 18 are sheet rows 18 and 19, the two article rows; their
    // norm hours add up to the named total.
    EXPECT_EQ(Money::fromText(sheet.at(35, 17)->value) + Money::fromText(sheet.at(35, 18)->value), rub("0.5667"));

    // Rows from row 18 by article name: the days, the piece and pay formulas, then the totals.
    EXPECT_EQ(sheet.text(0, 17), QStringLiteral("Платье пошив(20%)"));
    // The first day holds 10 and the second 3.5; the "3,5" typed with a comma is stored with a
    // point.
    EXPECT_EQ(sheet.at(2, 17)->value, QStringLiteral("10"));
    EXPECT_EQ(sheet.at(3, 17)->value, QStringLiteral("3.5"));
    // Column 33 is AH; it sums C to AG of its own row, the day columns.
    EXPECT_EQ(sheet.at(33, 17)->formula, QStringLiteral("of:=SUM([.C18:.AG18])"));
    EXPECT_EQ(sheet.text(0, 18), QStringLiteral("Юбка пошив(20%)"));
    EXPECT_EQ(sheet.text(0, 19), QStringLiteral("ИТОГО:"));
    // Column 34 is AI; the ИТОГО row (sheet row 20) sums AI over rows 18 and 19.
    EXPECT_EQ(sheet.at(34, 19)->formula, QStringLiteral("of:=SUM([.AI18:.AI19])"));
    EXPECT_TRUE(!sheet.at(1, 19) || sheet.at(1, 19)->formula.isEmpty()) << "the rates of two articles are no total";
    // The bonus summary below: 20 % of the pay of this employer's rows.
    EXPECT_EQ(sheet.text(2, 21), QStringLiteral("Пошив (%1) Всего: %1").arg((first.pay + second.pay).percent(20).rounded(Money::Step::Kopeck, Money::Halves::AwayFromZero).toString(2)));
}

// y belongs to another person of the same employer and is counted with x under the same article;
// employer 2's row and the zero-piece article must leave no trace.
TEST_F(PieceworkReports, ArticleReportCountsThisEmployerOnly) {
    const int a = article(QStringLiteral("Платье"), "2.5", "120");
    const int b = article(QStringLiteral("Юбка"), "1.2345", "60");
    const OutputCard x = save({idn, 2012, 3, 1, a}, {"10", "2,5"});
    const OutputCard y = save({idn + 1, 2012, 3, 1, a}, {"4"});
    const OutputCard z = save({idn, 2012, 3, 1, b}, {"7"});
    save({idn, 2012, 3, 2, a}, {"1000"});
    // With no line for "Пусто", the articles occupy sheet rows 5 and 6 and the totals fall on row
    // 7.
    save({idn, 2012, 3, 1, article(QStringLiteral("Пусто"), "1")}, {"0"}); // nothing made: no line

    const ReportResult result = writeArticleReport(db.dm(), request(kArticleReportTemplate));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.paths.first(), out + QStringLiteral("/Отчеты/Отчет по артикулам 2012_3 работодатель 1.ods"));
    const odsread::Document doc = odsread::read(result.paths.first());
    const odsread::Sheet& sheet = doc.sheets.at(0);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("ООО Тест"));
    EXPECT_EQ(sheet.text(0, 1), QStringLiteral("Отчет по артикулам за март 2012 года"));
    EXPECT_EQ(sheet.text(0, 4), QStringLiteral("Платье пошив"));
    // 10 + 2.5 + 4 = 16.5 pieces, written whole as 17.
    EXPECT_EQ(sheet.at(3, 4)->value, QStringLiteral("17")); // 16.5 pieces shown whole
    EXPECT_EQ(Money::fromText(sheet.at(4, 4)->value), x.pay + y.pay);
    EXPECT_EQ(sheet.text(0, 5), QStringLiteral("Юбка пошив"));
    EXPECT_EQ(Money::fromText(sheet.at(4, 5)->value), z.pay);
    EXPECT_EQ(sheet.text(0, 6), QStringLiteral("Всего:"));
    // Each total sums only the two article rows, D5:D6 and E5:E6, each in its own column.
    EXPECT_EQ(sheet.at(3, 6)->formula, QStringLiteral("of:=SUM([.D5:.D6])"));
    EXPECT_EQ(sheet.at(4, 6)->formula, QStringLiteral("of:=SUM([.E5:.E6])"));
}

// Only idn is put into the brigade; the other worker's rows still appear, and the articles the
// brigade's members made decide the columns.
TEST_F(PieceworkReports, GridListsEveryWorkerByTheBrigadesArticles) {
    int other = 0;
    NewEmployee p;
    p.fam = QStringLiteral("Аникина");
    p.ima = QStringLiteral("Вера");
    p.otch = QStringLiteral("Ивановна");
    p.pol = QStringLiteral("Ж");
    p.dateRoj = QDate(1970, 1, 1);
    p.typeNalog = QStringLiteral("1");
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { other = addEmployee(u, p, 2012, 1); }));
    // addBrigade returns an id, or nothing on failure; later lines dereference it, so the
    // assertion must pass first.
    const std::optional<int> brigade = addBrigade(db.dm(), 1, QStringLiteral("Швеи"));
    ASSERT_TRUE(brigade);
    exec(QStringLiteral("update personal set brigada1=? where idn=?"), {*brigade, idn});
    // Operation 3 is created so the second "Платье" article can be a cutting article, distinct
    // from the sewing one of the same name.
    exec(QStringLiteral("insert into spr_artikul_operacia(idn, naim, rab) values(3, 'раскрой', 1)"));
    const int dress = article(QStringLiteral("Платье"), "2.5");
    const int cut = article(QStringLiteral("Платье"), "1");
    exec(QStringLiteral("update spr_artikul set operacia=3 where idn=?"), {cut});
    const int skirt = article(QStringLiteral("Юбка"), "1");
    save({idn, 2012, 3, 1, dress}, {"10", "2,5"});
    save({idn, 2012, 3, 1, cut}, {"4"});
    save({other, 2012, 3, 1, dress}, {"3"});
    save({other, 2012, 3, 1, skirt}, {"9"}); // no member of the brigade made skirts: no column
    save({idn, 2012, 3, 2, dress}, {"1000"}); // another employer's row

    PieceworkReportRequest r = request(kGridReportTemplate);
    r.brigade = *brigade;
    r.brigadeName = QStringLiteral("Швеи");
    const ReportResult result = writeGridReport(db.dm(), r);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // The name carries the employer, year_month, the brigade name and the brigade id after "№".
    EXPECT_EQ(result.paths.first(), out + QStringLiteral("/Отчеты/Шахматка ФИО-Артикул 1_2012_3_Швеи (№1).ods"));
    const odsread::Document doc = odsread::read(result.paths.first());
    const odsread::Sheet& sheet = doc.sheets.at(0);
    EXPECT_EQ(named(doc, QStringLiteral("brigada")), QStringLiteral("Швеи"));
    EXPECT_EQ(named(doc, QStringLiteral("period")), QStringLiteral("март 2012 г."));
    EXPECT_EQ(sheet.text(1, 3), QStringLiteral("Платье"));
    EXPECT_EQ(sheet.text(5, 3), QString()); // one block only
    // Rows by surname: the worker outside the brigade too.
    EXPECT_EQ(sheet.text(0, 5), QStringLiteral("Аникина Вера Ивановна"));
    EXPECT_EQ(sheet.at(1, 5)->value, QStringLiteral("3"));
    EXPECT_EQ(sheet.text(0, 6), QStringLiteral("Швецова Анна Петровна"));
    EXPECT_EQ(sheet.at(1, 6)->value, QStringLiteral("17")); // 12.5 + 4 = 16.5 → 17
    EXPECT_EQ(sheet.at(2, 6)->value, QStringLiteral("4"));  // of the cutting operation
    // The total row (sheet row 8) sums column B from row 5 to row 7.
    EXPECT_EQ(sheet.at(1, 7)->formula, QStringLiteral("of:=SUM([.B5:.B7])"));
}

// The template path names a file that is never created, so the report cannot be filled.
TEST_F(PieceworkReports, AMissingTemplateSavesNothing) {
    PieceworkReportRequest r = request(kArticleReportTemplate);
    // Placed under the test home, so the missing file cannot be one of the shipped templates.
    r.templatePath = db.home().file(QStringLiteral("none.ods"));
    const ReportResult result = writeArticleReport(db.dm(), r);
    EXPECT_FALSE(result.ok());
    // Passes if the "Отчеты" folder does not exist or is empty: no partial report is left.
    EXPECT_FALSE(QDir(out + QStringLiteral("/Отчеты")).exists() &&
                 !QDir(out + QStringLiteral("/Отчеты")).isEmpty());
}

// Pairs of piece-work reports that hold different things get different files: each is written,
// and the first still holds its own figures after the second (two employers' reports by article
// of a month once shared one file).
TEST_F(PieceworkReports, ReportsOfDifferentContentNeverShareAFile) {
    // One article with output for both employers, so the two reports by article hold different
    // figures.
    const int a = article(QStringLiteral("Платье"), "2.5");
    save({idn, 2012, 3, 1, a}, {"10"});
    save({idn, 2012, 3, 2, a}, {"4"});
    const std::optional<int> sewers = addBrigade(db.dm(), 1, QStringLiteral("Швеи"));
    // A second brigade with the same name and another id; both must be created for the grid pair
    // to differ only by id.
    const std::optional<int> namesakes = addBrigade(db.dm(), 1, QStringLiteral("Швеи"));
    ASSERT_TRUE(sewers && namesakes);
    exec(QStringLiteral("update personal set brigada1=? where idn=?"), {*sewers, idn});

    // The two report writers differ only in the key that separates their content: the employer
    // here, the brigade id in `grid`.
    const auto articleReport = [&](int employer) {
        PieceworkReportRequest r = request(kArticleReportTemplate);
        r.employer = employer;
        return writeArticleReport(db.dm(), r);
    };
    const auto grid = [&](int brigade) {
        PieceworkReportRequest r = request(kGridReportTemplate);
        r.brigade = brigade;
        r.brigadeName = QStringLiteral("Швеи");
        return writeGridReport(db.dm(), r);
    };
    // Each pair couples two writes whose shown name parts can coincide (same month, same brigade
    // name).
    expectFormsKeepTheirOwnFiles({
        {"two employers' reports by article", [&] { return articleReport(1); }, [&] { return articleReport(2); }},
        {"two brigades of one name", [&] { return grid(*sewers); }, [&] { return grid(*namesakes); }},
    });
}
