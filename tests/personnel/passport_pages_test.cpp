// The passport windows reached from the main window on a demo enterprise: Enter and F4 on the
// personnel list, the list's tool buttons, and the classifier opened from the payroll page for the
// employee of that page's list.
#include "app/browse_query.h"
#include "core/db_settings.h"
#include "core/session.h"
#include "data/schema.h"
#include "personnel/kladr/TF_Kladr.h"
#include "personnel/passport/TF_Adress.h"
#include "personnel/passport/TF_Family.h"
#include "personnel/passport/TF_Pasp.h"
#include "personnel/personnel_store.h"
#include "support/main_window_env.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `work` on the modal window the next action opens, then makes sure it is closed.
template <class Window> void onModal(std::function<void(Window&)> work) {
    // The single shot fires once the event loop runs, which is inside the modal loop started by
    // the next action, so onModal is always called before that action. A failed ASSERT_NE only
    // leaves the lambda. A window that work left open is rejected, so the action returns and the
    // test goes on.
    QTimer::singleShot(0, [work] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        work(*window);
        if (window->isVisible())
            window->done(QDialog::Rejected);
    });
}

// Each test runs against a main window over demo data, logged on as user Kadry, with the personnel
// page shown and its list standing on its third row.
class PassportPages : public ::testing::Test {
protected:
    MainWindowEnv env{MainWindowEnv::Data::Demo, 1};
    TF_Main& window() { return env.window(); }
    TDM& dm() { return env.dm(); }
    QWidget* personnelPage = nullptr;
    QAbstractItemView* grid = nullptr;

