// The employee card as the personnel office uses it, on a created database: leaving fields
// (sex, duplicates, age, check digits, the INN prefill, dependants), the checks before saving,
// adding with its log, a failed adding, correcting, and carrying a person found by number.
#include "personnel/TF_Pers.h"

#include "app/date_box.h"
#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/year_view.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The exact text the card shows when a number's check digits do not match; it serves both the
// insurance number and the INN, so it is compared character for character.
const QString kCheckMismatch = QStringLiteral("Ошибка при вводе номера. Не сходиться контрольное число!");

// Reads the shared log whose path is in the registry's Common "Log" value and returns each record
// as "<id> <message>". If there is no log file, the result is an empty list, so tests that look
// for a record fail rather than crash.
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

// Fixture with one test database and at most one open card; each test drives the card's widgets by
// object name and reads back both the database and the dialogs the database helper recorded.
class CardTest : public ::testing::Test {
protected:
    // Writes the registry defaults and resets the shared session before setting the working year
    // 2012, organisation 1 and the user. Without the reset, a year or organisation set by an
    // earlier test, such as 2004, would carry over.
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
        // The person is added directly through the store in 2011 for organisation 1, not through a
        // card, so the database holds them before any card is opened.
        NewEmployee p;
        p.fam = QStringLiteral("Петров");
        p.ima = QStringLiteral("Иван");
        p.otch = QStringLiteral("Ильич");
        p.pol = QStringLiteral("М");
        p.dateRoj = QDate(1970, 5, 20);
        p.typeNalog = QStringLiteral("3");
        p.strNomer = number;
        p.inn = QStringLiteral("N");
        // The 2011 tables for organisation 1 are prepared first, because addEmployee writes into
        // that year's tables.
        prepareEmployeeTables(db.dm(), 2011, 1);
        int idn = 0;
        // `idn` is captured by reference so the key addEmployee returns comes out of the unit; a
        // unit that fails is reported and leaves 0.
        EXPECT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2011, 1); }));
        return idn;
    }

    // Replaces any card still open; the unique_ptr destroys the old one. The card is also made the
    // active window, because the leaving-field checks depend on focus changes, and those only
    // arrive in an active window.
    TF_Pers& open(TF_Pers::Mode mode, int idn = 0) {
        card = std::make_unique<TF_Pers>(db.dm(), mode, idn);
        card->show();
        QApplication::setActiveWindow(card.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(card.get()));
        return *card;
    }

    // Looks up a child widget by object name, defaulting to a line edit. A missing name is
    // reported with that name but still returns nullptr, so the caller's next call on it will
    // crash.
    template <class W = QLineEdit> W* field(const QString& name) {
        W* w = card->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // The widget that currently has focus, used to check where a failed or passed check sends the
    // cursor.
    QWidget* focus() const { return QApplication::focusWidget(); }

    // Puts the focus on a field without leaving another one, then leaves it with Tab.
    void tabOut(QWidget* w) {
        // Setting focus first means the Tab leaves exactly this field, so only its leaving check
        // runs.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Tab);
    }

    // The fields of a valid new person.
    void fillPerson() {
        // Same data in every use: a woman born 8 March 1961 (age group 2 in 2012), with a valid
        // insurance number and a 12-digit INN whose check digits match.
        field(QStringLiteral("Fam"))->setText(QStringLiteral("Соколова"));
        field(QStringLiteral("Ima"))->setText(QStringLiteral("Анна"));
        field(QStringLiteral("Otch"))->setText(QStringLiteral("Петровна"));
        field<QComboBox>(QStringLiteral("POL"))->setCurrentText(QStringLiteral("Ж"));
        field<DateBox>(QStringLiteral("Date_Roj"))->setDate(QDate(1961, 3, 8));
        field(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
        field(QStringLiteral("INN"))->setText(QStringLiteral("500100732259"));
    }

    // Runs one count query on the scratch statement Temp and closes it afterwards, as the tests do
    // after each direct read through Temp.
    qint64 count(const QString& sql, const fb::Params& params = {}) {
        const qint64 n = db.dm().Temp.scalar(sql, params).toInt();
        db.dm().Temp.close();
        return n;
    }

    // The database each test runs on; it also keeps the messages, questions and canned answers of
    // the card's dialogs.
    TestDb db;
    std::unique_ptr<TF_Pers> card;
};

TEST_F(CardTest, AddingWritesThePersonForTheWorkingYearAndLogsEachStep) {
    // The existing person gets a different number from the one fillPerson types, so entering it
    // does not offer to carry anyone.
    const int before = existing(QStringLiteral("999-999-999 00"));
    TF_Pers& c = open(TF_Pers::Mode::Adding, before);
    EXPECT_EQ(c.windowTitle(),
              QStringLiteral(" Персональные данные на работника.   новый идн.=%1").arg(before + 1));
    EXPECT_EQ(field<QPushButton>(QStringLiteral("Btn_Save"))->text(), QStringLiteral("Добавить работника"));
    // fillPerson sets the common fields; the surname is then overwritten with one that holds a
    // double quote, to check that the quote reaches both the row and the log unchanged.
    fillPerson();
    field(QStringLiteral("Fam"))->setText(QStringLiteral("О\"Брайен"));
    field(QStringLiteral("E_Dog_Nom"))->setText(QStringLiteral("17"));
    field<QComboBox>(QStringLiteral("E_Dog_Vip"))->setCurrentText(QStringLiteral("АВАНС"));
    field<DateBox>(QStringLiteral("E_Dog_Date"))->setDate(QDate(2012, 1, 10));
    field<QCheckBox>(QStringLiteral("Inv3"))->setChecked(true);
    field<QCheckBox>(QStringLiteral("Upr12"))->setChecked(true);
    field(QStringLiteral("g4"))->setText(QStringLiteral("2"));
    // The number of dependants is spread over the rest of the year only when its field is left, so
    // a Tab is needed before saving.
    tabOut(field(QStringLiteral("g4")));

    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    // If the card did not accept the save, the recorded dialog messages are printed to show why.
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
    // Born 1961, so the stored age group is "2". The same group appears for 1955 in
    // BirthDateTypedOverThePreviousOne.
    EXPECT_EQ(text("TYPE_NALOG"), QStringLiteral("2"));
    EXPECT_EQ(text("INN"), QStringLiteral("500100732259"));
    EXPECT_EQ(text("STR_NOMER"), QStringLiteral("112-233-445 95"));
    // The contract date is stored as text in dd.MM.yyyy form.
    EXPECT_EQ(text("DOG_DATE"), QStringLiteral("10.01.2012"));
    EXPECT_EQ(text("PRINT_ZAIAV"), QStringLiteral("00"));
    // A person added in 2012 gets no flag in any of the per-year columns Y2002 to Y2009.
    for (int y = 2002; y <= 2009; ++y)
        EXPECT_TRUE(text(QStringLiteral("Y%1").arg(y).toLatin1().constData()).isEmpty())
            << "no year flag in 2012";

    // The year's view lists the person through TABEL_RAB and PERS_EXT.
    CreateYearView(db.dm(), 1);
    // The flag strings have one character per month. Inv3 sets the third character, Upr12 the
    // twelfth, and g4 = 2 gives "000222222222".
    const fb::Table listed = db.dm().Temp.fetchAll(
        QStringLiteral("select is_invalid, upr_nalog, ijdiv from personal_2012_1 where idn=?"), {idn});
    ASSERT_EQ(listed.rows.size(), 1u);
    EXPECT_EQ(listed.rows[0][0].toString(), QStringLiteral("001000000000"));
    EXPECT_EQ(listed.rows[0][1].toString(), QStringLiteral("000000000001"));
    EXPECT_EQ(listed.rows[0][2].toString(), QStringLiteral("000222222222"));

    const QStringList log = baseLog();
    // Steps are found by the id prefix and then cut to 19 characters, for example "добавление 1
    // шаг: i". That keeps the step number and the first letter of the statement, so each of the
    // five steps must begin with an insert.
    const QString id = QString::number(before) + u' '; // filed under the row the list stood on
    QStringList steps;
    for (const QString& line : log)
        if (line.startsWith(id + QStringLiteral("добавление ")))
            steps << line.mid(id.size(), 19);
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("добавление 1 шаг: i"), QStringLiteral("добавление 2 шаг: i"),
                           QStringLiteral("добавление 3 шаг: i"), QStringLiteral("добавление 4 шаг: i"),
                           QStringLiteral("добавление 5 шаг: i")}));
    // Step 2 is the address row for the new key, which is logged with the literal idn.
    EXPECT_TRUE(
        log.contains(id + QStringLiteral("добавление 2 шаг: insert into adresses(idn) values(%1)").arg(idn)));
    // The closing record repeats the person's data, including the disability flags and the
    // contract fields as they were saved.
    EXPECT_TRUE(
        log.contains(id + QStringLiteral("Добавлен новый работник: О\"Брайен Анна Петровна 08.03.1961 г.р.  "
                                         "ИНН:500100732259 ПФР:112-233-445 95 Инвал.:001000000000 Дог №:17 "
                                         "Дог дата:10.01.2012 Дог выплата:АВАНС")))
        << log.join(u'\n').toStdString();
}

