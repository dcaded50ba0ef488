// The bank's salary register: the DBF read back by dbfread, the payments marked and the counter
// advanced as one act, every step keyed by the employer.

#include "payroll/bank_fixture.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include "reports/ods_reader.h"

#include "payroll/bank/bank_forms.h"
#include "payroll/bank/bank_register_export.h"
#include "payroll/bank/bank_store.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A fresh TestDb per test, filled by bankfix::fill in SetUp before each body. The members are
// initialised in the order they are declared, so db must stay above dm and out: dm is a reference
// into db, and out is a folder name under db's home. The counter and the marks seen by the other
// helpers are the ones bankfix::fill leaves: counter 6 for employer 1 and 41 for employer 2, with
// every payment unmarked.
class BankRegister : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm = db.dm();
    QString out = db.home().file(QStringLiteral("1"));

    void SetUp() override { bankfix::fill(dm); }

    // Every request built here carries the order date 06.04.2012, so that date shows up both in
    // header row 1 and in the plat_date of the marks. Only the order number (default "17") and the
    // document description change from test to test. The export runs into out through the same
    // entry point the refused cases call directly.
    bank::RegisterExportResult exportDocument(int employer, const QString& number = QStringLiteral("17"),
                                              const QString& desc = bankfix::description()) {
        bank::RegisterExportRequest r;
        r.employer = employer;
        r.description = desc;
        r.order.number = number;
        r.order.date = QDate(2012, 4, 6);
        r.outDir = out;
        return bank::writeBankRegister(dm, r);
    }
    // The counter feeds the file name: the name is the prefix "b73", then the employer's SB_NOMER,
    // then the advanced counter in three digits. For employer 1 that is SB_NOMER 4127 and counter
    // 6 → 7, giving "b734127007.dbf". For employer 2 it is 5555 and 41 → 42, giving
    // "b735555042.dbf".
    int counter(int employer) {
        return int(dm.Temp.scalar(QStringLiteral("select sb_nomer_file from rabotodat where idn=?"), {employer}).toInt());
    }
    // "idn:plat_nom:otvod" of every payment of the employer, by IDN.
    QStringList marks(int employer) {
        // Each entry has four colon-separated fields: idn, plat_nom, plat_date and otvod. A null
        // field becomes empty, so an untouched payment reads "3:::" and a revoked one that was
        // never exported reads "1:::N". The date is printed dd.MM.yyyy so it can be compared with
        // the order date as text.
        QStringList list;
        const fb::Table t = dm.Temp.fetchAll(
            QStringLiteral("select idn, plat_nom, plat_date, otvod from sberbank where rabotodat=? order by idn"),
            {employer});
        // The first arg fills %1 with the idn. The three-argument arg then fills %2..%4 in one
        // pass, so a value that itself contains "%2" is not substituted again.
        for (const fb::Row& r : t.rows)
            list << QStringLiteral("%1:%2:%3:%4")
                        .arg(r[0].toInt())
                        .arg(r[1].isNull() ? QString() : r[1].toString(),
                             r[2].isNull() ? QString() : r[2].toDate().toString(QStringLiteral("dd.MM.yyyy")),
                             r[3].isNull() ? QString() : r[3].toString());
        return list;
    }
};

