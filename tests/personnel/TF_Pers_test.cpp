// The employee card as the personnel office uses it, on a created database: leaving fields
// (sex, duplicates, age, check digits, the INN prefill, dependants), the checks before saving,
// adding with its log, a failed adding, correcting, and carrying a person found by number.
#include "personnel/TF_Pers.h"

#include "core/registry.h"
#include "core/session.h"
#include "data/year_view.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kCheckMismatch = QStringLiteral("Ошибка при вводе номера. Не сходиться контрольное число!");

QStringList baseLog() {
    QFile f(Registry().readString(reg::Common, QStringLiteral("Log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& line :
         QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines << line.section(QStringLiteral("\" - идн. "), 1); // "<id> <message>"
    return lines;
}

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry registry;
        writeRegistryDefaults(registry);
        session() = Session();
        session().CurrYear = QStringLiteral("2012");
        session().CurrOrg = 1;
        session().CurrOrgCode = QStringLiteral("1");
        session().UserName = QStringLiteral("Kadry");
    }

    // Someone already in the database, working in 2011.
    int existing(const QString& number = QStringLiteral("112-233-445 95")) {
        NewEmployee p;
        p.fam = QStringLiteral("Петров");
        p.ima = QStringLiteral("Иван");
        p.otch = QStringLiteral("Ильич");
        p.pol = QStringLiteral("М");
        p.dateRoj = QDate(1970, 5, 20);
        p.typeNalog = QStringLiteral("3");
        p.strNomer = number;
        p.inn = QStringLiteral("N");
        prepareEmployeeTables(db.dm(), 2011, 1);
        int idn = 0;
        EXPECT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2011, 1); }));
        return idn;
    }

    TF_Pers& open(TF_Pers::Mode mode, int idn = 0) {
        card = std::make_unique<TF_Pers>(db.dm(), mode, idn);
        card->show();
        QApplication::setActiveWindow(card.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(card.get()));
        return *card;
    }

    template <class W = QLineEdit> W* field(const QString& name) {
        W* w = card->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QWidget* focus() const { return QApplication::focusWidget(); }

    // Puts the focus on a field without leaving another one, then leaves it with Tab (a date
    // picker passes Tab from section to section, so it starts at the last one).
    void tabOut(QWidget* w) {
        w->setFocus();
        if (auto* date = qobject_cast<QDateEdit*>(w))
            date->setCurrentSectionIndex(date->sectionCount() - 1);
        QTest::keyClick(w, Qt::Key_Tab);
    }

    // The fields of a valid new person.
    void fillPerson() {
        field(QStringLiteral("Fam"))->setText(QStringLiteral("Соколова"));
        field(QStringLiteral("Ima"))->setText(QStringLiteral("Анна"));
        field(QStringLiteral("Otch"))->setText(QStringLiteral("Петровна"));
        field<QComboBox>(QStringLiteral("POL"))->setCurrentText(QStringLiteral("Ж"));
        field<QDateEdit>(QStringLiteral("Date_Roj"))->setDate(QDate(1961, 3, 8));
        field(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
        field(QStringLiteral("INN"))->setText(QStringLiteral("500100732259"));
    }

    qint64 count(const QString& sql, const fb::Params& params = {}) {
        const qint64 n = db.dm().Temp.scalar(sql, params).toInt();
        db.dm().Temp.close();
        return n;
    }

    TestDb db;
    std::unique_ptr<TF_Pers> card;
};

TEST_F(CardTest, AddingWritesThePersonForTheWorkingYearAndLogsEachStep) {
    const int before = existing(QStringLiteral("999-999-999 00"));
    TF_Pers& c = open(TF_Pers::Mode::Adding, before);
    EXPECT_EQ(c.windowTitle(),
              QStringLiteral(" Персональные данные на работника.   новый идн.=%1").arg(before + 1));
    EXPECT_EQ(field<QPushButton>(QStringLiteral("Btn_Save"))->text(), QStringLiteral("Добавить работника"));
    fillPerson();
    field(QStringLiteral("Fam"))->setText(QStringLiteral("О\"Брайен"));
    field(QStringLiteral("E_Dog_Nom"))->setText(QStringLiteral("17"));
    field<QComboBox>(QStringLiteral("E_Dog_Vip"))->setCurrentText(QStringLiteral("АВАНС"));
    field<QDateEdit>(QStringLiteral("E_Dog_Date"))->setDate(QDate(2012, 1, 10));
    field<QCheckBox>(QStringLiteral("Inv3"))->setChecked(true);
    field<QCheckBox>(QStringLiteral("Upr12"))->setChecked(true);
    field(QStringLiteral("g4"))->setText(QStringLiteral("2"));
    tabOut(field(QStringLiteral("g4")));

    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    ASSERT_EQ(c.result(), QDialog::Accepted) << db.dialogs().messages.join(u'|').toStdString();
    const int idn = c.savedIdn();
    EXPECT_EQ(idn, before + 1);

    const fb::Table person =
        db.dm().Temp.fetchAll(QStringLiteral("select * from personal where idn=?"), {idn});
    ASSERT_EQ(person.rows.size(), 1u);
    const auto text = [&](const char* column) {
        return person.rows[0][size_t(person.column(QString::fromLatin1(column)))].toString();
    };
    EXPECT_EQ(text("FAM"), QStringLiteral("О\"Брайен"));
    EXPECT_EQ(text("POL"), QStringLiteral("Ж"));
    EXPECT_EQ(text("TYPE_NALOG"), QStringLiteral("2"));
    EXPECT_EQ(text("INN"), QStringLiteral("500100732259"));
    EXPECT_EQ(text("STR_NOMER"), QStringLiteral("112-233-445 95"));
    EXPECT_EQ(text("DOG_DATE"), QStringLiteral("10.01.2012"));
    EXPECT_EQ(text("PRINT_ZAIAV"), QStringLiteral("00"));
    for (int y = 2002; y <= 2009; ++y)
        EXPECT_TRUE(text(QStringLiteral("Y%1").arg(y).toLatin1().constData()).isEmpty())
            << "no year flag in 2012";

    // The year's view lists the person through TABEL_RAB and PERS_EXT.
    CreateYearView(db.dm(), 1);
    const fb::Table listed = db.dm().Temp.fetchAll(
        QStringLiteral("select is_invalid, upr_nalog, ijdiv from personal_2012_1 where idn=?"), {idn});
    ASSERT_EQ(listed.rows.size(), 1u);
    EXPECT_EQ(listed.rows[0][0].toString(), QStringLiteral("001000000000"));
    EXPECT_EQ(listed.rows[0][1].toString(), QStringLiteral("000000000001"));
    EXPECT_EQ(listed.rows[0][2].toString(), QStringLiteral("000222222222"));

    const QStringList log = baseLog();
    const QString id = QString::number(before) + u' '; // filed under the row the list stood on
    QStringList steps;
    for (const QString& line : log)
        if (line.startsWith(id + QStringLiteral("добавление ")))
            steps << line.mid(id.size(), 19);
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("добавление 1 шаг: i"), QStringLiteral("добавление 2 шаг: i"),
                           QStringLiteral("добавление 3 шаг: i"), QStringLiteral("добавление 4 шаг: i"),
                           QStringLiteral("добавление 5 шаг: i")}));
    EXPECT_TRUE(
        log.contains(id + QStringLiteral("добавление 2 шаг: insert into adresses(idn) values(%1)").arg(idn)));
    EXPECT_TRUE(
        log.contains(id + QStringLiteral("Добавлен новый работник: О\"Брайен Анна Петровна 08.03.1961 г.р.  "
                                         "ИНН:500100732259 ПФР:112-233-445 95 Инвал.:001000000000 Дог №:17 "
                                         "Дог дата:10.01.2012 Дог выплата:АВАНС")))
        << log.join(u'\n').toStdString();
}