TEST_F(CardTest, FailedAddingLeavesNoRowAndKeepsTheCard) {
    // newIdn is the key the card will use, so a row already holding that key in pasp makes that
    // insert fail part way through adding.
    TF_Pers& c = open(TF_Pers::Mode::Adding);
    // A stray passport row holds the new person's key: the third of the six inserts fails.
    ASSERT_TRUE(db.dm().runUnit(
        [&](UnitOfWork& u) { u.exec(QStringLiteral("insert into pasp(idn) values(?)"), {c.newIdn()}); }));
    fillPerson();
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    // The clerk sees one generic message for the failed adding. The card stays open and reports no
    // saved key.
    EXPECT_EQ(
        db.dialogs().messages.value(0),
        QStringLiteral("Не получилось добавить новое лицо. Ошибка в SQL-выражении, либо недоступен сервер."));
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.savedIdn(), 0);
    // None of these tables gets a row, so the inserts that ran before the failing one are undone
    // with it.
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
    // The existing person, Петров Иван Ильич born 20.05.1970, is what the duplicate check compares
    // against.
    const int idn = existing();
    open(TF_Pers::Mode::Adding);
    auto* date = field<DateBox>(QStringLiteral("Date_Roj"));
    field(QStringLiteral("Fam"))->setText(QStringLiteral("Петров"));
    field(QStringLiteral("Ima"))->setText(QStringLiteral("Иван"));
    field(QStringLiteral("Otch"))->setText(QStringLiteral("Ильич"));

    // One day away from the existing person's birth date is no duplicate. Leaving the date jumps
    // over the sex box straight to the insurance number.
    date->setDate(QDate(1970, 5, 21));
    tabOut(date);
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
    EXPECT_EQ(focus(), field(QStringLiteral("PFR"))) << "the sex is skipped";

    // Same full name and birth date: a single message names the existing key and how to reach that
    // person, and the focus goes back to the surname.
    date->setDate(QDate(1970, 5, 20));
    tabOut(date);
    ASSERT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_TRUE(db.dialogs().messages[0].startsWith(
        QStringLiteral("Такой работник уже есть в базе под номером %1\r\nгод 2002: \r\n").arg(idn)));
    EXPECT_TRUE(db.dialogs().messages[0].endsWith(
        QStringLiteral("2. меню \"Сервис\"->\"Объявление периода для \"невидимого\".")));
    EXPECT_EQ(focus(), field(QStringLiteral("Fam")));

    // In the working year 2012 someone born in 1998 is 14. The card warns and keeps the focus on
    // the date.
    date->setDate(QDate(1998, 1, 1));
    tabOut(date);
    EXPECT_EQ(db.dialogs().messages.last(), QStringLiteral("Слишком мал возраст. Проверьте"));
    EXPECT_EQ(focus(), date);
}

