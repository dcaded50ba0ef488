// What the main window shows beside its lists, and how a change of year carries through: the
// personnel displays follow the selected person in the years of the table PERSONAL (2005) and
// of the per-year views (2012), a display that cannot read clears its fields and says so in the
// status bar, the pension sums agree with the page, and a year change refreshes every list, the
// year panel and the month text that every window reads.
#include "app/TF_Main.h"
#include "app/page_helpers.h"
#include "core/logs.h"
#include "core/session.h"
#include "data/schema.h"
#include "payroll/card/salary_card_opener.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Person {
    int idn;
    QString surname;
    QString contract;
    QString monthFlags;
    double income;
    double tax;
};

// Two persons whose every displayed value differs; the first sorts first.
const Person kFirst{101, QStringLiteral("Аверин"), QStringLiteral("Д-17"), QStringLiteral("111111000000"), 12000.50, 1560.07};
const Person kSecond{102, QStringLiteral("Бобров"), QStringLiteral("Д-42"), QStringLiteral("000000111111"), 8400.00, 1092.00};

// A person working for employer 1 in `year`, as the personnel office leaves one: up to 2005 with
// the year's flag in PERSONAL, later through the month flags and the year's extension row.
void addPerson(TDM& dm, int year, const Person& p) {
    ASSERT_TRUE(dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into personal (idn, fam, ima, otch, dog_nom, dog_date, gni) "
                              "values (?, ?, 'Иван', 'Петрович', ?, '01.02.2005', 'X')"),
               {p.idn, p.surname, p.contract});
        if (year <= 2005)
            u.exec(QStringLiteral("update personal set y%1 = 'Y' where idn = ?").arg(year), {p.idn});
        u.exec(QStringLiteral("insert into tabel_rab (idn, god, rab1) values (?, ?, ?)"),
               {p.idn, QString::number(year), p.monthFlags});
        u.exec(QStringLiteral("insert into pers_ext (idn, god, gni) values (?, ?, 'X')"), {p.idn, year});
        u.exec(QStringLiteral("insert into adresses (idn) values (?)"), {p.idn});
        u.exec(QStringLiteral("insert into pasp (idn) values (?)"), {p.idn});
        u.exec(QStringLiteral("insert into nd_doxn (idn, god, mes, kodnac, rabotodat, sumnac, nalud) "
                              "values (?, ?, 1, '200', 1, ?, ?)"),
               {p.idn, year, p.income, p.tax});
    })) << [] {
        QFile log(errorLogPath());
        log.open(QIODevice::ReadOnly);
        return log.readAll().toStdString();
    }();
}

QString fieldText(QWidget* page, const char* name) {
    auto* field = page ? page->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
    return field ? field->text() : QStringLiteral("<no field %1>").arg(QString::fromLatin1(name));
}

QString money(double amount) { return QString::number(amount, 'f', 2); }

// The personnel page's displays in the years with and without the per-year view.
class PersonnelDisplays : public ::testing::TestWithParam<int> {};