    void SetUp() override {
        // The joined dialog messages are printed when connecting fails, to show why.
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        session().UserName = QStringLiteral("Kadry");
        personnelPage = window().page(QStringLiteral("Отдел кадров"));
        ASSERT_NE(personnelPage, nullptr);
        window().pages()->setCurrentWidget(personnelPage);
        grid = personnelPage->findChild<QAbstractItemView*>(QStringLiteral("DBGrid2"));
        ASSERT_NE(grid, nullptr);
        // More than three rows are required so that row index 2 exists and other rows remain for
        // the payroll test to pick from.
        ASSERT_GT(window().Kadry().rowCount(), 3);
        window().Kadry().setCurrentRow(2);
        // Messages from setup are cleared, so later checks see only those raised by the test
        // itself.
        env.dialogs().messages.clear();
    }
    int kadryIdn() { return int(window().Kadry().field(QStringLiteral("IDN")).toInt()); }
    // Joins the trimmed surname, first name and patronymic with single blanks, in the form the
    // passport window title ends with.
    QString kadryName() {
        BrowseQuery& k = window().Kadry();
        return k.field(QStringLiteral("FAM")).toString().trimmed() + u' ' +
               k.field(QStringLiteral("IMA")).toString().trimmed() + u' ' +
               k.field(QStringLiteral("OTCH")).toString().trimmed();
    }
    // Closes Temp after reading so the next call starts from a closed query.
    QString text(const QString& sql, int idn) {
        const QString t = dm().Temp.scalar(sql, {idn}).toString();
        dm().Temp.close();
        return t;
    }
    // Uses EXPECT rather than ASSERT, so a missing button is reported by name and a null pointer
    // is returned.
    QToolButton* button(const char* name) {
        auto* b = personnelPage->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
};

TEST_F(PassportPages, EnterAndF4OpenThePassportOfTheListsPersonAndSaveForThem) {
    const int idn = kadryIdn();
    personnelPage->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->click();
    // With the refresh item checked, the detail panel shows the saved passport after the window.
    window().menuAction(QStringLiteral("Обновлять таблицы после работы со стажем и т.п.?"))->setChecked(true);
    QString title;
    onModal<TF_Pasp>([&](TF_Pasp& passport) {
        title = passport.windowTitle();
        passport.findChild<QLineEdit*>(QStringLiteral("P_Ser"))->setText(QStringLiteral("24 07"));
        passport.findChild<QLineEdit*>(QStringLiteral("P_Nom"))->setText(QStringLiteral("765432"));
        EXPECT_TRUE(passport.save());
    });
    // Enter on the list opens TF_Pasp for the list's person. The typed series and number are saved
    // inside the modal window, before it is rejected.
    QTest::keyClick(grid, Qt::Key_Return);
    // The title is a fixed padded caption followed by the person's full name.
    EXPECT_EQ(title, QStringLiteral(" Паспортные данные и прописка:          ") + kadryName());
    EXPECT_EQ(text(QStringLiteral("select p_seria || '/' || p_nomer from pasp where idn=?"), idn),
              QStringLiteral("24 07/765432"));
    // The list stays on the same person after the save and the refresh.
    EXPECT_EQ(kadryIdn(), idn);
    EXPECT_TRUE(
        personnelPage->findChild<QLabel*>(QStringLiteral("Lab_Pasp"))->text().contains(u"24 07 № 765432"));

    // F4 opens the same window, which shows what was saved.
    QString number;
    // The passport data is read while the window is still open, before onModal rejects it.
    onModal<TF_Pasp>([&](TF_Pasp& passport) { number = passport.data().number; });
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(number, QStringLiteral("765432"));
}

TEST_F(PassportPages, ToolButtonsCopyToTheTaxRecordEditTheLineAndTheRelatives) {
    const int idn = kadryIdn();
    EXPECT_EQ(button("Btn_AdresPFR")->text(), QStringLiteral("Строка местожит-ва в ПФР"));
    EXPECT_EQ(button("Btn_Perenos")->toolTip(),
              QStringLiteral("Перенос данных паспорта и местожительства для отчета по форме 2-НДФЛ"));

    // The address line typed in its window goes to the list's person, and the list shows it.
    const QString line = QStringLiteral(",153000,ИВАНОВСКАЯ ОБЛ,,ИВАНОВО Г,,ЛЕНИНА УЛ,5,,12");
    // Btn_AdresPFR opens TF_Adress. Its save must write ad_pfr for the list's person, and the
    // list's AD_PFR field must show the new line without moving off that row.
    onModal<TF_Adress>([&](TF_Adress& w) {
        w.Edit1()->setText(line);
        w.save();
    });
    button("Btn_AdresPFR")->click();
    EXPECT_EQ(text(QStringLiteral("select ad_pfr from adresses where idn=?"), idn), line);
    EXPECT_EQ(window().Kadry().field(QStringLiteral("AD_PFR")).toString().trimmed(), line);
    EXPECT_EQ(kadryIdn(), idn);

    // "Перенос": series and number, INN and the line into the year's tax-office record.
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update pasp set p_seria=?, p_nomer=? where idn=?"),
               {QStringLiteral("24 00"), QStringLiteral("123456"), idn});
    }));
    // Makes the tax record table for year 2012 and employer 1, gni2012_1. The delete and insert
    // leave exactly one row for the person, with nref 1.
    prepareTaxRecords(dm(), 2012, 1);
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("delete from gni2012_1 where idn=?"), {idn});
        u.exec(QStringLiteral("insert into gni2012_1(idn, nref) values(?, 1)"), {idn});
    }));
    // Перенос must raise no message. It writes document code 21, series and number joined by a
    // blank, the address line, and the person's INN trimmed.
    button("Btn_Perenos")->click();
    EXPECT_TRUE(env.dialogs().messages.isEmpty()) << env.dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(
        text(QStringLiteral("select kodudl || '/' || udlichn || '/' || adrmzh from gni2012_1 where idn=?"),
             idn),
        QStringLiteral("21/24 00 123456/") + line);
    EXPECT_EQ(text(QStringLiteral("select innfl from gni2012_1 where idn=?"), idn),
              text(QStringLiteral("select inn from personal where idn=?"), idn).trimmed());

    QString relatives;
    // Btn_Family opens TF_Family, which is recognised by its title.
    onModal<TF_Family>([&](TF_Family& w) { relatives = w.windowTitle(); });
    button("Btn_Family")->click();
    EXPECT_EQ(relatives, QStringLiteral(" Родственники и тп. :-)"));
}