TEST_F(BankRegister, WritesHeaderPaymentsAndTotalInCp866) {
    const bank::RegisterExportResult result = exportDocument(1);
    ASSERT_TRUE(result.ok()) << result.file.error.toStdString();
    // SB_NOMER 4127, counter 6 → file 7.
    EXPECT_EQ(result.file.paths, QStringList{out + QStringLiteral("/b734127007.dbf")});
    // Only the register may sit in the folder: a temporary file left beside it would fail this
    // check.
    EXPECT_EQ(dbfread::filesIn(out), QStringList{QStringLiteral("b734127007.dbf")});

    const dbfread::Table t = dbfread::read(result.file.paths.first());
    EXPECT_EQ(t.ldid(), 38);
    EXPECT_EQ(t.encoding(), QStringLiteral("cp866"));
    // All seven fields are character fields 30 wide. Any longer value has to be cut, or in a
    // payment line refused, as the tests below show.
    EXPECT_EQ(t.fieldNames(), (QStringList{"A", "B", "C", "D", "E", "F", "G"}));
    for (const auto& f : t.fields()) {
        EXPECT_EQ(f.toObject()[u"type"].toString(), QStringLiteral("C"));
        EXPECT_EQ(f.toObject()[u"length"].toInt(), 30);
    }
    // Six header records, two payments (Борисова has no account), the total.
    ASSERT_EQ(t.count(), 9);
    // This reads the seven fields of record i in order, so that a whole line of the file compares
    // as one list.
    const auto row = [&](int i) {
        QStringList values;
        for (const char* f : {"A", "B", "C", "D", "E", "F", "G"})
            values << t.record(i)[QString::fromLatin1(f)].toString();
        return values;
    };
    // Row 0 is the bank office, row 1 the order number and date, row 2 a fixed line with "01".
    // These three come from the request and from the employer's bank settings.
    EXPECT_EQ(row(0), (QStringList{"Костромское ОСБ 8640/063", "", "", "", "", "", ""}));
    EXPECT_EQ(row(1), (QStringList{"к платежному поручению N", "17", "от", "06.04.2012", "", "", ""}));
    EXPECT_EQ(row(2), (QStringList{"Зачисление", "01", "", "", "", "", ""}));
    // The fixed caption is the register's own and keeps its first 30 characters; the employer's
    // OGRN and name that do not fit are cut and said.
    EXPECT_EQ(row(3), (QStringList{"Наименование (ОГРН) предприяти", "1094401003840 ООО \"Ромашка & К",
                                   "40702810729140001517", "", "", "", ""}));
    // The single warning is for the employer's cut text in row 3. Cutting the fixed caption in
    // column A raises none.
    EXPECT_EQ(result.warnings.size(), 1);
    EXPECT_EQ(row(4), (QStringList{"По договору:", "38-ЗП/2009", "от", "16.03.2009", "", "", ""}));
    EXPECT_EQ(row(5), (QStringList{"N п/п", "Номер счета", "Фамилия", "Имя", "Отчество", "Сумма", "Примечание"}));
    // The payment lines are numbered from 1 in order of surname, not of idn: Алексеев's account
    // ends in 2 and comes first. Amounts always carry two decimals.
    EXPECT_EQ(row(6), (QStringList{"1", "40817810000000000002", "Алексеев", "Иван", "Петрович", "8000.00", ""}));
    EXPECT_EQ(row(7), (QStringList{"2", "40817810000000000001", "Петрова", "Анна", "Сергеевна", "12345.67", ""}));
    // The total line has "ИТОГО:" in B and the sum in F. It is 8000.00 + 12345.67 = 20345.67, the
    // two lines above.
    EXPECT_EQ(row(8), (QStringList{"", "ИТОГО:", "", "", "", "20345.67", ""}));

    // The total is the sum of its lines, and the document's total less the payment left out.
    EXPECT_EQ(result.total.toString(2), QStringLiteral("20345.67"));
    // A payment whose employee has no account is left out of the file and named here instead. No
    // error is raised for it.
    EXPECT_EQ(result.withoutAccount, QStringList{QStringLiteral("Борисова Ольга Ивановна")});
    // The document totals still count all three payments, including the one without an account.
    // 25345.67 − 5000 = 20345.67, the register total; test two reads the 25345.67 directly.
    const bank::DocumentTotals totals = bank::documentTotals(dm, 1, bankfix::description());
    EXPECT_EQ(totals.count, 3);
    EXPECT_EQ((totals.sum - Money::fromRoubles(5000)).toString(2), QStringLiteral("20345.67"));

    // Marked and counted: the exported payments only, this employer only.
    EXPECT_EQ(counter(1), 7);
    EXPECT_EQ(counter(2), 41);
    // Exported payments get the order number, its date and otvod "N". The payment without an
    // account keeps all three empty.
    EXPECT_EQ(marks(1), (QStringList{"1:17:06.04.2012:N", "2:17:06.04.2012:N", "3:::"}));
    EXPECT_EQ(marks(2), (QStringList{"2:::", "4:::"}));

    // Exporting again writes the next file.
    const bank::RegisterExportResult again = exportDocument(1, QStringLiteral("18"));
    // A new order number with the counter now at 7 gives file 8. The first file's name differs, so
    // it is not overwritten.
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.file.paths.first(), out + QStringLiteral("/b734127008.dbf"));
    EXPECT_EQ(counter(1), 8);
}