TEST_P(PersonnelDisplays, FollowTheSelectedPerson) {
    const int year = GetParam();
    MainWindowEnv env(MainWindowEnv::Data::Created, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    addPerson(env.dm(), year, kFirst);
    addPerson(env.dm(), year, kSecond);
    TF_Main& window = env.window();
    QWidget* personnel = window.page(QStringLiteral("Отдел кадров"));
    window.pages()->setCurrentWidget(personnel);
    window.chooseYear(year);
    BrowseQuery& kadry = window.Kadry();
    ASSERT_EQ(kadry.rowCount(), 2);

    auto* periods = personnel->findChild<QTableWidget*>(QStringLiteral("Staj"));
    ASSERT_NE(periods, nullptr);
    for (int row : {0, 1, 0}) {
        kadry.setCurrentRow(row);
        const Person& p = row == 0 ? kFirst : kSecond;
        SCOPED_TRACE(p.surname.toStdString());
        // No work periods: the contract stands in their place.
        ASSERT_EQ(periods->rowCount(), 2);
        EXPECT_EQ(periods->item(1, 0)->text(), p.contract);
        EXPECT_EQ(window.panel(3), p.monthFlags);
    }

    QWidget* incomeTax = window.page(QStringLiteral("Отчет в ГНИ"));
    window.pages()->setCurrentWidget(incomeTax);
    window.RefreshKadry();
    if (year == 2005) {
        EXPECT_EQ(incomeTax->findChild<QLabel*>(QStringLiteral("Lab_GNI"))->text(), QStringLiteral("Заполнено: 2/2"));
    }
    for (int row : {1, 0, 1}) {
        kadry.setCurrentRow(row);
        const Person& p = row == 0 ? kFirst : kSecond;
        SCOPED_TRACE(p.surname.toStdString());
        EXPECT_EQ(fieldText(incomeTax, "Sgd"), money(p.income));
        EXPECT_EQ(fieldText(incomeTax, "Nalog"), money(p.tax));
    }
    EXPECT_TRUE(env.dialogs().messages.isEmpty()) << env.dialogs().messages.join(u'|').toStdString();
    EXPECT_NE(window.panel(2), readFailureText(QStringLiteral("данные работника")));
}

INSTANTIATE_TEST_SUITE_P(Years, PersonnelDisplays, ::testing::Values(2005, 2012));

TEST(DisplayFailure, ClearsTheFieldsAndSaysSoInTheStatusBar) {
    MainWindowEnv env(MainWindowEnv::Data::Created, 1);
    ASSERT_TRUE(env.connect());
    addPerson(env.dm(), 2012, kFirst);
    addPerson(env.dm(), 2012, kSecond);
    TF_Main& window = env.window();
    window.chooseYear(2012);
    const QString hint = window.panel(2);
    QWidget* incomeTax = window.page(QStringLiteral("Отчет в ГНИ"));
    window.pages()->setCurrentWidget(incomeTax);
    window.Kadry().setCurrentRow(0);
    ASSERT_EQ(fieldText(incomeTax, "Sgd"), money(kFirst.income));

    // The deductions table goes away under the running program.
    env.dm().releaseScratchStatements();
    ASSERT_TRUE(env.dm().runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("drop table nd_lgot")); }));
    window.Kadry().setCurrentRow(1);
    for (const char* name : {"Sgd", "Nalog", "Oblag"})
        EXPECT_EQ(fieldText(incomeTax, name), QString()) << name << ": nothing of the previous person stays";
    EXPECT_EQ(window.panel(2), readFailureText(QStringLiteral("данные работника")));
    EXPECT_TRUE(env.dialogs().messages.isEmpty()) << "no box on a row move";
    // The employee list moving too has nothing to show on this page, and takes nothing back.
    window.Personal().setCurrentRow(window.Personal().currentRow() == 0 ? 1 : 0);
    EXPECT_EQ(window.panel(2), readFailureText(QStringLiteral("данные работника")));
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("ND_LGOT"), Qt::CaseInsensitive));

    // A display that reads again takes the status bar back.
    window.pages()->setCurrentWidget(window.page(QStringLiteral("Отдел кадров")));
    window.Kadry().setCurrentRow(0);
    EXPECT_EQ(window.panel(3), kFirst.monthFlags);
    EXPECT_EQ(window.panel(2), hint);
}

TEST(YearChange, SetsTheYearPanelForEveryYear) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect());
    // Each year after another one, so that a panel left as it was shows.
    for (int year = 2004; year <= 2012; ++year) {
        env.window().chooseYear(year);
        EXPECT_EQ(env.window().panel(4), QStringLiteral("Год:%1").arg(year));
    }
    env.window().menuAction(QStringLiteral("2006 год"))->trigger();
    EXPECT_EQ(env.window().panel(4), QStringLiteral("Год:2006"));
}

// Runs `work` on the modal window opened next and closes it; reports whether one opened.
void onModal(bool* opened, std::function<void(QDialog&)> work) {
    *opened = false;
    QTimer::singleShot(0, [opened, work] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *opened = true;
        work(*dialog);
        dialog->done(QDialog::Rejected);
    });
}

