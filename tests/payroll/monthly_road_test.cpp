// The month of one employee from the first step to the social-tax row, on a created database and
// through the windows: the employee card adds the person, the timesheet takes two days, Enter on
// the piece-work page opens the salary card (typed and posted), Enter on the payroll page opens
// the month's social-tax card (days added, saved). Then every table the road writes holds exactly
// the figures expected, and the payroll page shows the month's gross.
//
// The two cards compute a month by one rule: the social-tax card opened on the month the salary
// card saved, and saved without a change, leaves the social-tax row and the income-tax registers
// as they were.
#include "app/TF_Main.h"
#include "app/date_box.h"
#include "core/registry.h"
#include "core/session.h"
#include "payroll/timesheet/TF_Tabel.h"
#include "personnel/TF_Pers.h"
#include "support/main_window_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `work` on the modal window the next key opens; reports whether one opened.
bool onNextModal(QWidget* grid, const std::function<void(QDialog&)>& work) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        work(*dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    QTest::keyClick(grid, Qt::Key_Return);
    QApplication::processEvents();
    return opened;
}

template <class T = QLineEdit> T* child(QWidget& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

class MonthlyRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect()) << dialogs.messages.join(u'|').toStdString();
        session().UserName = QStringLiteral("Admin");
        window->chooseMonth(3);
    }

    TDM& dm() { return *window->dm(); }
    fb::Row row(const QString& sql) {
        const fb::Table t = dm().Temp.fetchAll(sql, {idn});
        dm().Temp.close();
        EXPECT_EQ(t.rows.size(), 1u) << sql.toStdString();
        return t.rows.empty() ? fb::Row(16) : t.rows[0];
    }
    fb::Table table(const QString& sql) {
        const fb::Table t = dm().Temp.fetchAll(sql, {idn});
        dm().Temp.close();
        return t;
    }
    qint64 count(const char* table) {
        const qint64 n = dm().Temp.scalar(QStringLiteral("select count(*) from %1 where idn=?")
                                              .arg(QString::fromLatin1(table)),
                                          {idn})
                             .toInt();
        dm().Temp.close();
        return n;
    }

    void addEmployee() {
        TF_Pers card(dm(), TF_Pers::Mode::Adding, 0);
        card.show();
        child(card, "Fam")->setText(QStringLiteral("Соколова"));
        child(card, "Ima")->setText(QStringLiteral("Анна"));
        child(card, "Otch")->setText(QStringLiteral("Петровна"));
        child<QComboBox>(card, "POL")->setCurrentText(QStringLiteral("Ж"));
        child<DateBox>(card, "Date_Roj")->setDate(QDate(1961, 3, 8));
        child(card, "PFR")->setText(QStringLiteral("112-233-445 95"));
        child(card, "INN")->setText(QStringLiteral("500100732259"));
        child<QPushButton>(card, "Btn_Save")->click();
        idn = card.savedIdn();
        ASSERT_GT(idn, 0) << dialogs.messages.join(u'|').toStdString();
        window->RefreshPersonal();
        ASSERT_TRUE(window->Personal().locate(QStringLiteral("IDN"), idn));
    }

    void enterTwoDays() {
        TF_Tabel timesheet(dm(), idn, window->panel(0));
        timesheet.show();
        auto* combo = child<QComboBox>(timesheet, "Combo");
        combo->setCurrentIndex(combo->findText(QStringLiteral("Я | Явка: работа в дневное время")));
        for (int day = 0; day < 2; ++day) {
            child<QSpinBox>(timesheet, "Hours")->setValue(8);
            QTest::keyClick(child<QSpinBox>(timesheet, "Hours"), Qt::Key_Return);
            child<QPushButton>(timesheet, "Btn_Next")->click();
        }
    }

    MainWindowEnv env{MainWindowEnv::Data::Created, 1};
    TF_Main* window = &env.window();
    ScriptedDialogs& dialogs = env.dialogs();
    int idn = 0;
};

} // namespace