TEST_F(BankRegister, EachEmployerCountsExportsRevokesAndMarksOnlyItsOwnDocument) {
    EXPECT_EQ(bank::documentTotals(dm, 1, bankfix::description()).sum.toString(2), QStringLiteral("25345.67"));
    // Employer 2's document sum is 3000.50 + 7000.25 = 10000.75, the two lines checked in its file
    // below.
    EXPECT_EQ(bank::documentTotals(dm, 2, bankfix::description()).sum.toString(2), QStringLiteral("10000.75"));
    EXPECT_EQ(bank::documentTotals(dm, 2, bankfix::description()).count, 2);

    const bank::RegisterExportResult result = exportDocument(2, QStringLiteral("5"));
    ASSERT_TRUE(result.ok()) << result.file.error.toStdString();
    // Employer 2's SB_NOMER 5555 and its counter 41 → 42 give the name, under the same prefix as
    // employer 1.
    EXPECT_EQ(result.file.paths.first(), out + QStringLiteral("/b735555042.dbf"));
    const dbfread::Table t = dbfread::read(result.file.paths.first());
    ASSERT_EQ(t.count(), 9);
    // Employer 2's bank office text fits in 30 characters, so row 0 holds it uncut.
    EXPECT_EQ(t.record(0)[u"A"].toString(), QStringLiteral("ОСБ 8640/063"));
    EXPECT_EQ(t.record(6)[u"C"].toString(), QStringLiteral("Алексеев"));
    EXPECT_EQ(t.record(6)[u"F"].toString(), QStringLiteral("3000.50"));
    EXPECT_EQ(t.record(7)[u"C"].toString(), QStringLiteral("Григорьев"));
    EXPECT_EQ(t.record(7)[u"F"].toString(), QStringLiteral("7000.25"));
    EXPECT_EQ(t.record(8)[u"F"].toString(), QStringLiteral("10000.75"));
    EXPECT_TRUE(result.withoutAccount.isEmpty());
    // Only the exporting employer's counter advances. Employer 1 stays at the fixture's 6.
    EXPECT_EQ(counter(2), 42);
    EXPECT_EQ(counter(1), 6);
    EXPECT_EQ(marks(1), (QStringList{"1:::", "2:::", "3:::"}));
    EXPECT_EQ(marks(2), (QStringList{"2:5:06.04.2012:N", "4:5:06.04.2012:N"}));

    // Revoking employer 1's document leaves employer 2's rows alone.
    ASSERT_TRUE(bank::revokeDocument(dm, 1, bankfix::description()));
    // Revoking employer 1's unexported document sets otvod "N" on each of its payments and leaves
    // the order number and date empty. Employer 2's rows with the same idn 2 are untouched.
    EXPECT_EQ(marks(1), (QStringList{"1:::N", "2:::N", "3:::N"}));
    EXPECT_EQ(marks(2), (QStringList{"2:5:06.04.2012:N", "4:5:06.04.2012:N"}));
    // Employer 2's document was exported and not revoked. revokedDocument still reports its sum
    // and the order number "5" the export stored in plat_nom.
    EXPECT_EQ(bank::revokedDocument(dm, 2, bankfix::description()).sum.toString(2), QStringLiteral("10000.75"));
    EXPECT_EQ(bank::revokedDocument(dm, 2, bankfix::description()).orderNumber, QStringLiteral("5"));

    // The document list of each employer holds its document once.
    ASSERT_EQ(bank::documents(dm, 2).size(), 1);
    EXPECT_EQ(bank::documents(dm, 2).first().description, bankfix::description());
}