TEST_F(CardTest, MistypedCheckDigitsSendTheFocusBack) {
    open(TF_Pers::Mode::Adding);
    auto* pfr = field(QStringLiteral("PFR"));
    // The last two digits are swapped, so the check digits no longer match. The message appears
    // once and the focus stays on the field.
    pfr->setText(QStringLiteral("112-233-445 59"));
    tabOut(pfr);
    EXPECT_EQ(db.dialogs().messages, QStringList{kCheckMismatch});
    EXPECT_EQ(focus(), pfr);
    // Once corrected, leaving adds no message and moves on to the INN.
    pfr->setText(QStringLiteral("112-233-445 95"));
    tabOut(pfr);
    EXPECT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_EQ(focus(), field(QStringLiteral("INN")));
}

TEST_F(CardTest, TheInnField) {
    open(TF_Pers::Mode::Adding);
    auto* inn = field(QStringLiteral("INN"));
    tabOut(field(QStringLiteral("PFR"))); // entering it empty offers the region's prefix
    // The prefix is filled in after focus enters the INN, so pending events are processed before
    // checking it.
    QCoreApplication::processEvents();
    ASSERT_EQ(focus(), inn);
    // The prefix fills the first six characters and the cursor sits right after them, ready for
    // the rest.
    EXPECT_EQ(inn->text(), QStringLiteral("372200"));
    EXPECT_EQ(inn->cursorPosition(), 6);

    // Leaving the INN with only the prefix in it clears the field rather than keeping an
    // incomplete INN.
    QTest::keyClick(inn, Qt::Key_Tab); // left as prefilled: cleared
    EXPECT_TRUE(inn->text().isEmpty());
    EXPECT_EQ(focus(), field(QStringLiteral("g1"))) << "on to the dependants";

    // Checked in this order: a length under 12 digits, then the check digits. "500100732258"
    // differs from the valid number only in its last digit.
    const struct {
        const char* typed;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"5001007322", "Длина ИНН для физического лица должна быть не менее 12 знаков!"},
        {"500100732258", "Ошибка при вводе номера. Не сходиться контрольное число!"},
        {"500100732259", nullptr},
    };
    // Messages are cleared before each case, so each case's list shows only what leaving the field
    // said this time.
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
    // A contract number with no payment kind is refused when the kind box is left, and the focus
    // goes back to the number field rather than to the kind.
    field(QStringLiteral("E_Dog_Nom"))->setText(QStringLiteral("17"));
    kind->setEditText(QString());
    tabOut(kind);
    EXPECT_EQ(db.dialogs().messages,
              QStringList{QStringLiteral(
                  "Наличие номера договора определяет необходимость определения вида платежа!")});
    EXPECT_EQ(focus(), field(QStringLiteral("E_Dog_Nom")));
    // With a kind chosen, leaving passes and no second message appears.
    kind->setCurrentText(QStringLiteral("ПРОЧЕЕ"));
    tabOut(kind);
    EXPECT_EQ(db.dialogs().messages.size(), 1);
}

