// The birthday list: the plain rules (names, order, period, file name) as tables, then the whole
// list against a created database and the shipped template, read back from the saved file by an
// independent reader; the batch command; and, in CI, the saved lists through LibreOffice.
#include "admin/birthdays.h"
#include "admin/birthdays_report.h"
#include "app/open_saved_form.h"
#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/schema.h"
#include "data/year_view.h"
#include "personnel/employee_store.h"
#include "reports/pdf_export.h"
#include "reports/report_template.h"
#include "reports/template_install.h"

#include "reports/libreoffice.h"
#include "reports/ods_reader.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds a person from UTF-8 literals; the last field is left at 0.
BirthdayPerson person(const char* fam, const char* ima, const char* otch, QDate born) {
    return {QString::fromUtf8(fam), QString::fromUtf8(ima), QString::fromUtf8(otch), born, 0};
}

TEST(BirthdayRules, NamesAreTrimmedAndCutAndTheDayOrders) {
    // The input is out of day order, to show that birthdayList sorts by day of the month and not
    // by full date.
    const std::vector<BirthdayPerson> list = birthdayList({
        person("  Соколова ", "Анна", "Петровна ", QDate(1961, 5, 28)),
        person("Константинопольская-Заде", "Александра-Виктория", "Вольдемаровна-Оглы-Младшая",
               QDate(1950, 5, 8)),
        person("Иванов", "Пётр", "Ильич", QDate(1975, 5, 8)),
        person("Абрамов", "Олег", "", QDate(1990, 5, 1)),
    });
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].fam, QStringLiteral("Абрамов"));
    EXPECT_EQ(list[0].day, 1);
    // Born on the same day of the month: both, in the order they came (by date of birth).
    EXPECT_EQ(list[1].fam, QStringLiteral("Константинопольская-"));
    EXPECT_EQ(list[1].ima, QStringLiteral("Александра-Виктория"));
    // Names over 20 characters are cut to 20: the 24-character surname keeps its first 20, ending
    // at the hyphen, while the 19-character first name stays whole.
    EXPECT_EQ(list[1].otch, QStringLiteral("Вольдемаровна-Оглы-М"));
    EXPECT_EQ(list[2].fam, QStringLiteral("Иванов"));
    // Surrounding spaces are trimmed before anything else, so the padded surname reads as the
    // plain one.
    EXPECT_EQ(list[3].fam, QStringLiteral("Соколова"));
    EXPECT_EQ(list[3].otch, QStringLiteral("Петровна"));
}

TEST(BirthdayRules, PeriodFileAndMonthTexts) {
    // In this case the period text puts "за" in front and turns "год" into "года".
    EXPECT_EQ(birthdayPeriodText(QStringLiteral("май 2012 год")), QStringLiteral("за май 2012 года"));
    // The path is the forms folder, the year and the month number without zero padding, as months
    // 5 and 11 show.
    EXPECT_EQ(birthdayDocumentPath(QStringLiteral("/f/Database/"), QStringLiteral("2012"), 5),
              QStringLiteral("/f/Database/Именинники_2012_5.ods"));
    EXPECT_EQ(birthdayDocumentPath(QStringLiteral("/f/Database/"), QStringLiteral("2012"), 11),
              QStringLiteral("/f/Database/Именинники_2012_11.ods"));
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Months 1 to 12 map to three-letter English abbreviations; 0 and 13 give an empty string.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(monthAbbreviation(m), QLatin1String(months[m - 1]));
    EXPECT_EQ(monthAbbreviation(0), QString());
    EXPECT_EQ(monthAbbreviation(13), QString());
    // The saved message puts CRLF between the text and the path.
    EXPECT_EQ(birthdaySavedMessage(QStringLiteral("/x.ods")),
              QStringLiteral("Документ сохранён в \r\n/x.ods"));
}

constexpr int kYear = 2012;
// Ages are counted against this fixed day, so the sheet does not depend on the real clock.
const QDate kToday(2012, 5, 20);

class BirthdayList : public ::testing::Test {
protected:
    // Sets up registry defaults, a forms folder holding a copy of the shipped template, and a
    // session for employer 1 in month 5. Employee tables are made for employers 1 and 2, so
    // another employer's people can be present.
    void SetUp() override {
        Registry registry;
        writeRegistryDefaults(registry);
        formsDir = db.home().file(QStringLiteral("forms/"));
        QDir().mkpath(formsDir);
        const QString shipped = shippedTemplatesDir();
        ASSERT_FALSE(shipped.isEmpty());
        ASSERT_TRUE(QFile::copy(QDir(shipped).filePath(kBirthdayTemplate), formsDir + kBirthdayTemplate));
        Session& s = session();
        s.CurrYear = QString::number(kYear);
        s.CurrOrg = 1;
        s.CurrOrgCode = QStringLiteral("1");
        s.CurrMonth = 5;
        s.FormsDir = formsDir;
        prepareEmployeeTables(db.dm(), kYear, 1);
        prepareEmployeeTables(db.dm(), kYear, 2);
    }
    // The global session is saved when the fixture is built and put back here, since the tests
    // change it.
    void TearDown() override { session() = m_session; }