// Whatever stops the export leaves no file (nor a temporary), the counter and the marks as
// they were.
TEST_F(BankRegister, ARefusedOrFailedExportWritesNothingAndKeepsTheCounters) {
    // Each case gives a label, an optional preparation run on its own database, the order number,
    // the document description and the expected error. An empty error means that any non-empty
    // error is accepted. A default-constructed prepare is tested before it is called.
    const struct {
        const char* what;
        std::function<void(TDM&)> prepare;
        const char* number;
        QString description;
        QString error;
    } cases[] = {
        {"empty order number", {}, "", bankfix::description(),
         QStringLiteral("Проверьте номер платежного поручения - не должно быть пустого значения")},
        {"order number not a number", {}, "17a", bankfix::description(),
         QStringLiteral("Проверьте номер платежного поручения - не должно быть пустого значения")},
        {"no payments in the document", {}, "17", QStringLiteral("2012 Март: Премия / 05.04.2012"),
         bank::kNothingToExport},
        // Without its number in the bank's system the register was named "b730007.dbf"; without
        // the bank office its first record read "/063": files the bank does not take.
        {"no number of the employer in the bank's system",
         [](TDM& d) {
             // An employer without SB_NOMER must be refused before anything is written. Without
             // that number the file name would lose its middle part.
             d.runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("update rabotodat set sb_nomer=null where idn=1")); });
         },
         "17", bankfix::description(),
         QStringLiteral("Не задан номер организации в системе расчетов банка (реквизит SB_NOMER работодателя, "
                        "поле «номер организации в системе расчетов банка» на вкладке «СберБанк»): реестр не записан")},
        {"no bank office",
         [](TDM& d) {
             d.runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("update rabotodat set sb_bank=\"\" where idn=1")); });
         },
         "17", bankfix::description(),
         QStringLiteral("Не задано отделение банка (реквизит SB_BANK работодателя, поле «Сбербанк:» на вкладке "
                        "«СберБанк»): реестр не записан")},
        {"a surname wider than its field",
         [](TDM& d) {
             // The surname is 33 characters, wider than a 30-character field. Unlike the header
             // texts, which are cut with a warning, a payment line that does not fit stops the
             // export.
             d.runUnitOrThrow([](UnitOfWork& u) {
                 u.exec(QStringLiteral("update personal set fam=? where idn=1"),
                        {QStringLiteral("Римского-Корсакова-Преображенская")});
             });
         },
         "17", bankfix::description(), QString()},
        {"marking fails in the database",
         [](TDM& d) {
             // The trigger names the exception, so the exception is committed first in a unit of
             // its own.
             d.runUnitOrThrow([](UnitOfWork& u) {
                 u.exec(QStringLiteral("create exception e_no_marks \"marking refused\""));
             });
             // The trigger refuses the update of the sberbank row with idn 1, so marking fails
             // while the file's content is already known. The checks below then require that no
             // file is left and that the counter is unchanged: the export must undo its file when
             // marking fails.
             d.runUnitOrThrow([](UnitOfWork& u) {
                 u.exec(QStringLiteral("create trigger t_no_marks for sberbank before update as begin "
                                       "if (new.idn = 1) then exception e_no_marks; end"));
             });
         },
         "17", bankfix::description(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own database, so that one case's preparation, such as the trigger,
        // cannot reach the next case.
        TestDb fresh;
        bankfix::fill(fresh.dm());
        if (c.prepare)
            c.prepare(fresh.dm());
        const QString folder = fresh.home().file(QStringLiteral("1"));
        // The folder exists beforehand, so an empty folder afterwards shows that nothing was left
        // in it, rather than that it was never made.
        QDir().mkpath(folder);
        bank::RegisterExportRequest r;
        r.employer = 1;
        r.description = c.description;
        r.order.number = QString::fromUtf8(c.number);
        r.order.date = QDate(2012, 4, 6);
        r.outDir = folder;
        const bank::RegisterExportResult result = bank::writeBankRegister(fresh.dm(), r);
        EXPECT_FALSE(result.ok());
        if (!c.error.isEmpty())
            EXPECT_EQ(result.file.error, c.error);
        else
            EXPECT_FALSE(result.file.error.isEmpty());
        EXPECT_TRUE(dbfread::filesIn(folder).isEmpty()) << dbfread::filesIn(folder).join(u' ').toStdString();
        // The counter must still be the fixture's 6.
        EXPECT_EQ(fresh.dm().Temp.scalar(QStringLiteral("select sb_nomer_file from rabotodat where idn=1")).toInt(), 6);
        // Across all employers, no payment may carry an order number or an otvod mark.
        EXPECT_EQ(fresh.dm()
                      .Temp.scalar(QStringLiteral("select count(*) from sberbank where plat_nom is not null or otvod "
                                                  "is not null"))
                      .toInt(),
                  0);
    }
}