TEST(YearChange, RefreshesEveryListAndTheMonthEveryWindowShows) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect());
    TF_Main& window = env.window();
    window.pages()->setCurrentWidget(window.page(QStringLiteral("З/п персонала")));
    const qint64 staff = window.Kadry().rowCount();
    ASSERT_GT(staff, 0);
    const int idn = int(window.Personal().field(QStringLiteral("IDN")).toInt());
    window.chooseMonth(3);

    window.menuAction(QStringLiteral("2011 год"))->trigger();
    EXPECT_EQ(window.panel(0), QStringLiteral("март 2011 год"));
    bool opened = false;
    QString caption;
    onModal(&opened, [&caption](QDialog& card) { caption = card.findChild<QLabel*>(QStringLiteral("Lab_Mes"))->text(); });
    openSalaryCardOf(window, idn);
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, QStringLiteral("март 2011 год")) << "the salary card names the month of the working year";

    // Back to the year of the staff, from a page other than the personnel page.
    window.menuAction(QStringLiteral("2012 год"))->trigger();
    EXPECT_EQ(window.panel(0), QStringLiteral("март 2012 год"));
    EXPECT_TRUE(window.Kadry().isOpen());
    EXPECT_EQ(window.Kadry().rowCount(), staff) << "the personnel list is there without a refresh";
    EXPECT_GT(window.Personal().rowCount(), 0);
    EXPECT_TRUE(env.dialogs().messages.isEmpty()) << env.dialogs().messages.join(u'|').toStdString();
}

TEST(YearChange, AListThatCannotBeReadIsSaid) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect());
    env.dm().releaseScratchStatements();
    ASSERT_TRUE(env.dm().runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("alter table personal drop y2005")); }));
    env.window().menuAction(QStringLiteral("2005 год"))->trigger();
    EXPECT_EQ(env.dialogs().messages, QStringList{readFailureText(QStringLiteral("список работников 2005 года"))})
        << "not an empty list as if the year had no staff, and said once";
    for (const QString& message : env.dialogs().messages)
        EXPECT_FALSE(message.contains(QStringLiteral("select"), Qt::CaseInsensitive)) << message.toStdString();
}

// The year's pension sums beside the list (with "показывать труд. и накоп. пенсии") and in the
// pop-up item are one figure, read from where the year keeps its social-tax rows.
struct PensionCase {
    const char* name;
    int year;
};

class PensionSums : public ::testing::TestWithParam<PensionCase> {};