TEST_F(CardTest, DependantsHoldForTheRestOfTheYear) {
    open(TF_Pers::Mode::Adding);
    // Entering 2 in April and leaving the field copies it into every later month. The months
    // before April stay 0, which gives "000222222222".
    field(QStringLiteral("g4"))->setText(QStringLiteral("2"));
    tabOut(field(QStringLiteral("g4")));
    QString months;
    for (int m = 1; m <= 12; ++m)
        months += field(QStringLiteral("g%1").arg(m))->text();
    EXPECT_EQ(months, QStringLiteral("000222222222"));
}

// Nothing is written here: the first save stops on the names, the second on the missing insurance
// number.
TEST_F(CardTest, ChecksBeforeSaving) {
    open(TF_Pers::Mode::Adding);
    auto* save = field<QPushButton>(QStringLiteral("Btn_Save"));
    // Surname and patronymic are left empty. Saving stops without a message, and the focus ends on
    // the patronymic, the later of the two failing checks.
    field(QStringLiteral("Ima"))->setText(QStringLiteral("Анна"));
    field(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
    save->click();
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "missing names stop saving silently";
    EXPECT_EQ(focus(), field(QStringLiteral("Otch"))) << "the last failing check keeps the focus";

    fillPerson();
    // Everything else is valid, so only the insurance number check fails. It is the one check here
    // that shows a message.
    field(QStringLiteral("PFR"))->clear();
    save->click();
    EXPECT_EQ(db.dialogs().messages,
              QStringList{QStringLiteral("Необходимо ввести регистрационный номер ПФР")});
    EXPECT_EQ(focus(), field(QStringLiteral("PFR")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from personal")), 0);
}

TEST_F(CardTest, NumberOfAPersonAlreadyThereOffersToCarryThem) {
    const int idn = existing();
    // The 2012 tables for organisation 2 are prepared so that this year already has a month row
    // for the person before any carrying.
    prepareEmployeeTables(db.dm(), 2012, 2);
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        // Working for the second employer this year already.
        u.exec(QStringLiteral("insert into tabel_rab(idn, god, rab2) values(?, \"2012\", \"111111000000\")"),
               {idn});
    }));
    // g1 is set without leaving it, so only January is filled, and the carried flags read
    // "100000000000".
    TF_Pers& c = open(TF_Pers::Mode::Adding);
    field(QStringLiteral("Fam"))->setText(QStringLiteral("Петров"));
    field(QStringLiteral("g1"))->setText(QStringLiteral("1"));
    // One canned yes, used for the carry question.
    db.dialogs().confirmAnswers = {true};
    auto* pfr = field(QStringLiteral("PFR"));
    // Leaving the insurance number of a person already in the database shows their data and asks
    // whether to carry them. Answering yes closes the card as accepted, with that person's key.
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
    ASSERT_EQ(db.dialogs().asked.size(), 1u);
    EXPECT_EQ(db.dialogs().asked[0].caption, QStringLiteral("Внимание!"));
    EXPECT_EQ(c.result(), QDialog::Accepted);
    EXPECT_EQ(c.savedIdn(), idn);
    const fb::Table months = db.dm().Temp.fetchAll(
        QStringLiteral("select rab1, rab2 from tabel_rab where idn=? and god=\"2012\""), {idn});
    ASSERT_EQ(months.rows.size(), 1u);
    // Carrying fills every month of organisation 1's column and leaves organisation 2's months as
    // they were.
    EXPECT_EQ(months.rows[0][0].toString(), QStringLiteral("111111111111"));
    EXPECT_EQ(months.rows[0][1].toString(), QStringLiteral("111111000000"));
    EXPECT_EQ(db.dm()
                  .Temp.scalar(QStringLiteral("select ijdiv from pers_ext where idn=? and god=2012"), {idn})
                  .toString(),
              QStringLiteral("100000000000"));
    // Carrying writes no new person row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from personal")), 1) << "nobody new";
    const QString log = baseLog().join(u'\n');
    // The log holds two numbered carrying steps, an update of tabel_rab and an insert into
    // pers_ext, filed under the carried person's key, plus a closing record.
    EXPECT_TRUE(log.contains(
        QStringLiteral("%1 перенос работника в текущий период 1 шаг (tabel_rab): update tabel_rab")
            .arg(idn)));
    EXPECT_TRUE(log.contains(
        QStringLiteral("%1 перенос работника в текущий период 2 шаг (pers_ext): insert into pers_ext")
            .arg(idn)));
    EXPECT_TRUE(log.contains(QStringLiteral("%1 перенесен работник: Петров").arg(idn)));
}

