// The account-list XML and the accounting exchange file, read back by xmllint, a reader that
// shares no code with the program.

#include "payroll/bank_fixture.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include "core/registry.h"
#include "payroll/bank/account_list.h"
#include "payroll/bank/bank_forms.h"
#include "payroll/bank/bank_store.h"
#include "reports/ods_reader.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "payroll/bank/accounting_exchange.h"
#include "payroll/bank/bank_rules.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// xmllint's exit code, and its standard output and error joined into one text.
struct Lint {
    int code;
    QString out;
};

// xmllint runs as a separate process, waited for up to 30 seconds. Joining both channels lets a
// caller see either an --xpath result or an error message in out.
Lint xmllint(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())};
}

// With count() or string() expressions, the trimmed output is the bare value, so it can be
// compared as text.
QString xpath(const QString& file, const QString& expression) {
    return xmllint({QStringLiteral("--xpath"), expression, file}).out.trimmed();
}

// Same setup as the register tests: a filled database per test and an output folder under its
// home.
class BankFiles : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm = db.dm();
    QString out = db.home().file(QStringLiteral("out"));
    void SetUp() override { bankfix::fill(dm); }
};

TEST_F(BankFiles, TheAccountListIsValidWindows1251XmlAndKeepsQuotesAndAmpersands) {
    for (int employer : {1, 2}) {
        SCOPED_TRACE(employer);
        bank::AccountListRequest r;
        r.employer = employer;
        r.year = 2012;
        r.outDir = out;
        r.branch = QStringLiteral("8640");
        r.bik = QStringLiteral("043469623");
        r.documentId = QStringLiteral("77");
        r.today = QDate(2012, 4, 6);
        const bank::AccountListResult result = bank::writeAccountList(dm, r);
        ASSERT_TRUE(result.ok()) << result.file.error.toStdString();
        // The file name is the branch, then "001_", then the employer idn. The two employers
        // therefore write two files side by side.
        const QString file = out + QStringLiteral("/8640001_%1.xml").arg(employer);
        EXPECT_EQ(result.file.paths, QStringList{file});
        // With --noout, xmllint only parses the file and must exit 0.
        EXPECT_EQ(xmllint({QStringLiteral("--noout"), file}).code, 0);
        // The prolog is checked on the raw bytes, so the declared encoding is seen as written.
        EXPECT_TRUE(dbfread::bytesOf(file).startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\" ?>"));
        EXPECT_EQ(result.count, 2);
        EXPECT_EQ(xpath(file, QStringLiteral("count(//Сотрудник)")), QStringLiteral("2"));
        EXPECT_EQ(xpath(file, QStringLiteral("string(//КоличествоЗаписей)")), QStringLiteral("2"));
        // The account list carries no amounts, so its total reads 0.00.
        EXPECT_EQ(xpath(file, QStringLiteral("string(//СуммаИтого)")), QStringLiteral("0.00"));
        // The generation date comes from r.today, in ISO form, not from the clock.
        EXPECT_EQ(xpath(file, QStringLiteral("string(/*/@*[name()=\"ДатаФормирования\"])")), QStringLiteral("2012-04-06"));
        EXPECT_EQ(xpath(file, QStringLiteral("string(/*/@*[name()=\"БИК\"])")), QStringLiteral("043469623"));
        EXPECT_EQ(xpath(file, QStringLiteral("string(//Сотрудник[1]/@*[name()=\"Нпп\"])")), QStringLiteral("1"));
        EXPECT_EQ(xpath(file, QStringLiteral("string(//Сотрудник[2]/ОтделениеБанка)")), QStringLiteral("8640"));
        EXPECT_EQ(xpath(file, QStringLiteral("string(//Сотрудник[1]/Фамилия)")), QStringLiteral("Алексеев"));
    }
    const QString first = out + QStringLiteral("/8640001_1.xml");
    // The quotes and the ampersand come back intact after xmllint parses the file, so the writer
    // must escape them.
    EXPECT_EQ(xpath(first, QStringLiteral("string(/*/@*[name()=\"НаименованиеОрганизации\"])")),
              QStringLiteral("ООО \"Ромашка & Ко\""));
    EXPECT_EQ(xpath(first, QStringLiteral("string(//Сотрудник[2]/Фамилия)")), QStringLiteral("Петрова"));
    EXPECT_EQ(xpath(first, QStringLiteral("string(//Сотрудник[2]/ЛицевойСчет)")), QStringLiteral("40817810000000000001"));
    EXPECT_EQ(xpath(out + QStringLiteral("/8640001_2.xml"), QStringLiteral("string(//Сотрудник[2]/Фамилия)")),
              QStringLiteral("Григорьев"));
    // Nothing but the two files: no temporary left beside them.
    EXPECT_EQ(dbfread::filesIn(out), (QStringList{"8640001_1.xml", "8640001_2.xml"}));
}