TEST_P(PensionSums, AgreeWithThePageWithoutRollbackMessages) {
    const int year = GetParam().year;
    MainWindowEnv env(year == 2012 ? MainWindowEnv::Data::Demo : MainWindowEnv::Data::Created, 2);
    ASSERT_TRUE(env.connect());
    TDM& dm = env.dm();
    TF_Main& window = env.window();
    // Expected sums of each person, from the rows themselves.
    QHash<qint64, std::pair<double, double>> expected;
    if (year == 2005) {
        addPerson(dm, 2005, kFirst);
        addPerson(dm, 2005, kSecond);
        // Two months of the year have their tables; the others were never made.
        for (int month : {2, 5}) {
            const QString table = schema::ensurePeriodTable(dm, QStringLiteral("ESN{YEAR}_{MONTH}_{EMPLOYER}"), 2005, month, 1);
            for (const Person& p : {kFirst, kSecond}) {
                const double base = p.idn * 10.0 + month;
                ASSERT_TRUE(dm.runUnit([&](UnitOfWork& u) {
                    u.exec(QStringLiteral("insert into %1 (idn, s14, s12, s11, n2, n3) values (?, ?, ?, ?, ?, ?)").arg(table),
                           {p.idn, base, 0.25, 1.5, base / 4, 2.75});
                }));
                expected[p.idn].first += base + 0.25 + 1.5;
                expected[p.idn].second += base / 4 + 2.75;
            }
        }
        window.chooseYear(2005);
    } else {
        const fb::Table rows = dm.Temp.fetchAll(
            QStringLiteral("select idn, sum(s14), sum(s12), sum(s11), sum(n2), sum(n3) from esn where god=2012 and "
                           "rabotodat=1 group by idn"));
        for (const fb::Row& r : rows.rows)
            expected[r[0].toInt()] = {r[1].toDouble() + r[2].toDouble() + r[3].toDouble(), r[4].toDouble() + r[5].toDouble()};
    }
    QWidget* page = window.page(QStringLiteral("З/п персонала"));
    window.pages()->setCurrentWidget(page);
    window.menuAction(QStringLiteral("показывать труд. и накоп. пенсии"))->setChecked(true);
    BrowseQuery& personal = window.Personal();
    ASSERT_GE(personal.rowCount(), 2);
    auto* period = page->findChild<QComboBox*>(QStringLiteral("Combo_Per_PFR"));
    const auto amount = [page](const char* name) { return fieldText(page, name).remove(QStringLiteral(" р.")).toDouble(); };

    for (int row : {1, 0}) {
        personal.setCurrentRow(row);
        const qint64 idn = personal.field(QStringLiteral("IDN")).toInt();
        SCOPED_TRACE(idn);
        EXPECT_EQ(fieldText(page, "ST_TR"), money(expected.value(idn).first));
        EXPECT_EQ(fieldText(page, "ST_NAK"), money(expected.value(idn).second));
        if (year > 2005) {
            // The page's half-years hold the same rows without S11 and N3.
            const fb::Row rest = dm.Temp.fetchAll(QStringLiteral("select sum(s11), sum(n3) from esn where idn=? and god=2012 and "
                                                                 "rabotodat=1"),
                                                  {idn})
                                     .rows.front();
            period->setCurrentText(QStringLiteral("1 полугодие"));
            double insurance = amount("PFR1"), funded = amount("PFR2");
            period->setCurrentText(QStringLiteral("2 полугодие"));
            insurance += amount("PFR1") + rest[0].toDouble();
            funded += amount("PFR2") + rest[1].toDouble();
            EXPECT_NEAR(fieldText(page, "ST_TR").toDouble(), insurance, 0.011);
            EXPECT_NEAR(fieldText(page, "ST_NAK").toDouble(), funded, 0.011);
        }
        EXPECT_TRUE(env.dialogs().messages.isEmpty()) << env.dialogs().messages.join(u'|').toStdString();

        window.menuAction(QStringLiteral("Суммы начисленной трудовой пенсии"))->trigger();
        ASSERT_EQ(env.dialogs().messages.size(), 1);
        EXPECT_EQ(env.dialogs().messages.takeFirst(),
                  QStringLiteral("Суммы трудовой пенсии: страховая часть: ") + fieldText(page, "ST_TR") +
                      QStringLiteral(" р.\r\n                        накопительная часть: ") + fieldText(page, "ST_NAK") +
                      QStringLiteral(" р."));
    }
    if (year == 2005) {
        EXPECT_NE(expected.value(kFirst.idn), expected.value(kSecond.idn));
    }
}

INSTANTIATE_TEST_SUITE_P(Years, PensionSums,
                         ::testing::Values(PensionCase{"MonthlyTables2005", 2005}, PensionCase{"EsnRows2012", 2012}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The main window keeps its size (1010 × 738, which a 1366 × 768 screen holds with its title
// bar) whatever pages the role keeps: no page asks for more.
TEST(MainWindowSize, FitsTheSmallScreenForEveryRole) {
    for (int role = 1; role <= 5; ++role) {
        SCOPED_TRACE(role);
        MainWindowEnv env(MainWindowEnv::Data::Created, role);
        ASSERT_TRUE(env.connect());
        env.window().show();
        QApplication::processEvents();
        EXPECT_EQ(env.window().size(), QSize(1010, 738));
        const QSize least = env.window().minimumSizeHint();
        // The page that asks for the most, named when the window does not fit.
        QString tallest;
        int tallestHeight = 0;
        if (auto* tabs = env.window().findChild<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (const int h = tabs->widget(i)->minimumSizeHint().height(); h > tallestHeight) {
                    tallestHeight = h;
                    tallest = tabs->tabText(i);
                }
        EXPECT_LE(least.width(), 1366);
        EXPECT_LE(least.height(), 738) << "tallest page: " << tallest.toStdString() << " " << tallestHeight;
    }
}

} // namespace