TEST_F(CardTest, CorrectingAPerson) {
    // The person's insurance number is stored as "N", so typing a real number is a visible change.
    const int idn = existing(QStringLiteral("N"));
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        // YearFlags are given in the order of the pers_ext columns is_invalid, upr_nalog and
        // ijdiv. The first sets disability in November and December, and the third puts 1 in every
        // dependants field.
        carryIntoYear(u, idn, 2012, 1,
                      YearFlags{QStringLiteral("000000000011"),
                                QStringLiteral("000000000000"),
                                QStringLiteral("111111111111"),
                                {}});
    }));
    TF_Pers& c = open(TF_Pers::Mode::Correcting, idn);
    // A correcting card shows the person's own key and has no "новый" in its title.
    EXPECT_EQ(c.windowTitle(), QStringLiteral(" Персональные данные на работника.   идн.=%1").arg(idn));
    EXPECT_EQ(field<QPushButton>(QStringLiteral("Btn_Save"))->text(), QStringLiteral("Сохранить изменения"));
    EXPECT_EQ(field(QStringLiteral("Fam"))->text(), QStringLiteral("Петров"));
    // An INN stored as "N" is shown as an empty field.
    EXPECT_EQ(field(QStringLiteral("INN"))->text(), QString()) << "\"N\" shows as empty";
    EXPECT_EQ(field<DateBox>(QStringLiteral("Date_Roj"))->date(), QDate(1970, 5, 20));
    EXPECT_TRUE(field<QCheckBox>(QStringLiteral("Inv12"))->isChecked());
    EXPECT_EQ(field(QStringLiteral("g7"))->text(), QStringLiteral("1"));

    field(QStringLiteral("Fam"))->setText(QStringLiteral("Петров-\"Водкин\""));
    field(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
    // Unchecking December turns the stored "000000000011" into "000000000010".
    field<QCheckBox>(QStringLiteral("Inv12"))->setChecked(false);
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "a correction that succeeds says nothing";
    EXPECT_EQ(c.savedIdn(), idn);
    EXPECT_EQ(c.result(), QDialog::Accepted);
    const std::optional<NewEmployee> p = loadEmployee(db.dm(), idn, 2012);
    EXPECT_EQ(p->fam, QStringLiteral("Петров-\"Водкин\""));
    EXPECT_EQ(p->strNomer, QStringLiteral("112-233-445 95"));
    EXPECT_EQ(p->isInvalid, QStringLiteral("000000000010"));
    // Born 1970, so the age group stays "3".
    EXPECT_EQ(p->typeNalog, QStringLiteral("3"));
    EXPECT_TRUE(baseLog().join(u'\n').contains(
        QStringLiteral("%1 Исправлены перс. данные на: Петров-\"Водкин\" Иван Ильич 20.05.1970 г.р. ")
            .arg(idn)));

    // Too young for any age group: saved all the same, with group 0 and a warning.
    db.dialogs().messages.clear();
    // A second card on the same person replaces the first. Born 2003, the person falls in no age
    // group; the card warns but still saves, with group "0".
    open(TF_Pers::Mode::Correcting, idn);
    field<DateBox>(QStringLiteral("Date_Roj"))->setDate(QDate(2003, 2, 1));
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    EXPECT_EQ(db.dialogs().messages.value(0),
              QStringLiteral("Не определился тип плательщика ЕСН по возрасту! Исправьте!"));
    EXPECT_EQ(loadEmployee(db.dm(), idn, 2012)->typeNalog, QStringLiteral("0"));
}

// Another workstation corrects the same person while the card is open. The card's save does not
// wipe that correction without a word: it asks; Cancel reloads the card with what was typed in
// the fields' hints, OK saves over it.
TEST_F(CardTest, ACorrectionOverAnotherWorkstationsIsAskedAbout) {
    // Each pass adds its own person and carries them into 2012 with zero flags, so the passes do
    // not share a row.
    for (const bool saveOver : {false, true}) {
        SCOPED_TRACE(saveOver ? "saved over" : "reloaded, then saved");
        const int idn = existing(QStringLiteral("N"));
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            carryIntoYear(u, idn, 2012, 1, YearFlags{QStringLiteral("000000000000"), QStringLiteral("000000000000"),
                                                     QStringLiteral("000000000000"), {}});
        }));
        db.dialogs().questions.clear();
        db.dialogs().messages.clear();
        TF_Pers& c = open(TF_Pers::Mode::Correcting, idn);

        // Another workstation is simulated by writing a contract number straight through the store
        // after the card has loaded the person.
        NewEmployee other = *loadEmployee(db.dm(), idn, 2012);
        other.dogNom = QStringLiteral("Д-7");
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { correctEmployee(u, idn, other, 2012); }));

        field(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
        // One canned answer decides the save-over question: true saves over, false reloads.
        db.dialogs().confirmAnswers = {saveOver};
        field<QPushButton>(QStringLiteral("Btn_Save"))->click();
        EXPECT_EQ(db.dialogs().questions, QStringList{kPersonChangedElsewhere});
        // Declining writes nothing. The card is reloaded with the other workstation's contract
        // number, and the number that was typed is kept only in the field's tooltip.
        if (!saveOver) {
            EXPECT_NE(c.result(), QDialog::Accepted);
            EXPECT_EQ(loadEmployee(db.dm(), idn, 2012)->strNomer, QStringLiteral("N")) << "nothing written yet";
            EXPECT_EQ(field(QStringLiteral("E_Dog_Nom"))->text(), QStringLiteral("Д-7"));
            EXPECT_EQ(field(QStringLiteral("PFR"))->toolTip(), QStringLiteral("Вы ввели: 112-233-445 95"));
            // After the reload the card holds the current row, so saving again raises no question
            // and uses up no second answer.
            field(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
            field<QPushButton>(QStringLiteral("Btn_Save"))->click();
            EXPECT_EQ(db.dialogs().questions.size(), 1) << "the reloaded card saves without a question";
        }
        EXPECT_EQ(c.result(), QDialog::Accepted);
        const NewEmployee stored = *loadEmployee(db.dm(), idn, 2012);
        EXPECT_EQ(stored.strNomer, QStringLiteral("112-233-445 95"));
        // Saving over stores the card's empty contract number and drops "Д-7". Reloading first
        // keeps it.
        EXPECT_EQ(stored.dogNom, saveOver ? QString() : QStringLiteral("Д-7"));
    }
}