    // Adds one employee in the test year; fields the list does not read get fixed values.
    void add(const BirthdayPerson& p, int employer = 1) {
        NewEmployee e;
        e.fam = p.fam;
        e.ima = p.ima;
        e.otch = p.otch;
        e.pol = QStringLiteral("Ж");
        e.dateRoj = p.dateRoj;
        e.typeNalog = QStringLiteral("2");
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { addEmployee(u, e, kYear, employer); }));
    }

    // The usual staff: people born in May, on the same day in different years, with long names,
    // and people who must not appear (another month, another employer).
    void addStaff() {
        // Two people are born on the 8th in different years to test how ties are ordered.
        add(person("Соколова", "Анна", "Петровна", QDate(1961, 5, 8)));
        add(person("Абрамов", "Олег", "Ильич", QDate(1990, 5, 31)));
        add(person("Иванов", "Пётр", "Сергеевич", QDate(1975, 5, 8)));
        add(person("Константинопольская-Заде", "Анна", "Вольдемаровна-Оглы-Младшая", QDate(1980, 5, 1)));
        add(person("Июньский", "Иван", "Иванович", QDate(1970, 6, 5)));
        add(person("Апрельская", "Мая", "Маевна", QDate(1965, 4, 30)));
        // Born in May but under employer 2, so must not be listed.
        add(person("Чужой", "Майский", "Работник", QDate(1960, 5, 9)), 2);
        // The list reads the year's view, so the view is made after all additions; setup messages
        // are cleared so each test sees only its own.
        CreateYearView(db.dm(), 1);
        db.dialogs().messages.clear();
    }

    QString print() { return printBirthdayList(db.dm(), QStringLiteral("май 2012 год"), kToday); }

    TestDb db;
    QString formsDir;

private:
    Session m_session = session();
};

TEST_F(BirthdayList, ListsTheMonthsPeopleByDayInAFrame) {
    addStaff();
    const QString path = print();
    ASSERT_EQ(path, formsDir + QStringLiteral("Именинники_2012_5.ods"));
    EXPECT_EQ(db.dialogs().messages, QStringList{QStringLiteral("Документ сохранён в \r\n") + path});

    // The saved file is read back by the test's own ODS reader, not by the code that wrote it.
    const odsread::Document file = odsread::read(path);
    const odsread::Sheet& s = file.sheets.at(0);
    // Cells are addressed as (column, row) from zero, so row 1 is the sheet's second row.
    EXPECT_EQ(s.text(0, 1), QStringLiteral("за май 2012 года"));
    struct Row {
        const char *fam, *ima, *otch, *born, *age;
    };
    // Ordered by day of the month, the two born on the 8th older first. Each age is the year minus
    // the birth year: the last row, born on the 31st, shows 22 although kToday is the 20th.
    const Row expected[] = {
        {"Константинопольская-", "Анна", "Вольдемаровна-Оглы-М", "1980-05-01", "32"},
        {"Соколова", "Анна", "Петровна", "1961-05-08", "51"},
        {"Иванов", "Пётр", "Сергеевич", "1975-05-08", "37"},
        {"Абрамов", "Олег", "Ильич", "1990-05-31", "22"},
    };
    const int n = int(std::size(expected));
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const int row = 4 + k; // sheet row k + 5
        EXPECT_EQ(s.text(0, row), QString::fromUtf8(expected[k].fam));
        EXPECT_EQ(s.text(1, row), QString::fromUtf8(expected[k].ima));
        EXPECT_EQ(s.text(2, row), QString::fromUtf8(expected[k].otch));
        ASSERT_NE(s.at(3, row), nullptr);
        // Birth dates are stored as date cells and ages as float cells, not as text.
        EXPECT_EQ(s.at(3, row)->valueType, QStringLiteral("date"));
        EXPECT_EQ(s.at(3, row)->dateValue, QString::fromUtf8(expected[k].born));
        EXPECT_EQ(s.at(4, row)->valueType, QStringLiteral("float"));
        EXPECT_EQ(s.at(4, row)->value, QString::fromUtf8(expected[k].age));
    }
    EXPECT_EQ(s.at(0, 4 + n), nullptr) << "nobody else: not June, not April, not employer 2";
    // The frame: A4 to E(N + 4), titles included, and nothing around it.
    for (int r = 3; r <= 3 + n; ++r)
        for (int c = 0; c <= 4; ++c)
            EXPECT_EQ(file.border(s, c, r), QStringLiteral("0.1mm solid #000000")) << c << "," << r;
    // The rows just above and below the frame, and column F, carry no border.
    for (int c = 0; c <= 5; ++c) {
        EXPECT_EQ(file.border(s, c, 2), QString()) << c;
        EXPECT_EQ(file.border(s, c, 4 + n), QString()) << c;
    }
    EXPECT_EQ(file.border(s, 5, 4), QString());
}