TEST_F(CardTest, FailedAddingLeavesNoRowAndKeepsTheCard) {
    TF_Pers& c = open(TF_Pers::Mode::Adding);
    // A stray passport row holds the new person's key: the third of the six inserts fails.
    ASSERT_TRUE(db.dm().runUnit(
        [&](UnitOfWork& u) { u.exec(QStringLiteral("insert into pasp(idn) values(?)"), {c.newIdn()}); }));
    fillPerson();
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    EXPECT_EQ(
        db.dialogs().messages.value(0),
        QStringLiteral("Не получилось добавить новое лицо. Ошибка в SQL-выражении, либо недоступен сервер."));
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.savedIdn(), 0);
    for (const char* table : {"personal", "adresses", "tabel_rab", "pers_ext"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))), 0)
            << table;
    EXPECT_FALSE(baseLog().join(u'\n').contains(QStringLiteral("Добавлен новый работник")));
}

TEST_F(CardTest, PatronymicSetsTheSex) {
    open(TF_Pers::Mode::Adding);
    auto* pol = field<QComboBox>(QStringLiteral("POL"));
    const struct {
        const char* otch;
        const char* sex;
    } cases[] = {{"Петровна", "Ж"}, {"Ильич", "М"}, {"", "М"}, {"Кузьминична", "Ж"}, {"", "Ж"}};
    for (const auto& c : cases) {
        field(QStringLiteral("Otch"))->setText(QString::fromUtf8(c.otch));
        tabOut(field(QStringLiteral("Otch")));
        EXPECT_EQ(pol->currentText(), QString::fromUtf8(c.sex)) << c.otch;
    }
}