// Shown both when the birth date is missing and when the date gives no age group.
const QString kAgeGroupUnknown = QStringLiteral("Не определился тип плательщика ЕСН по возрасту! Исправьте!");

// A person whose birth date the database does not hold (an old import): the card shows none
// rather than inventing one, and saving waits for a date, since the age group and with it the
// contribution rates follow from it.
TEST_F(CardTest, MissingBirthDateShowsEmptyAndStopsTheSave) {
    const int idn = existing();
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        // Carried with empty flags, then the birth date is set to null directly in the row.
        carryIntoYear(u, idn, 2012, 1, YearFlags{});
        u.exec(QStringLiteral("update personal set date_roj=null where idn=?"), {idn});
    }));
    TF_Pers& c = open(TF_Pers::Mode::Correcting, idn);
    auto* date = field<DateBox>(QStringLiteral("Date_Roj"));
    // Both the box's text and its date are empty or invalid; no date is filled in.
    EXPECT_EQ(date->text(), QString());
    EXPECT_FALSE(date->date().isValid());

    field(QStringLiteral("Fam"))->setText(QStringLiteral("Петрова"));
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    // Saving stops with the age-group message and the focus on the date. The stored surname, null
    // date and group "3" are unchanged.
    EXPECT_EQ(db.dialogs().messages, QStringList{kAgeGroupUnknown});
    EXPECT_EQ(focus(), date);
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.savedIdn(), 0);
    const fb::Table stored = db.dm().Temp.fetchAll(
        QStringLiteral("select fam, date_roj, type_nalog from personal where idn=?"), {idn});
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows[0][0].toString(), QStringLiteral("Петров"));
    EXPECT_TRUE(stored.rows[0][1].isNull());
    EXPECT_EQ(stored.rows[0][2].toString(), QStringLiteral("3"));
    // The scratch statement is closed before the card uses the database again.
    db.dm().Temp.close();

    // With a date typed the correction goes through, with that date's age group.
    date->setFocus();
    // Eight digits with no dots are read as ddMMyyyy, here 05.03.1950, which gives age group "1".
    QTest::keyClicks(date, QStringLiteral("05031950"));
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    ASSERT_EQ(c.result(), QDialog::Accepted) << db.dialogs().messages.join(u'|').toStdString();
    const std::optional<NewEmployee> p = loadEmployee(db.dm(), idn, 2012);
    EXPECT_EQ(p->dateRoj, QDate(1950, 3, 5));
    EXPECT_EQ(p->typeNalog, QStringLiteral("1"));
    EXPECT_EQ(p->fam, QStringLiteral("Петрова"));
}