TEST_F(BirthdayList, AMonthWithoutBirthdaysFramesTheTitlesAlone) {
    addStaff();
    // None of the staff has a birthday in February.
    session().CurrMonth = 2;
    const QString path = printBirthdayList(db.dm(), QStringLiteral("февраль 2012 год"), kToday);
    ASSERT_EQ(path, formsDir + QStringLiteral("Именинники_2012_2.ods"));
    const odsread::Document file = odsread::read(path);
    const odsread::Sheet& s = file.sheets.at(0);
    EXPECT_EQ(s.text(0, 1), QStringLiteral("за февраль 2012 года"));
    // Only the title row (sheet row 4) is framed; row 5 has no border.
    for (int c = 0; c <= 4; ++c) {
        EXPECT_EQ(file.border(s, c, 3), QStringLiteral("0.1mm solid #000000")) << c;
        EXPECT_EQ(file.border(s, c, 4), QString()) << c;
    }
    // Every cell from row 5 down must hold neither a value nor text.
    for (const auto& [at, cell] : s.cells)
        EXPECT_TRUE(at.second < 4 || (cell.valueType.isEmpty() && cell.text.isEmpty()))
            << "row " << at.second + 1 << " holds something";
}

TEST_F(BirthdayList, SavingAgainReplacesTheDocument) {
    addStaff();
    ASSERT_FALSE(print().isEmpty());
    // A person born on the 2nd is added and the view rebuilt; the same file then shows that person
    // second, and the last row moves from index 7 to index 8.
    add(person("Новикова", "Вера", "Павловна", QDate(1985, 5, 2)));
    CreateYearView(db.dm(), 1);
    const QString path = print();
    const odsread::Sheet s = odsread::read(path).sheets.at(0);
    EXPECT_EQ(s.text(0, 5), QStringLiteral("Новикова"));
    EXPECT_EQ(s.text(0, 8), QStringLiteral("Абрамов"));
}

TEST_F(BirthdayList, StopsWithTheRightMessage) {
    addStaff();
    // No working month: the message and nothing else.
    session().CurrMonth = 0;
    // A zero month stops before any file is written, with one message.
    EXPECT_TRUE(print().isEmpty());
    EXPECT_EQ(db.dialogs().messages, QStringList{QStringLiteral("Сначала определитесь с месяцем данных!")});

    // No template: the message names it and where it was looked for; the log says which file.
    session().CurrMonth = 5;
    db.dialogs().messages.clear();
    // Renaming the template makes it missing; it is renamed back afterwards for the next step.
    QFile::rename(formsDir + kBirthdayTemplate, formsDir + QStringLiteral("spare.ods"));
    EXPECT_TRUE(print().isEmpty());
    EXPECT_EQ(db.dialogs().messages,
              QStringList{QStringLiteral("Нет шаблона \"%1\" (искали в %2).")
                              .arg(kBirthdayTemplate, QDir::cleanPath(formsDir))});
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(formsDir + kBirthdayTemplate));
    QFile::rename(formsDir + QStringLiteral("spare.ods"), formsDir + kBirthdayTemplate);

    // No employee list for the employer in this year: the database's message, no document.
    db.dialogs().messages.clear();
    // Employer 3 has no employee tables, so the database error naming RAB3 is shown and no
    // Именинники file is left.
    session().CurrOrg = 3;
    session().CurrOrgCode = QStringLiteral("3");
    EXPECT_TRUE(print().isEmpty());
    ASSERT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_TRUE(db.dialogs().messages.first().contains(QStringLiteral("RAB3"), Qt::CaseInsensitive))
        << db.dialogs().messages.first().toStdString();
    EXPECT_EQ(QDir(formsDir).entryList({QStringLiteral("Именинники_*")}).size(), 0);
}