TEST_F(BankFiles, AnAccountListWithALetterOutsideWindows1251WritesNothing) {
    bank::AccountListRequest r;
    // employerName replaces the database's name, so an unencodable letter can reach the writer. Ā
    // is outside windows-1251, so the list must be refused and no file written.
    r.employerName = QStringLiteral("ООО Ā"); // typed on the tab; the database would refuse it
    r.employer = 1;
    r.year = 2012;
    r.outDir = out;
    r.branch = QStringLiteral("8640");
    const bank::AccountListResult result = bank::writeAccountList(dm, r);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(dbfread::filesIn(out).isEmpty());
}

// An employer the database does not have, one with no month flags yet (no column of its own), or a
// year with nobody: refused with the reason, nothing written. The unknown employer's list stopped
// on the database's own words ("Column unknown T.RAB99"), the empty year wrote a list of nobody.
TEST_F(BankFiles, AnAccountListOfNobodyIsRefusedInTheClerksWords) {
    // Employer 3 is given only a short name. It has no month flags, which gives the second case
    // below.
    dm.runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into rabotodat(idn, naim_short) values(3, ?)"), {QStringLiteral("Третий")});
    });
    const struct {
        const char* what;
        int employer;
        int year;
        QString error;
    } cases[] = {
        {"unknown employer", 99, 2012, QStringLiteral("Работодатель 99 не найден.")},
        {"employer without month flags", 3, 2012,
         QStringLiteral("Нет работников с номером лицевого счета у работодателя 3 за 2012 год: файл не записан.")},
        {"year with nobody", 1, 2011,
         QStringLiteral("Нет работников с номером лицевого счета у работодателя 1 за 2011 год: файл не записан.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bank::AccountListRequest r;
        r.employer = c.employer;
        r.year = c.year;
        r.outDir = out;
        r.branch = QStringLiteral("8640");
        const bank::AccountListResult result = bank::writeAccountList(dm, r);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.file.error, c.error);
        EXPECT_TRUE(dbfread::filesIn(out).isEmpty());
    }
    // Through the batch command, the unknown employer also exits with 1. Its error must not carry
    // the database's column message.
    const CliRun run = runCliWith({QStringLiteral("export-accounts"), QStringLiteral("--employer"), QStringLiteral("99"),
                                   QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--out"), out,
                                   QStringLiteral("--main"), db.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(run.err.contains(QStringLiteral("Column"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("RAB99"))) << run.err.toStdString();
    EXPECT_TRUE(dbfread::filesIn(out).isEmpty());
}

class AccountingExchange : public BankFiles {
protected:
    // The template lives under the test's home, in "Шаблоны/XML". Nothing exists there until
    // writeTemplate runs.
    QString templatePath = db.home().file(QStringLiteral("Шаблоны/XML/сшо шапка.xml"));
    // This writes a five-line UTF-8 template with five placeholders. An ASSERT failing here ends
    // only this helper, and the calling test then fails on the missing template.
    void writeTemplate() {
        QDir().mkpath(QFileInfo(templatePath).absolutePath());
        QFile f(templatePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<ФайлОбмена ДатаВыгрузки=\"%DATA_SOZD%\" НачалоПериодаВыгрузки=\"%DATA_START%\" "
                               "ОкончаниеПериодаВыгрузки=\"%DATA_END%\">\n"
                               "<Организация ИНН=\"%INN_ORG%\" КПП=\"%KPP_ORG%\">%INN_ORG%/%KPP_ORG%</Организация>\n"
                               "<Период>%DATA_START%</Период>\n"
                               "</ФайлОбмена>\n")
                    .toUtf8());
    }
    // The fixed "now" makes ДатаВыгрузки predictable. headerPath has no month in its name, so each
    // run overwrites it, while the export file's name carries the year and the month.
    bank::ExchangeRequest request(int year, int month) {
        bank::ExchangeRequest r;
        r.employer = 1;
        r.year = year;
        r.month = month;
        r.templatePath = templatePath;
        r.outDir = out;
        r.headerPath = out + QStringLiteral("/шапка.xml");
        r.now = QDateTime(QDate(2013, 1, 9), QTime(14, 5, 7));
        return r;
    }
    // Inserts a February 2012 card with pol_tek = base and avans = base / 2, and 1..7 for the
    // other amount columns.
    void addCard(int idn, int employer, double base) {
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, pol_tek, avans, bl_soc, bl_pr, prof, "
                                  "podoh, pol_kassa, pol_kassa_avans, isp_dok) values(?, 2012, 2, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?)"),
                   {idn, employer, base, base / 2, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0});
        });
    }
};