// Typing over the birth date a person has: what the box reads, what leaving it says, and what
// saving stores. A day the calendar lacks is refused, never turned into another date.
TEST_F(CardTest, BirthDateTypedOverThePreviousOne) {
    const int idn = existing();
    const QString tooYoung = QStringLiteral("Слишком мал возраст. Проверьте");
    // Each case starts from the same stored row, born 05.10.1970 with group "3", so every case
    // begins from the same state.
    const struct {
        const char* typed;
        QDate date;          // null: refused
        const char* shown;   // the box's text after leaving it
        const char* group;   // the stored age group
        bool warnedTooYoung; // the card's own plausibility rule
    } cases[] = {
        {"05.03.1988", QDate(1988, 3, 5), "05.03.1988", "3", false},
        {"05031988", QDate(1988, 3, 5), "05.03.1988", "3", false},
        {"5.3.1955", QDate(1955, 3, 5), "05.03.1955", "2", false},
        {"29.02.2000", QDate(2000, 2, 29), "29.02.2000", "3", true},
        {"31.02.1980", QDate(), "31.02.1980", nullptr, false},
        {"29.02.1900", QDate(), "29.02.1900", nullptr, false},
        {"1.1.80", QDate(), "1.1.80", nullptr, false},
    };
    for (const auto& t : cases) {
        const QString typed = QString::fromLatin1(t.typed);
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            // The stored date and group are reset before each case, because a valid case saves
            // over them.
            u.exec(QStringLiteral("update personal set date_roj=?, type_nalog=\"3\" where idn=?"),
                   {QDate(1970, 10, 5), idn});
        }));
        db.dialogs().messages.clear();
        TF_Pers& c = open(TF_Pers::Mode::Correcting, idn);
        auto* date = field<DateBox>(QStringLiteral("Date_Roj"));
        ASSERT_EQ(date->text(), QStringLiteral("05.10.1970"));
        date->setFocus();
        // Everything in the box is selected first, so the typed keys replace the whole old date.
        date->selectAll();
        QTest::keyClicks(date, typed);
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(date->date(), t.date) << t.typed;
        EXPECT_EQ(date->text(), QString::fromLatin1(t.shown)) << t.typed;
        QStringList onLeaving;
        // A refused date gives a message built from the exact typed text. A valid one gives no
        // message unless the age is too low.
        if (!t.date.isValid())
            onLeaving << notADateMessage(typed);
        if (t.warnedTooYoung)
            onLeaving << tooYoung;
        EXPECT_EQ(db.dialogs().messages, onLeaving) << t.typed;
        // Only a refused date keeps the focus. A valid one, even with the too-young warning, lets
        // it move on.
        if (!t.date.isValid()) {
            EXPECT_EQ(focus(), date) << t.typed << ": the focus stays for mending";
        }

        db.dialogs().messages.clear();
        // The too-young warning does not stop saving: 29.02.2000 is stored with group "3". A
        // refused date is refused again on saving, and the row keeps 05.10.1970.
        field<QPushButton>(QStringLiteral("Btn_Save"))->click();
        const std::optional<NewEmployee> p = loadEmployee(db.dm(), idn, 2012);
        if (t.date.isValid()) {
            EXPECT_EQ(c.result(), QDialog::Accepted) << t.typed;
            EXPECT_EQ(p->dateRoj, t.date) << t.typed;
            EXPECT_EQ(p->typeNalog, QString::fromLatin1(t.group)) << t.typed;
        } else {
            EXPECT_EQ(db.dialogs().messages, QStringList{notADateMessage(typed)}) << t.typed;
            EXPECT_TRUE(c.isVisible()) << t.typed;
            EXPECT_EQ(p->dateRoj, QDate(1970, 10, 5)) << t.typed << ": nothing stored";
        }
    }
}

TEST_F(CardTest, WrongContractDateStopsTheSave) {
    open(TF_Pers::Mode::Adding);
    fillPerson();
    auto* dogDate = field<DateBox>(QStringLiteral("E_Dog_Date"));
    // 30 February does not exist, so the save stops on the contract date, with the focus there and
    // no person row written.
    dogDate->setText(QStringLiteral("30.02.2012"));
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    EXPECT_EQ(db.dialogs().messages, QStringList{notADateMessage(QStringLiteral("30.02.2012"))});
    EXPECT_EQ(focus(), dogDate);
    EXPECT_EQ(count(QStringLiteral("select count(*) from personal")), 0);

    // No contract date at all is allowed: it is stored as an empty text.
    dogDate->clear();
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    // With the field cleared the adding goes through, and the stored contract date reads back as
    // invalid.
    ASSERT_GT(card->savedIdn(), 0) << db.dialogs().messages.join(u'|').toStdString();
    EXPECT_FALSE(loadEmployee(db.dm(), card->savedIdn(), 2012)->dogDate.isValid());
}

// Before 2006 the year's list did not come through PERS_EXT, so a person corrected in such a
// year may have no row there: the card's flags must still be kept.
TEST_F(CardTest, CorrectingInAYearWithoutFlagsRowKeepsTheFlags) {
    // The working year is set before the card opens. The person is still added in 2011 by
    // existing(), then given a 2004 month row only.
    session().CurrYear = QStringLiteral("2004");
    const int idn = existing();
    prepareEmployeeTables(db.dm(), 2004, 1);
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into tabel_rab(idn, god, rab1) values(?, \"2004\", \"111111111111\")"),
               {idn});
    }));
    // The precondition for the case: no flags row for 2004.
    ASSERT_EQ(count(QStringLiteral("select count(*) from pers_ext where idn=? and god=2004"), {idn}), 0);
    TF_Pers& c = open(TF_Pers::Mode::Correcting, idn);
    field<QCheckBox>(QStringLiteral("Inv2"))->setChecked(true);
    field<QCheckBox>(QStringLiteral("Upr11"))->setChecked(true);
    // g6 = 3, left with Tab, fills June through December, which gives "000003333333".
    field(QStringLiteral("g6"))->setText(QStringLiteral("3"));
    tabOut(field(QStringLiteral("g6")));
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    ASSERT_EQ(c.result(), QDialog::Accepted) << db.dialogs().messages.join(u'|').toStdString();
    const fb::Table ext = db.dm().Temp.fetchAll(
        QStringLiteral("select is_invalid, upr_nalog, ijdiv from pers_ext where idn=? and god=2004"), {idn});
    ASSERT_EQ(ext.rows.size(), 1u);
    // The flags row is created for 2004 by the correction itself, with the third month of
    // disability in is_invalid...
    EXPECT_EQ(ext.rows[0][0].toString(), QStringLiteral("010000000000"));
    EXPECT_EQ(ext.rows[0][1].toString(), QStringLiteral("000000000010"));
    EXPECT_EQ(ext.rows[0][2].toString(), QStringLiteral("000003333333"));
    EXPECT_EQ(db.dm()
                  .Temp.scalar(QStringLiteral("select is_invalid2004 from personal where idn=?"), {idn})
                  .toString(),
              QStringLiteral("010000000000"))
        << "2004 keeps the disability months in PERSONAL too";
    db.dm().Temp.close();
}