TEST_F(CardTest, LeavingTheBirthDate) {
    const int idn = existing();
    open(TF_Pers::Mode::Adding);
    auto* date = field<QDateEdit>(QStringLiteral("Date_Roj"));
    field(QStringLiteral("Fam"))->setText(QStringLiteral("Петров"));
    field(QStringLiteral("Ima"))->setText(QStringLiteral("Иван"));
    field(QStringLiteral("Otch"))->setText(QStringLiteral("Ильич"));

    date->setDate(QDate(1970, 5, 21));
    tabOut(date);
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
    EXPECT_EQ(focus(), field(QStringLiteral("PFR"))) << "the sex is skipped";

    date->setDate(QDate(1970, 5, 20));
    tabOut(date);
    ASSERT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_TRUE(db.dialogs().messages[0].startsWith(
        QStringLiteral("Такой работник уже есть в базе под номером %1\r\nгод 2002: \r\n").arg(idn)));
    EXPECT_TRUE(db.dialogs().messages[0].endsWith(
        QStringLiteral("2. меню \"Сервис\"->\"Объявление периода для \"невидимого\".")));
    EXPECT_EQ(focus(), field(QStringLiteral("Fam")));

    date->setDate(QDate(1998, 1, 1));
    tabOut(date);
    EXPECT_EQ(db.dialogs().messages.last(), QStringLiteral("Слишком мал возраст. Проверьте"));
    EXPECT_EQ(focus(), date);
}

TEST_F(CardTest, MistypedCheckDigitsSendTheFocusBack) {
    open(TF_Pers::Mode::Adding);
    auto* pfr = field(QStringLiteral("PFR"));
    pfr->setText(QStringLiteral("112-233-445 59"));
    tabOut(pfr);
    EXPECT_EQ(db.dialogs().messages, QStringList{kCheckMismatch});
    EXPECT_EQ(focus(), pfr);
    pfr->setText(QStringLiteral("112-233-445 95"));
    tabOut(pfr);
    EXPECT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_EQ(focus(), field(QStringLiteral("INN")));
}

TEST_F(CardTest, TheInnField) {
    open(TF_Pers::Mode::Adding);
    auto* inn = field(QStringLiteral("INN"));
    tabOut(field(QStringLiteral("PFR"))); // entering it empty offers the region's prefix
    QCoreApplication::processEvents();
    ASSERT_EQ(focus(), inn);
    EXPECT_EQ(inn->text(), QStringLiteral("372200"));
    EXPECT_EQ(inn->cursorPosition(), 6);

    QTest::keyClick(inn, Qt::Key_Tab); // left as prefilled: cleared
    EXPECT_TRUE(inn->text().isEmpty());
    EXPECT_EQ(focus(), field(QStringLiteral("g1"))) << "on to the dependants";

    const struct {
        const char* typed;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"5001007322", "Длина ИНН для физического лица должна быть не менее 12 знаков!"},
        {"500100732258", "Ошибка при вводе номера. Не сходиться контрольное число!"},
        {"500100732259", nullptr},
    };
    for (const auto& c : cases) {
        db.dialogs().messages.clear();
        inn->setText(QString::fromLatin1(c.typed));
        tabOut(inn);
        if (c.message) {
            EXPECT_EQ(db.dialogs().messages, QStringList{QString::fromUtf8(c.message)}) << c.typed;
            EXPECT_EQ(focus(), inn) << c.typed;
        } else {
            EXPECT_TRUE(db.dialogs().messages.isEmpty()) << c.typed;
            EXPECT_EQ(focus(), field(QStringLiteral("g1")));
        }
    }
}