TEST_F(BirthdayList, BatchCommandMakesTheSameList) {
    addStaff();
    DropYearView(db.dm(), 1); // the command reads the year's list without the view
    // The session is emptied, so the command must take year, month and employer from its arguments
    // alone.
    session() = Session();
    const CliRun run = runCliWith({QStringLiteral("birthdays"), QStringLiteral("--year"),
                                   QStringLiteral("2012"), QStringLiteral("--month"), QStringLiteral("5"),
                                   QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--main"), db.path(), QStringLiteral("--forms"), formsDir});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString path = formsDir + QStringLiteral("Именинники_2012_5.ods");
    EXPECT_TRUE(run.out.contains(path)) << run.out.toStdString();
    const odsread::Sheet s = odsread::read(path).sheets.at(0);
    EXPECT_EQ(s.text(0, 1), QStringLiteral("за май 2012 года"));
    EXPECT_EQ(s.text(0, 4), QStringLiteral("Константинопольская-"));
    EXPECT_EQ(s.text(0, 7), QStringLiteral("Абрамов"));
    EXPECT_FALSE(schema::tableExists(db.dm(), yearViewName(kYear, 1))) << "a batch run makes no view";
    EXPECT_EQ(session().CurrMonth, 0) << "the session is left as it was";

    const QStringList base{QStringLiteral("birthdays"), QStringLiteral("--main"), db.path()};
    // Each of these must exit with code 2: no employer, month 13, year 2005, a non-numeric
    // employer, and an unknown option.
    const QList<QStringList> bad = {
        {QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"), QStringLiteral("5")},
        {QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"), QStringLiteral("13"),
         QStringLiteral("--employer"), QStringLiteral("1")},
        {QStringLiteral("--year"), QStringLiteral("2005"), QStringLiteral("--month"), QStringLiteral("5"),
         QStringLiteral("--employer"), QStringLiteral("1")},
        {QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"), QStringLiteral("5"),
         QStringLiteral("--employer"), QStringLiteral("x")},
        {QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--bogus"), QStringLiteral("5")},
    };
    for (const QStringList& args : bad)
        EXPECT_EQ(runCliWith(base + args).code, 2) << args.join(u' ').toStdString();
    // An employer the database does not know: a clear failure, not a crash.
    const CliRun unknown = runCliWith(base + QStringList{QStringLiteral("--year"), QStringLiteral("2012"),
                                                         QStringLiteral("--month"), QStringLiteral("5"),
                                                         QStringLiteral("--employer"), QStringLiteral("7")});
    // An employer without tables exits with 1 and names the employer on stderr.
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("employer 7"))) << unknown.err.toStdString();
}

// The lists as printed: LibreOffice converts both kinds to PDF and reads the same values back.
TEST_F(BirthdayList, SavedListsConvertToPdf) {
    REQUIRE_LIBREOFFICE();
    addStaff();
    const QString full = print();
    session().CurrMonth = 2;
    const QString empty = printBirthdayList(db.dm(), QStringLiteral("февраль 2012 год"), kToday);
    ASSERT_FALSE(full.isEmpty());
    ASSERT_FALSE(empty.isEmpty());
    // The full list and the empty list go through one conversion, which yields two PDFs.
    const PdfConversion pdf = convertToPdf({full, empty});
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.pdfs.size(), 2);

    // Reads the cells as LibreOffice formats them, which is why the date comes back as dd.MM.yyyy
    // text.
    const QList<QStringList> rows = libreOfficeCells(full, db.home().path());
    ASSERT_GT(rows.size(), 7);
    EXPECT_EQ(rows[1].value(0), QStringLiteral("за май 2012 года"));
    EXPECT_EQ(rows[5].value(0), QStringLiteral("Соколова"));
    EXPECT_EQ(rows[5].value(3), QStringLiteral("08.05.1961"));
    EXPECT_EQ(rows[5].value(4), QStringLiteral("51"));
}

TEST_F(BirthdayList, TheWindowOpensTheSavedListAfterItsMessageTheBatchCommandDoesNot) {
    addStaff();
    QStringList opened;
    int messagesBeforeOpening = -1;
    // The opener is swapped for a recorder that notes the path and how many messages had been
    // shown by then; the previous opener is put back at the end.
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) {
        opened << path;
        messagesBeforeOpening = int(db.dialogs().messages.size());
    });
    const QString path = print();
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(messagesBeforeOpening, 1) << "opened after the message naming the file";

    // Nothing saved: nothing opened.
    opened.clear();
    session().CurrMonth = 0;
    EXPECT_TRUE(print().isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    // The batch command only writes the file.
    const CliRun run = runCliWith({QStringLiteral("birthdays"), QStringLiteral("--year"), QStringLiteral("2012"),
                                   QStringLiteral("--month"), QStringLiteral("5"), QStringLiteral("--employer"),
                                   QStringLiteral("1"), QStringLiteral("--main"), db.path(),
                                   QStringLiteral("--forms"), formsDir});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The batch command never calls the opener.
    EXPECT_TRUE(opened.isEmpty());
    setSavedFormOpener(previous);
}

} // namespace