TEST_F(AccountingExchange, FillsEveryPlaceholderAndCreatesTheEmptyExportFile) {
    writeTemplate();
    const ReportResult result = bank::writeAccountingExchange(dm, request(2012, 2));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QString exportFile = out + QStringLiteral("/ExportTo1C_2012_02.xml");
    const QString header = out + QStringLiteral("/шапка.xml");
    EXPECT_EQ(result.paths, (QStringList{exportFile, header}));
    // The export file is created, and it is empty.
    EXPECT_EQ(QFileInfo(exportFile).size(), 0);
    const QByteArray bytes = dbfread::bytesOf(header);
    EXPECT_FALSE(bytes.contains('%')) << bytes.toStdString();
    // The template's five "\n" line endings are written as "\r\n".
    EXPECT_EQ(bytes.count("\r\n"), 5);
    EXPECT_EQ(xmllint({QStringLiteral("--noout"), header}).code, 0);
    // The period ends on the last day of the month: 29 February, since 2012 is a leap year.
    EXPECT_EQ(xpath(header, QStringLiteral("string(/*/@*[name()=\"ОкончаниеПериодаВыгрузки\"])")),
              QStringLiteral("2012-02-29T00:00:00"));
    EXPECT_EQ(xpath(header, QStringLiteral("string(/*/@*[name()=\"ДатаВыгрузки\"])")),
              QStringLiteral("2013-01-09T14:05:07"));
    EXPECT_EQ(xpath(header, QStringLiteral("string(//Организация)")), QStringLiteral("4401098625/440101001"));
    EXPECT_EQ(xpath(header, QStringLiteral("string(//Период)")), QStringLiteral("2012-02-01T00:00:00"));

    // A second run for the same month replaces both with its own values.
    const ReportResult again = bank::writeAccountingExchange(dm, request(2013, 2));
    ASSERT_TRUE(again.ok());
    // The run for February 2013 ends the period on the 28th and overwrites the header. Each
    // month's export file stays, which makes three files.
    EXPECT_EQ(xpath(out + QStringLiteral("/шапка.xml"), QStringLiteral("string(/*/@*[name()=\"ОкончаниеПериодаВыгрузки\"])")),
              QStringLiteral("2013-02-28T00:00:00"));
    EXPECT_EQ(dbfread::filesIn(out), (QStringList{"ExportTo1C_2012_02.xml", "ExportTo1C_2013_02.xml", "шапка.xml"}));
}

TEST_F(AccountingExchange, WithoutTheTemplateNothingIsWritten) {
    const ReportResult result = bank::writeAccountingExchange(dm, request(2012, 3));
    EXPECT_EQ(result.error, bank::kNoTemplate);
    EXPECT_TRUE(dbfread::filesIn(out).isEmpty());
}