TEST_F(MonthlyRoad, FromTheEmployeeCardToTheSocialTaxRow) {
    addEmployee();
    enterTwoDays();

    // The salary card from the piece-work page, with "карточка" chosen.
    QWidget* piecework = window->page(QStringLiteral("Сдельщики"));
    window->pages()->setCurrentWidget(piecework);
    child<QRadioButton>(*piecework, "RB_Kart")->setChecked(true);
    QMap<QString, QString> preview;
    ASSERT_TRUE(onNextModal(child<QTableView>(*piecework, "DBGrid5"), [&](QDialog& card) {
        EXPECT_EQ(child(card, "Hours")->text(), QStringLiteral("16.00"));
        const std::pair<const char*, const char*> typed[] = {{"Povrem", "30000"}, {"BL_soc", "2000"},
                                                             {"Bl_pr", "1000"},   {"ARENDA_AUTO", "500"},
                                                             {"c114", "1400"},    {"Podoh", "4173"}};
        for (const auto& [field, value] : typed)
            child(card, field)->setText(QString::fromLatin1(value));
        child<QCheckBox>(card, "Rounded")->click(); // recomputes
        for (const char* label : {"ST_Nak", "ST_str", "ST_FFOMC", "ST_FCC", "Oblag_13", "ST_13"})
            preview[QString::fromLatin1(label)] = child<QLabel>(card, label)->text();
        EXPECT_EQ(child(card, "Vsego_Doh")->text(), QStringLiteral("33500.00"));
        EXPECT_EQ(child(card, "SummaVid")->text(), QStringLiteral("29330.00"));
        child<QPushButton>(card, "Btn_Save")->click();
        EXPECT_FALSE(card.isVisible());
    }));
    // The card's preview: the gross 33 000 stored without the vehicle use, less the fund's sick pay
    // 2 000 and the employer's days 1 000; the income-tax base the same gross less the deduction.
    EXPECT_EQ(preview.value("ST_Nak"), QStringLiteral("6600.00"));
    EXPECT_EQ(preview.value("ST_FFOMC"), QStringLiteral("1530.00"));
    EXPECT_EQ(preview.value("ST_FCC"), QStringLiteral("870.00"));
    EXPECT_EQ(preview.value("Oblag_13"), QStringLiteral("31600.00"));
    EXPECT_EQ(preview.value("ST_13"), QStringLiteral("4108"));

    fb::Row karta = row(QStringLiteral("select vsego_doh, hours, summavid, ost_perenos, podoh, isp_auto, bl_soc, "
                                       "bl_pr from zp_karta where idn=? and god=2012 and mes=3 and rabotodat=1"));
    const double expectedKarta[] = {33500, 16, 29330, -3, 4173, 500, 2000, 1000};
    for (size_t i = 0; i < std::size(expectedKarta); ++i)
        EXPECT_DOUBLE_EQ(karta[i].toDouble(), expectedKarta[i]) << i;
    const QString esnSql = QStringLiteral("select * from esn where idn=? and god=2012 and mes=3 and rabotodat=1");
    const QString incomeSql = QStringLiteral("select kodnac, sumnac, nalud, ud_real, dateoper from nd_doxn "
                                             "where idn=? and god=2012 and mes=3 order by kodnac");
    const QString lgotSql = QStringLiteral("select * from nd_lgot where idn=? and god=2012 and mes=3");
    const fb::Table esnByCard = table(esnSql), incomeByCard = table(incomeSql), lgotByCard = table(lgotSql);
    ASSERT_EQ(esnByCard.rows.size(), 1u);
    ASSERT_EQ(incomeByCard.rows.size(), 2u);
    const auto esnColumn = [&](const char* name) {
        return Money::fromDouble(esnByCard.rows[0][esnByCard.column(QString::fromLatin1(name))].toDouble());
    };
    EXPECT_EQ(esnColumn("VSEGO"), Money::fromRoubles(33000)) << "the gross without the vehicle use";
    EXPECT_EQ(esnColumn("OBLAG_PFR2011"), Money::fromRoubles(30000)) << "the base the period readers take";
    // The incomes of the register and the exempt kinds make the gross again, and the income-tax
    // base holds no vehicle use.
    const Money opl = Money::fromDouble(incomeByCard.rows[1][1].toDouble());
    const Money bol = Money::fromDouble(incomeByCard.rows[0][1].toDouble());
    EXPECT_EQ(incomeByCard.rows[1][0].toString(), QStringLiteral("ОПЛ"));
    EXPECT_EQ(opl + bol + esnColumn("POS15") + esnColumn("POS3") + esnColumn("ROD") + esnColumn("DEATH"),
              esnColumn("VSEGO"));
    EXPECT_EQ(bol, esnColumn("BOLN") + esnColumn("BOLN2DAY"));

    // The social-tax card from the payroll page shows the card's month and saves it unchanged.
    QWidget* payroll = window->page(QStringLiteral("З/п персонала"));
    window->pages()->setCurrentWidget(payroll);
    ASSERT_TRUE(window->Personal().locate(QStringLiteral("IDN"), idn));
    ASSERT_TRUE(onNextModal(child<QTableView>(*payroll, "DBGrid1"), [&](QDialog& card) {
        EXPECT_EQ(child(card, "Vsego")->text(), QStringLiteral("33000.00"));
        EXPECT_EQ(child(card, "Boln")->text(), QStringLiteral("2000.00"));
        EXPECT_EQ(child(card, "Boln2day")->text(), QStringLiteral("1000.00"));
        EXPECT_EQ(child(card, "c114")->text(), QStringLiteral("1400.00"));
        EXPECT_EQ(child(card, "Ud_real")->text(), QStringLiteral("4173.00"));
        EXPECT_EQ(child(card, "Oblag_13")->text(), preview.value("Oblag_13"));
        EXPECT_EQ(child(card, "ST_Nak")->text(), preview.value("ST_Nak"));
        child<QPushButton>(card, "Btn_Ok")->click();
        EXPECT_FALSE(card.isVisible());
    }));
    EXPECT_EQ(dialogs.messages, QStringList{}) << dialogs.messages.join(u'|').toStdString();
    const auto sameTable = [](const fb::Table& before, const fb::Table& after, const char* what) {
        ASSERT_EQ(before.rows.size(), after.rows.size()) << what;
        for (size_t r = 0; r < before.rows.size(); ++r)
            for (size_t c = 0; c < before.rows[r].size(); ++c)
                EXPECT_EQ(before.rows[r][c].toString(), after.rows[r][c].toString())
                    << what << " column " << c;
    };
    sameTable(esnByCard, table(esnSql), "ESN");
    sameTable(incomeByCard, table(incomeSql), "ND_DOXN");
    sameTable(lgotByCard, table(lgotSql), "ND_LGOT");
    EXPECT_EQ(row(QStringLiteral("select kol114 from nd_lgot where idn=? and god=2012 and mes=3"))[0].toInt(), 1);

    // The social-tax card's own columns: the days of sick leave added and saved again.
    ASSERT_TRUE(onNextModal(child<QTableView>(*payroll, "DBGrid1"), [&](QDialog& card) {
        child(card, "D_boln")->setText(QStringLiteral("3"));
        child<QPushButton>(card, "Btn_Ok")->click();
    }));
    EXPECT_EQ(row(QStringLiteral("select daysboln from esn where idn=? and god=2012 and mes=3"))[0].toInt(), 3);

    EXPECT_EQ(count("zp_karta"), 1);
    EXPECT_EQ(count("zp_karta_log"), 1);
    EXPECT_EQ(count("esn"), 1);
    EXPECT_EQ(count("esn_log"), 1);
    EXPECT_EQ(count("nd_doxn"), 2);
    EXPECT_EQ(count("nd_doxn_log"), 6);

    // The payroll page shows the month's gross beside the list.
    EXPECT_TRUE(child(*payroll, "ST3")->text().startsWith(QStringLiteral("33000.00")))
        << child(*payroll, "ST3")->text().toStdString();
}

