// The window "Выработка" on the offscreen platform: typed days are totalled and priced as the
// store prices them; only a committed save is logged and said; a failed save keeps the window
// with what was typed; the zero-output question.
#include "piecework_fixture.h"

#include "core/paths.h"
#include "personnel/employee_store.h"
#include "piecework/TF_Sdelno.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>

using namespace piecework;

namespace {

class OutputWindow : public PieceworkDb {
protected:
    // Each test starts in March as user role 2 with one new employee of employer 1 for 2012 and an
    // article of rate 1.2345.
    void SetUp() override {
        PieceworkDb::SetUp();
        session().CurrMonth = 3;
        session().UserRole = 2;
        prepareEmployeeTables(db.dm(), 2012, 1);
        NewEmployee p;
        p.fam = QStringLiteral("Швецова");
        p.ima = QStringLiteral("Анна");
        p.otch = QStringLiteral("Петровна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1960, 5, 1);
        p.typeNalog = QStringLiteral("1");
        // runUnit runs the lambda as one unit of work and reports success; the new employee's id
        // is captured into idn for key().
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2012, 1); }));
        art = article(QStringLiteral("Платье"), "1.2345");
    }
    template <class T> T* find(QWidget& w, const char* name) {
        T* child = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // setText alone never emits editingFinished, which Qt sends on Return or loss of focus, so it
    // is emitted by hand to make the window retotal.
    void type(TF_Sdelno& w, int day, const QString& text) {
        QLineEdit* e = find<QLineEdit>(w, QStringLiteral("v%1").arg(day).toLatin1().constData());
        e->setText(text);
        emit e->editingFinished();
    }
    // The log file is read from the data path and decoded from the DOS Cyrillic code page IBM866;
    // a missing file gives an empty string.
    QString productionLog() {
        QFile f(paths::dataPath(QStringLiteral("virab.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringDecoder oem("IBM866");
        return oem(f.readAll());
    }
    // The window works for employer 1, so the stored card is read with employer 1 and the
    // fixture's article.
    OutputKey key() const { return {idn, 2012, 3, 1, art}; }
    int idn = 0;
    int art = 0;
};

} // namespace

TEST_F(OutputWindow, TypedDaysArePricedAndSavedAsTheStorePricesThem) {
    TF_Sdelno w(db.dm(), idn, QStringLiteral("март 2012"));
    // The combo item is built like articleItemText, the rate shown rounded to 1.23 while pricing
    // uses 1.2345.
    EXPECT_EQ(find<QComboBox>(w, "Combo_Art")->currentText(), QStringLiteral("%1| Платье | пошив | 1.23р.").arg(art));
    type(w, 1, QStringLiteral("10"));
    type(w, 2, QStringLiteral("2,5"));
    EXPECT_EQ(find<QLineEdit>(w, "Itogo")->text(), QStringLiteral("12.5"));
    // 12.5 pieces × 1.2345 = 15.43125, shown and stored as 15.43.
    EXPECT_EQ(find<QLineEdit>(w, "Sdel")->text(), QStringLiteral("15.43")); // 15.43125
    // Bt_End saves and closes the dialog as Accepted.
    find<QPushButton>(w, "Bt_End")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const std::optional<OutputCard> stored = readOutput(db.dm(), key());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->total, 12500);
    EXPECT_EQ(stored->pay.toString(2), QStringLiteral("15.43"));
    // Three lines in the DOS code page.
    const QString log = productionLog();
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(log.contains(QStringLiteral(" - Швецова Анна Петровна - для : ")));
    EXPECT_TRUE(log.contains(QStringLiteral("| Платье | пошив | 1.23р. записано :")));
    EXPECT_TRUE(log.contains(QStringLiteral("insert into sdelno_log values(")));

    // Reopened: the stored days come back.
    TF_Sdelno again(db.dm(), idn, QStringLiteral("март 2012"));
    EXPECT_EQ(find<QLineEdit>(again, "v2")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(find<QLineEdit>(again, "Sdel")->text(), QStringLiteral("15.43"));
}

TEST_F(OutputWindow, AFailedSaveKeepsTheWindowAndLogsNothing) {
    // The trigger refuses every audit insert, so the window's save fails.
    exec(QStringLiteral("create exception E_TEST 'refused'"));
    exec(QStringLiteral("create trigger T_TEST for sdelno_log before insert as begin exception E_TEST; end"));
    TF_Sdelno w(db.dm(), idn, QStringLiteral("март 2012"));
    type(w, 3, QStringLiteral("7"));
    find<QPushButton>(w, "Bt_End")->click();
    // The dialog is not accepted and keeps what was typed, nothing is stored, no log file is
    // created, and the last message is the rollback one.
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(find<QLineEdit>(w, "v3")->text(), QStringLiteral("7"));
    EXPECT_FALSE(readOutput(db.dm(), key()));
    EXPECT_FALSE(QFile::exists(paths::dataPath(QStringLiteral("virab.log"))));
    ASSERT_FALSE(db.dialogs().messages.isEmpty());
    EXPECT_EQ(db.dialogs().messages.last(), kRollbackMessage);
    EXPECT_FALSE(db.dialogs().messages.join(u'\n').contains(QStringLiteral("Карта сохранена.")));
}

TEST_F(OutputWindow, ZeroOutputIsAskedAndSaidOnlyWhenSaved) {
    TF_Sdelno w(db.dm(), idn, QStringLiteral("март 2012"));
    // Bt_Go with nothing typed asks the zero-output question; declined, nothing is stored and no
    // message is shown.
    db.dialogs().confirmAnswers = {false};
    find<QPushButton>(w, "Bt_Go")->click();
    EXPECT_FALSE(readOutput(db.dm(), key()));
    ASSERT_EQ(db.dialogs().questions.size(), 1);
    EXPECT_TRUE(db.dialogs().questions[0].startsWith(QStringLiteral("Сохраняется выработка за месяц = 0 шт.?")));
    EXPECT_TRUE(db.dialogs().messages.isEmpty());

    db.dialogs().confirmAnswers = {true};
    // Accepted, a card of total 0 is stored and exactly one message, ending in "Карта сохранена.",
    // is shown.
    find<QPushButton>(w, "Bt_Go")->click();
    ASSERT_TRUE(readOutput(db.dm(), key()));
    EXPECT_EQ(readOutput(db.dm(), key())->total, 0);
    ASSERT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_TRUE(db.dialogs().messages[0].endsWith(QStringLiteral("Карта сохранена.")));
}

TEST_F(OutputWindow, AClosedMonthDisablesSaving) {
    // With output closed for March and employer 1, both save buttons are disabled as soon as the
    // window is built.
    exec(QStringLiteral("insert into obj_revoke(tabl, god, mes, is_revoke, rab) values('sdelno', 2012, 3, 1, 1)"));
    TF_Sdelno w(db.dm(), idn, QStringLiteral("март 2012"));
    EXPECT_FALSE(find<QPushButton>(w, "Bt_Go")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(w, "Bt_End")->isEnabled());
}