// Amounts stored with more than two decimals (rows of other programs): each line is printed in
// kopecks, and every total of the document adds up those lines. The register's total was the sum
// of the unrounded amounts: 6324.49 under lines that add up to 6324.51.
TEST_F(BankRegister, EveryTotalOfTheDocumentIsTheSumOfItsLinesInKopecks) {
    const QString document = QStringLiteral("2012 Март: Премия / 05.04.2012");
    // Employee 3 gets an account so that all four payments reach the register; the count 6 + 4 + 1
    // below relies on it. The premium document has no payments in the fixture, so these four are
    // its only ones.
    dm.runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update personal set sberbank=? where idn=3"), {QStringLiteral("40817810000000000003")});
    });
    // 1581.125 prints as 1581.13 and 1581.115 as 1581.12. The lines add up to 3 × 1581.13 +
    // 1581.12 = 6324.51, while the stored amounts add up to 6324.49.
    bankfix::addPayment(dm, 1, 1, 1581.125, document);
    bankfix::addPayment(dm, 2, 1, 1581.125, document);
    bankfix::addPayment(dm, 3, 1, 1581.125, document);
    bankfix::addPayment(dm, 4, 1, 1581.115, document);

    const bank::RegisterExportResult result = exportDocument(1, QStringLiteral("17"), document);
    ASSERT_TRUE(result.ok()) << result.file.error.toStdString();
    const dbfread::Table t = dbfread::read(result.file.paths.first());
    ASSERT_EQ(t.count(), 6 + 4 + 1);
    QStringList lines;
    Money linesSum;
    // Records 6..9 are the four payments, after the six header rows; record 10 is the total.
    for (int i = 6; i < 10; ++i) {
        lines << t.record(i)[u"F"].toString();
        linesSum += Money::fromText(t.record(i)[u"F"].toString());
    }
    // By name: Алексеев, Борисова, Григорьев (1581.115), Петрова.
    EXPECT_EQ(lines, (QStringList{"1581.13", "1581.13", "1581.12", "1581.13"}));
    EXPECT_EQ(linesSum.toString(2), QStringLiteral("6324.51"));
    EXPECT_EQ(t.record(10)[u"F"].toString(), QStringLiteral("6324.51"));
    EXPECT_EQ(result.total, linesSum);
    // The message shown after the export quotes the same line sum with "руб.".
    EXPECT_TRUE(bank::registerMessage(result.file.paths.first(), result).contains(QStringLiteral("6324.51 руб.")));

    // "Сумма по документу" and the register form say the same.
    const bank::DocumentTotals totals = bank::documentTotals(dm, 1, document);
    EXPECT_EQ(totals.count, 4);
    EXPECT_EQ(totals.sum, linesSum);
    // writeRegisterForm takes its template from formsDir + kTemplatesFolder, so the shipped
    // template is copied there first. If the copy fails, the assertion stops the test.
    const QString formsDir = db.home().file(QStringLiteral("forms/"));
    QDir().mkpath(formsDir + kTemplatesFolder);
    ASSERT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + bank::kRegisterTemplate),
                            QDir(formsDir + kTemplatesFolder).filePath(bank::kRegisterTemplate)));
    bank::RegisterFormRequest form;
    form.employer = 1;
    form.description = document;
    form.year = 2012;
    form.month = QStringLiteral("Март");
    form.basis = QStringLiteral("Премия");
    form.documentDate = bankfix::kDocDate;
    form.orderNumber = QStringLiteral("17");
    form.orderDate = QDate(2012, 4, 6);
    form.formsDir = formsDir;
    const ReportResult saved = bank::writeRegisterForm(dm, form);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    const odsread::Sheet sheet = odsread::read(saved.paths.first()).sheets.at(0);
    // The caption and the cell at (3, 10) carry the total. The cells (3, 6)..(3, 9) carry the four
    // lines, which must add up to the same kopecks.
    EXPECT_EQ(sheet.text(1, 3), QStringLiteral("на общую сумму: 6324.51 руб."));
    EXPECT_EQ(sheet.at(3, 10)->value, QStringLiteral("6324.51"));
    Money formLines;
    for (int row = 6; row < 10; ++row)
        formLines += Money::fromText(sheet.at(3, row)->value);
    EXPECT_EQ(formLines, linesSum);
}