TEST_F(CardTest, ContractNumberCallsForAPaymentKind) {
    open(TF_Pers::Mode::Adding);
    auto* kind = field<QComboBox>(QStringLiteral("E_Dog_Vip"));
    field(QStringLiteral("E_Dog_Nom"))->setText(QStringLiteral("17"));
    kind->setEditText(QString());
    tabOut(kind);
    EXPECT_EQ(db.dialogs().messages,
              QStringList{QStringLiteral(
                  "Наличие номера договора определяет необходимость определения вида платежа!")});
    EXPECT_EQ(focus(), field(QStringLiteral("E_Dog_Nom")));
    kind->setCurrentText(QStringLiteral("ПРОЧЕЕ"));
    tabOut(kind);
    EXPECT_EQ(db.dialogs().messages.size(), 1);
}

TEST_F(CardTest, DependantsHoldForTheRestOfTheYear) {
    open(TF_Pers::Mode::Adding);
    field(QStringLiteral("g4"))->setText(QStringLiteral("2"));
    tabOut(field(QStringLiteral("g4")));
    QString months;
    for (int m = 1; m <= 12; ++m)
        months += field(QStringLiteral("g%1").arg(m))->text();
    EXPECT_EQ(months, QStringLiteral("000222222222"));
}

TEST_F(CardTest, ChecksBeforeSaving) {
    open(TF_Pers::Mode::Adding);
    auto* save = field<QPushButton>(QStringLiteral("Btn_Save"));
    field(QStringLiteral("Ima"))->setText(QStringLiteral("Анна"));
    field(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
    save->click();
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "missing names stop saving silently";
    EXPECT_EQ(focus(), field(QStringLiteral("Otch"))) << "the last failing check keeps the focus";

    fillPerson();
    field(QStringLiteral("PFR"))->clear();
    save->click();
    EXPECT_EQ(db.dialogs().messages,
              QStringList{QStringLiteral("Необходимо ввести регистрационный номер ПФР")});
    EXPECT_EQ(focus(), field(QStringLiteral("PFR")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from personal")), 0);
}

TEST_F(CardTest, NumberOfAPersonAlreadyThereOffersToCarryThem) {
    const int idn = existing();
    prepareEmployeeTables(db.dm(), 2012, 2);
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        // Working for the second employer this year already.
        u.exec(QStringLiteral("insert into tabel_rab(idn, god, rab2) values(?, \"2012\", \"111111000000\")"),
               {idn});
    }));
    TF_Pers& c = open(TF_Pers::Mode::Adding);
    field(QStringLiteral("Fam"))->setText(QStringLiteral("Петров"));
    field(QStringLiteral("g1"))->setText(QStringLiteral("1"));
    db.dialogs().confirmAnswers = {true};
    auto* pfr = field(QStringLiteral("PFR"));
    pfr->setText(QStringLiteral("112-233-445 95"));
    tabOut(pfr);
    ASSERT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_EQ(db.dialogs().messages[0],
              QStringLiteral(
                  "Работник с таким № уже есть в базе:\r\nинд. номер: %1\r\nстр. номер: 112-233-445 95\r\n"
                  " фамилия:Петров\r\n     имя:Иван\r\nотчество:Ильич")
                  .arg(idn));
    EXPECT_EQ(db.dialogs().questions,
              QStringList{QStringLiteral("Желаете перенести работника в текущий период?")});
    EXPECT_EQ(c.result(), QDialog::Accepted);
    EXPECT_EQ(c.savedIdn(), idn);
    const fb::Table months = db.dm().Temp.fetchAll(
        QStringLiteral("select rab1, rab2 from tabel_rab where idn=? and god=\"2012\""), {idn});
    ASSERT_EQ(months.rows.size(), 1u);
    EXPECT_EQ(months.rows[0][0].toString(), QStringLiteral("111111111111"));
    EXPECT_EQ(months.rows[0][1].toString(), QStringLiteral("111111000000"));
    EXPECT_EQ(db.dm()
                  .Temp.scalar(QStringLiteral("select ijdiv from pers_ext where idn=? and god=2012"), {idn})
                  .toString(),
              QStringLiteral("100000000000"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from personal")), 1) << "nobody new";
    const QString log = baseLog().join(u'\n');
    EXPECT_TRUE(log.contains(
        QStringLiteral("%1 перенос работника в текущий период 1 шаг (tabel_rab): update tabel_rab")
            .arg(idn)));
    EXPECT_TRUE(log.contains(
        QStringLiteral("%1 перенос работника в текущий период 2 шаг (pers_ext): insert into pers_ext")
            .arg(idn)));
    EXPECT_TRUE(log.contains(QStringLiteral("%1 перенесен работник: Петров").arg(idn)));
}

TEST_F(CardTest, CorrectingAPerson) {
    const int idn = existing(QStringLiteral("N"));
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        carryIntoYear(u, idn, 2012, 1,
                      YearFlags{QStringLiteral("000000000011"),
                                QStringLiteral("000000000000"),
                                QStringLiteral("111111111111"),
                                {}});
    }));
    TF_Pers& c = open(TF_Pers::Mode::Correcting, idn);
    EXPECT_EQ(c.windowTitle(), QStringLiteral(" Персональные данные на работника.   идн.=%1").arg(idn));
    EXPECT_EQ(field<QPushButton>(QStringLiteral("Btn_Save"))->text(), QStringLiteral("Сохранить изменения"));
    EXPECT_EQ(field(QStringLiteral("Fam"))->text(), QStringLiteral("Петров"));
    EXPECT_EQ(field(QStringLiteral("INN"))->text(), QString()) << "\"N\" shows as empty";
    EXPECT_EQ(field<QDateEdit>(QStringLiteral("Date_Roj"))->date(), QDate(1970, 5, 20));
    EXPECT_TRUE(field<QCheckBox>(QStringLiteral("Inv12"))->isChecked());
    EXPECT_EQ(field(QStringLiteral("g7"))->text(), QStringLiteral("1"));

    field(QStringLiteral("Fam"))->setText(QStringLiteral("Петров-\"Водкин\""));
    field(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
    field<QCheckBox>(QStringLiteral("Inv12"))->setChecked(false);
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    EXPECT_EQ(db.dialogs().messages,
              QStringList{QStringLiteral(
                              "update pers_ext set is_invalid=\"000000000010\", upr_nalog=\"000000000000\",  "
                              "ijdiv=\"111111111111\" where idn=%1 and god=2012")
                              .arg(idn)});
    EXPECT_EQ(c.savedIdn(), idn);
    EXPECT_EQ(c.result(), QDialog::Accepted);
    const std::optional<NewEmployee> p = loadEmployee(db.dm(), idn, 2012);
    EXPECT_EQ(p->fam, QStringLiteral("Петров-\"Водкин\""));
    EXPECT_EQ(p->strNomer, QStringLiteral("112-233-445 95"));
    EXPECT_EQ(p->isInvalid, QStringLiteral("000000000010"));
    EXPECT_EQ(p->typeNalog, QStringLiteral("3"));
    EXPECT_TRUE(baseLog().join(u'\n').contains(
        QStringLiteral("%1 Исправлены перс. данные на: Петров-\"Водкин\" Иван Ильич 20.05.1970 г.р. ")
            .arg(idn)));

    // Too young for any age group: saved all the same, with group 0 and a warning.
    db.dialogs().messages.clear();
    open(TF_Pers::Mode::Correcting, idn);
    field<QDateEdit>(QStringLiteral("Date_Roj"))->setDate(QDate(2003, 2, 1));
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    EXPECT_EQ(db.dialogs().messages.value(0),
              QStringLiteral("Не определился тип плательщика ЕСН по возрасту! Исправьте!"));
    EXPECT_EQ(loadEmployee(db.dm(), idn, 2012)->typeNalog, QStringLiteral("0"));
}

TEST_F(CardTest, EscapeAsksBeforeLeaving) {
    TF_Pers& c = open(TF_Pers::Mode::Adding);
    QTest::keyClick(field(QStringLiteral("Fam")), Qt::Key_Escape);
    EXPECT_EQ(db.dialogs().questions, QStringList{QStringLiteral("Желаете выйти без сохранения?")});
    EXPECT_TRUE(c.isVisible());
    db.dialogs().confirmAnswers = {true};
    field<QPushButton>(QStringLiteral("Btn_Cancel"))->click();
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(c.result(), QDialog::Rejected);
}

} // namespace