TEST_F(MonthlyRoad, PieceworkEnterNeedsAMonthAndTheCardSwitch) {
    addEmployee();
    QWidget* piecework = window->page(QStringLiteral("Сдельщики"));
    window->pages()->setCurrentWidget(piecework);
    auto* grid = child<QTableView>(*piecework, "DBGrid5");
    EXPECT_TRUE(child<QRadioButton>(*piecework, "RB_Sdelno")->isChecked());
    child<QRadioButton>(*piecework, "RB_Kart")->setChecked(true);
    session().CurrMonth = 0;
    session().CurrEmployee = 4242;
    dialogs.messages.clear();
    EXPECT_FALSE(onNextModal(grid, [](QDialog&) {}));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Сначала определитесь с месяцем данных!")});
    EXPECT_EQ(session().CurrEmployee, 4242);

    session().CurrMonth = 3;
    QString title;
    EXPECT_TRUE(onNextModal(grid, [&](QDialog& card) { title = card.windowTitle(); }));
    EXPECT_EQ(title, QStringLiteral("Индивидуальная Расчетная карточка"));
    EXPECT_EQ(session().CurrEmployee, idn);
}

TEST(PayrollOfficeLayout, EnterOnTheOutputLogOpensTheSalaryCard) {
    // The payroll office keeps no piece-work page: its output-log list opens the card.
    MainWindowEnv env(MainWindowEnv::Data::Demo, 2);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    EXPECT_EQ(window.page(QStringLiteral("Сдельщики")), nullptr);
    QWidget* log = window.page(QStringLiteral("Лог введения выработки"));
    ASSERT_NE(log, nullptr);
    window.pages()->setCurrentWidget(log);
    window.chooseMonth(5);
    const int idn = int(window.Personal().field(QStringLiteral("IDN")).toInt());
    QString fio, sdelno;
    EXPECT_TRUE(onNextModal(child<QTableView>(*log, "DBGrid13"), [&](QDialog& card) {
        fio = child<QLabel>(card, "Lab_FIO")->text();
        // The demo posted May already: the card opens as stored, saving is allowed.
        EXPECT_TRUE(child<QPushButton>(card, "Btn_Save")->isEnabled());
    }));
    EXPECT_EQ(session().CurrEmployee, idn);
    EXPECT_TRUE(fio.startsWith(window.Personal().field(QStringLiteral("FAM")).toString().trimmed())) << fio.toStdString();
}