TEST_F(BankRegister, AHeaderTextTooLongIsCutWithAWarning) {
    // The 45-character office name is too wide for field A of row 0, which holds 30 characters.
    dm.runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update rabotodat set sb_bank=? where idn=1"),
               {QStringLiteral("Костромское отделение Сбербанка России N 8640")});
    });
    const bank::RegisterExportResult result = exportDocument(1);
    ASSERT_TRUE(result.ok()) << result.file.error.toStdString();
    ASSERT_FALSE(result.warnings.isEmpty());
    const dbfread::Table t = dbfread::read(result.file.paths.first());
    // The first 30 characters are kept: "Костромское" (11), a space, "отделение" (9), a space and
    // "Сбербанк" (8) make 30.
    EXPECT_EQ(t.record(0)[u"A"].toString(), QStringLiteral("Костромское отделение Сбербанк"));
    // The cut is reported through the message shown to the user, not only through the result.
    EXPECT_TRUE(bank::registerMessage(result.file.paths.first(), result).contains(result.warnings.first()));
}

TEST_F(BankRegister, TheBatchFormWritesTheSameFileAndRefusesABadDate) {
    // The batch command runs on the same database with the same employer, document, order and date
    // as exportDocument. It must produce the same file name, the same total, the same unexported
    // employee and the same counter step, 6 → 7.
    const CliRun run = runCliWith({QStringLiteral("export-bank"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--document"), bankfix::description(), QStringLiteral("--order"),
                                   QStringLiteral("17"), QStringLiteral("--date"), QStringLiteral("06.04.2012"),
                                   QStringLiteral("--out"), out, QStringLiteral("--main"), db.path()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString file = out + QStringLiteral("/b734127007.dbf");
    EXPECT_TRUE(run.out.contains(file));
    EXPECT_TRUE(run.out.contains(QStringLiteral("20345.67")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Борисова Ольга Ивановна")));
    const dbfread::Table t = dbfread::read(file);
    EXPECT_EQ(t.record(8)[u"F"].toString(), QStringLiteral("20345.67"));
    EXPECT_EQ(counter(1), 7);

    const CliRun bad = runCliWith({QStringLiteral("export-bank"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--document"), bankfix::description(), QStringLiteral("--order"),
                                   QStringLiteral("18"), QStringLiteral("--date"), QStringLiteral("31.02.2012"),
                                   QStringLiteral("--out"), out, QStringLiteral("--main"), db.path()});
    // An impossible date is refused as a bad argument with exit code 2, before anything is
    // exported: the counter stays at 7.
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(counter(1), 7);

    // An employer without its number in the bank's system: refused, naming the setting.
    dm.runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("update rabotodat set sb_nomer=null where idn=1")); });
    const CliRun refused = runCliWith({QStringLiteral("export-bank"), QStringLiteral("--employer"), QStringLiteral("1"),
                                       QStringLiteral("--document"), bankfix::description(), QStringLiteral("--order"),
                                       QStringLiteral("18"), QStringLiteral("--date"), QStringLiteral("06.04.2012"),
                                       QStringLiteral("--out"), out, QStringLiteral("--main"), db.path()});
    // A refused export exits with 1, unlike the bad argument's 2. It leaves only the earlier file
    // in out and the counter at 7.
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("SB_NOMER"))) << refused.err.toStdString();
    EXPECT_EQ(dbfread::filesIn(out), QStringList{QStringLiteral("b734127007.dbf")});
    EXPECT_EQ(counter(1), 7);
}

} // namespace