// A clerk is told what failed and the database's reason, never the statement; the statement
// goes to the error log.
TEST_F(CardTest, FailureMessagesNameWhatFailedNotTheStatement) {
    const int idn = existing();
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { carryIntoYear(u, idn, 2012, 1, YearFlags{}); }));
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        // The exception and the trigger are created in separate units, because the trigger refers
        // to the exception by name.
        u.exec(QStringLiteral("create exception flags_locked \"flags are locked\""));
    }));
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        // Any write to pers_ext now raises flags_locked, so a correction fails at its pers_ext
        // update.
        u.exec(QStringLiteral("create trigger pers_ext_locked for pers_ext before insert or update as "
                              "begin exception flags_locked; end"));
    }));
    // Returns false on the first SQL fragment found in the message, ignoring case; these fragments
    // occur in the card's statements but not in its messages.
    const auto showsNoSql = [](const QString& message) {
        for (const char* word : {"select ", "update ", "insert ", "delete ", " where ", "idn="})
            if (message.contains(QString::fromLatin1(word), Qt::CaseInsensitive))
                return false;
        return true;
    };
    // Reads the whole error log, or gives an empty text if it cannot be opened.
    const auto errorLog = [] {
        QFile f(errorLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // The correction refused by the database: nothing of it is kept.
    TF_Pers& c = open(TF_Pers::Mode::Correcting, idn);
    field(QStringLiteral("Fam"))->setText(QStringLiteral("Петрова"));
    field<QPushButton>(QStringLiteral("Btn_Save"))->click();
    ASSERT_EQ(db.dialogs().messages.size(), 1);
    const QString refused = db.dialogs().messages[0];
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Не получилось сохранить изменения персональных данных.")))
        << refused.toStdString();
    // The database's reason, the exception text, is passed on to the clerk, while the statement
    // goes only to the error log.
    EXPECT_TRUE(refused.contains(QStringLiteral("flags are locked"))) << "the database's reason";
    EXPECT_TRUE(showsNoSql(refused)) << refused.toStdString();
    EXPECT_TRUE(c.isVisible());
    // The surname change in personal is undone along with the failed pers_ext update.
    EXPECT_EQ(loadEmployee(db.dm(), idn, 2012)->fam, QStringLiteral("Петров")) << "rolled back";
    EXPECT_TRUE(errorLog().contains(QStringLiteral("update pers_ext set"))) << errorLog().toStdString();

    // The card opened on a database that lost a table.
    db.dialogs().messages.clear();
    // The card is destroyed and the scratch statements released before the drop, so no statement
    // from the card is still open on the table.
    card.reset();
    db.dm().releaseScratchStatements();
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { u.exec(QStringLiteral("drop table pers_ext")); }));
    // Opening now fails on reading the flags. One message with no SQL is shown, and the failing
    // select is written to the error log.
    open(TF_Pers::Mode::Correcting, idn);
    ASSERT_EQ(db.dialogs().messages.size(), 1);
    const QString unread = db.dialogs().messages[0];
    EXPECT_TRUE(unread.startsWith(QStringLiteral("Не удалось прочитать данные работника.")))
        << unread.toStdString();
    EXPECT_TRUE(showsNoSql(unread)) << unread.toStdString();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("select is_invalid, upr_nalog, ijdiv from pers_ext")));
}

TEST_F(CardTest, EscapeAsksBeforeLeaving) {
    TF_Pers& c = open(TF_Pers::Mode::Adding);
    // Escape asks before leaving, under the "Внимание!" caption. With no canned answer the card
    // stays open.
    QTest::keyClick(field(QStringLiteral("Fam")), Qt::Key_Escape);
    EXPECT_EQ(db.dialogs().questions, QStringList{QStringLiteral("Желаете выйти без сохранения?")});
    EXPECT_EQ(db.dialogs().asked.at(0).caption, QStringLiteral("Внимание!"));
    EXPECT_TRUE(c.isVisible());
    db.dialogs().confirmAnswers = {true};
    // With yes queued, the Cancel button closes the card as rejected.
    field<QPushButton>(QStringLiteral("Btn_Cancel"))->click();
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(c.result(), QDialog::Rejected);
}

} // namespace