TEST_F(PassportPages, TheClassifierOpenedFromThePayrollPageServesThatPagesEmployee) {
    // The classifier database is created at the configured path, with one region and one town, so
    // the window opened from the payroll page has something to choose.
    QDir().mkpath(QFileInfo(configuredKladrPath()).absolutePath());
    schema::createKladrDatabase(configuredKladrPath(), testCredentials());
    dm().openKladr(testDatabase(configuredKladrPath()), testCredentials());
    dm().runKladrUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into region(name, socr, code, ocatd) values(?, ?, ?, ?)"),
               {QStringLiteral("Ивановская"), QStringLiteral("обл"), QStringLiteral("37000000000"),
                QStringLiteral("24000000000")});
        u.exec(QStringLiteral("insert into gorod(name, socr, code, indexx, ocatd) values(?, ?, ?, ?, ?)"),
               {QStringLiteral("Сосновка"), QStringLiteral("г"), QStringLiteral("37001001000"),
                QStringLiteral("155900"), QStringLiteral("24235501000")});
    });
    // The personnel list stands on one person, the payroll list on another.
    const int personnel = kadryIdn();
    BrowseQuery& personal = window().Personal();
    // Stops at the first payroll row whose person differs from the personnel list's person. If
    // there is none, employee equals personnel and the next assertion fails.
    for (int row = 0; row < personal.rowCount(); ++row) {
        personal.setCurrentRow(row);
        if (personal.field(QStringLiteral("IDN")).toInt() != personnel)
            break;
    }
    const int employee = int(personal.field(QStringLiteral("IDN")).toInt());
    ASSERT_NE(employee, personnel);
    // Different districts and lines for the two people show whose stored address the window
    // displays and whose line it overwrites.
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update adresses set ad_region=?, ad_pfr=? where idn=?"),
               {QStringLiteral("ШУЙСКИЙ"), QStringLiteral(",,,,,,,,,"), employee});
        u.exec(QStringLiteral("update adresses set ad_region=?, ad_pfr=? where idn=?"),
               {QStringLiteral("ПАЛЕХСКИЙ"), QStringLiteral("до"), personnel});
    }));

    QWidget* payroll = window().page(QStringLiteral("З/п персонала"));
    window().pages()->setCurrentWidget(payroll);
    // Month 3 and the "Из ЗП - адрес проживания" item are set first, so Enter on the payroll grid
    // opens the classifier window.
    window().chooseMonth(3);
    window().menuAction(QStringLiteral("Из ЗП - адрес проживания"))->setChecked(true);
    QString hint;
    // OldAdress is read first and shows the stored district. Then the region is found by prefix,
    // the town list is entered with no district chosen, the settlement is left empty, and the line
    // is saved.
    onModal<TF_Kladr>([&](TF_Kladr& k) {
        hint = k.OldAdress()->text();
        k.Reg()->setEditText(QStringLiteral("ИВАН"));
        k.leave(k.Reg());
        k.enter(k.Gorod());
        k.Gorod()->setEditText(QStringLiteral("СОСНОВКА Г"));
        k.leave(k.Gorod());
        k.leave(k.Nasp());
        k.save();
    });
    QTest::keyClick(payroll->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1")), Qt::Key_Return);
    // The current employee must be the payroll page's person, not the personnel list's, and only
    // that person's line changes.
    EXPECT_EQ(session().CurrEmployee, employee);
    EXPECT_TRUE(hint.startsWith(QStringLiteral("ШУЙСКИЙ"))) << hint.toStdString();
    EXPECT_EQ(text(QStringLiteral("select ad_pfr from adresses where idn=?"), employee),
              QStringLiteral(",155900,ИВАНОВСКАЯ ОБЛ,,СОСНОВКА Г,,,,,"));
    EXPECT_EQ(text(QStringLiteral("select ad_pfr from adresses where idn=?"), personnel),
              QStringLiteral("до"));
}

} // namespace