TEST_F(AccountingExchange, TheTotalsAreTheEmployersCardsAndTheBatchFormPrintsTheSame) {
    addCard(1, 1, 1000);
    addCard(2, 1, 2000);
    addCard(2, 2, 500000); // another employer's card is not counted
    // Two cards of employer 1 with bases 1000 and 2000. The first total is pol_tek + avans: 3000 +
    // 1500 = 4500. The sixth is pol_kassa + pol_kassa_avans: (5 + 6) × 2 = 22. The others are
    // twice 1, 2, 3, 4 and 7. The 500000 card of employer 2 is not counted.
    const bank::MonthTotals totals = bank::monthTotals(dm, 1, 2012, 2);
    const char* const expected[7] = {"4500.00", "2.00", "4.00", "6.00", "8.00", "22.00", "14.00"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(totals[size_t(i)].toString(2), QString::fromLatin1(expected[i])) << i;
    // A month with no cards gives zero in every total.
    for (const Money& m : bank::monthTotals(dm, 1, 2012, 3))
        EXPECT_EQ(m.toString(2), QStringLiteral("0.00"));

    const QStringList args{QStringLiteral("export-accounting"), QStringLiteral("--employer"), QStringLiteral("1"),
                           QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"),
                           QStringLiteral("2"), QStringLiteral("--out"), out, QStringLiteral("--main"), db.path()};
    // No template where the settings say: the totals are printed, nothing is written.
    const CliRun refused = runCliWith(args);
    // Without a template, the batch command still prints the totals and exits with 1, writing
    // nothing.
    EXPECT_EQ(refused.code, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(bank::kNoTemplate));
    EXPECT_TRUE(refused.out.contains(QStringLiteral("Выплачено через Банк: 4500.00")));
    EXPECT_TRUE(refused.out.contains(QStringLiteral("По исполнит. листам: 14.00")));
    EXPECT_TRUE(dbfread::filesIn(out).isEmpty());

    writeTemplate();
    // The batch command takes the template path from the Exchange_Template setting. Once that
    // names the template written above, the same arguments succeed.
    Registry().write(reg::Common, QStringLiteral("Exchange_Template"), templatePath);
    const CliRun run = runCliWith(args);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(out + QStringLiteral("/ExportTo1C_2012_02.xml")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Получено в кассе: 22.00")));
    EXPECT_EQ(xpath(out + QStringLiteral("/шапка.xml"), QStringLiteral("string(//Организация)")),
              QStringLiteral("4401098625/440101001"));
}

} // namespace

namespace {

TEST_F(BankFiles, TheHistoryListsEveryTransferOfTheEmployeeWithThisEmployerAndTheirSum) {
    const QString formsDir = db.home().file(QStringLiteral("forms/"));
    QDir().mkpath(formsDir + kTemplatesFolder);
    // writeHistoryForm takes its template from formsDir + kTemplatesFolder, so the shipped one is
    // copied there first.
    ASSERT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + bank::kHistoryTemplate),
                            QDir(formsDir + kTemplatesFolder).filePath(bank::kHistoryTemplate)));
    // Алексеев: employer 1's document, an advance of employer 1 (revoked: still listed), and
    // employer 2's payment, which is not this employer's history.
    bankfix::addPayment(dm, 2, 1, 1500.25, QStringLiteral("2012 Март: Аванс / 20.03.2012"), QDate(2012, 3, 20));
    ASSERT_TRUE(bank::revokeDocument(dm, 1, QStringLiteral("2012 Март: Аванс / 20.03.2012")));
    // The request is employer 1, employee 2, year 2012 and the forms folder. The file name carries
    // the employee's name, number and the employer, so employer 2's history is a separate file.
    const ReportResult result = bank::writeHistoryForm(dm, {1, 2, 2012, formsDir});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.paths.first(), formsDir + QStringLiteral("Прочие/История выплат_Алексеев Иван Петрович (№2) работодатель 1.ods"));
    // The same person's history with employer 2 is a file of its own.
    const ReportResult other = bank::writeHistoryForm(dm, {2, 2, 2012, formsDir});
    ASSERT_TRUE(other.ok()) << other.error.toStdString();
    EXPECT_NE(other.paths.first(), result.paths.first());
    EXPECT_TRUE(QFileInfo::exists(result.paths.first()));
    const odsread::Sheet sheet = odsread::read(result.paths.first()).sheets.at(0);
    EXPECT_EQ(sheet.text(0, 1), QStringLiteral("2012 г."));
    EXPECT_EQ(sheet.text(0, 2), QStringLiteral("Алексеев Иван Петрович"));
    EXPECT_EQ(sheet.text(0, 3), QStringLiteral("40817810000000000002"));
    // Row 5 is the revoked advance of 20.03.2012, which is still listed. Row 6 is the 8000 payment
    // of the main document.
    EXPECT_EQ(sheet.at(0, 5)->dateValue.left(10), QStringLiteral("2012-03-20"));
    EXPECT_EQ(sheet.at(1, 5)->value, QStringLiteral("1500.25"));
    EXPECT_EQ(sheet.text(2, 5), QStringLiteral("2012 Март: Аванс / 20.03.2012"));
    EXPECT_EQ(sheet.at(1, 6)->value, QStringLiteral("8000"));
    EXPECT_EQ(sheet.text(0, 7), QStringLiteral("ИТОГО:"));
    // 1500.25 + 8000 = 9500.25. Employer 2's payment to the same person is not in this sum.
    EXPECT_EQ(sheet.at(1, 7)->value, QStringLiteral("9500.25"));
}

} // namespace
