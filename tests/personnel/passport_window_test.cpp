// The passport, address-line and relatives windows on a created database: what they show, what
// their checks refuse, what they save, and what a second opening shows of it.
#include "core/registry.h"
#include "data/TDM.h"
#include "data/schema.h"
#include "data/upgrade.h"
#include "personnel/passport/TF_Adress.h"
#include "personnel/passport/TF_Family.h"
#include "personnel/passport/TF_Pasp.h"
#include "personnel/personnel_store.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using passport::PassportData;

// Every field of the window's values, in one list, so that two readings compare field by field.
QStringList fieldsOf(const PassportData& d) {
    // Dates become ISO text, and an invalid date becomes "-", so two empty dates compare equal and
    // a date that reads differently in the two windows shows up as its own differing entry.
    const auto date = [](const QDate& v) {
        return v.isValid() ? v.toString(Qt::ISODate) : QStringLiteral("-");
    };
    // The entries follow the members of PassportData in order. mainJob becomes "1" or "2", the
    // same values the mesto column holds: SetUp stores "2", and choosing index 0 later makes the
    // save write "1".
    return {d.birth1,
            d.birth2,
            d.birth3,
            d.series,
            d.number,
            d.issuer,
            date(d.issued),
            d.postcode,
            d.region,
            d.district,
            d.kind,
            d.settlement,
            d.streetKind,
            d.street,
            d.streetNumber,
            d.house,
            d.building,
            d.flat,
            d.actual,
            date(d.registered),
            d.previousPostcode,
            d.previousAddress,
            date(d.previousDate),
            d.mainJob ? QStringLiteral("1") : QStringLiteral("2"),
            d.addressLine};
}

// Each test gets a new database from TestDb with two persons, idn 1 and 2, whose rows are
// identical. The fixture has helpers to open a passport window, find its widgets by object name,
// and read one database value back.
class PassportWindow : public ::testing::Test {
protected:
    // Owns the database and the scripted dialogs. dm() and dialogs() only forward to it, and the
    // tests read the recorded messages, questions and answers through dialogs().
    TestDb db;
    TDM& dm() { return db.dm(); }
    ScriptedDialogs& dialogs() { return db.dialogs(); }

    // The schema upgrade runs before any row is inserted. Each person gets a town and a settlement
    // together, an actual address, a tax address line, and an ad_date that holds text which is no
    // date.
    void SetUp() override {
        runSchemaUpgrade(dm()); // the kind columns wide enough for "ГОРОДОК"
        // The rows of both persons are written in one unit of work.
        dm().runUnitOrThrow([](UnitOfWork& u) {
            for (int idn : {1, 2}) {
                u.exec(
                    QStringLiteral("insert into personal(idn, fam, ima, otch, mesto) values(?, ?, ?, ?, ?)"),
                    {idn, QStringLiteral("Иванов"), QStringLiteral("Пётр"), QStringLiteral("Ильич"),
                     QStringLiteral("2")});
                // Both the town's columns (ad_gorod_id, ad_gorod) and the settlement's (ad_pos_id,
                // ad_pos) are filled. The first test can then see that the town is shown, clear
                // it, and see the settlement instead.
                u.exec(
                    QStringLiteral(
                        "insert into adresses(idn, ad_gorod_id, ad_gorod, ad_pos_id, ad_pos, "
                        "ad_fact_index, ad_fact_adress, ad_pfr, ad_date) values(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {idn, QStringLiteral("Г"), QStringLiteral("ИВАНОВО"), QStringLiteral("Д"),
                     QStringLiteral("ДУБКИ"), QStringLiteral("153000"), QStringLiteral("УЛ. ЛЕСНАЯ, 5"),
                     QStringLiteral(",153000,,,,,,,,"), QStringLiteral("не дата")});
                // Only the key goes into pasp, so every passport column starts null. Later
                // expectations rely on this: p_seria for person 2, p_nomer after a failed save,
                // and p_date after saving empty fields.
                u.exec(QStringLiteral("insert into pasp(idn) values(?)"), {idn});
            }
        });
    }
    // Opens the passport window for idn with a fixed full name, which ends up in the title.
    // standard holds the texts F3 fills in; it is the defaults unless a test passes its own.
    std::unique_ptr<TF_Pasp>
    open(int idn, const passport::StandardTexts& standard = passport::defaultStandardTexts()) {
        return std::make_unique<TF_Pasp>(dm(), idn, QStringLiteral("Иванов Пётр Ильич"), standard);
    }
    // Finds a child widget by object name as type T. A missing widget is recorded as a failure
    // that carries its name, and null is still returned to the caller.
    template <class T = QLineEdit> static T* field(QWidget& window, const char* name) {
        T* f = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Reads one value for idn through the Temp query, person 1 unless another is given, and closes
    // the query afterwards. A null comes back as the text "<null>", so the expectations can tell a
    // null from an empty string.
    QString column(const QString& sql, int idn = 1) {
        const fb::Value v = dm().Temp.scalar(sql, {idn});
        dm().Temp.close();
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
};

// Reads the stored rows, changes them through the widgets, and saves. A second window's data must
// then match, field by field, what the first window showed just before saving.
TEST_F(PassportWindow, OpensWithTheStoredRowAndAReopeningShowsWhatWasSaved) {
    auto window = open(1);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral(" Паспортные данные и прописка:          Иванов Пётр Ильич"));
    // The town's columns win over the settlement's; the region defaults to 37; the actual
    // address shows its postcode before it; a registration date that is no date shows none.
    EXPECT_EQ(field<QComboBox>(*window, "E_Gor_Id")->currentText(), QStringLiteral("Г"));
    EXPECT_EQ(field(*window, "E_Gor")->text(), QStringLiteral("ИВАНОВО"));
    EXPECT_EQ(field(*window, "E_Obl")->text(), QStringLiteral("37"));
    EXPECT_EQ(field(*window, "E_Fact")->text(), QStringLiteral("153000 УЛ. ЛЕСНАЯ, 5"));
    EXPECT_EQ(field(*window, "E_Date")->text(), QString());
    // ST shows the tax address line (ad_pfr) exactly as SetUp stored it.
    EXPECT_EQ(field<QLabel>(*window, "ST")->text(), QStringLiteral(",153000,,,,,,,,"));
    // SetUp stored mesto "2", which shows as the second choice of the combo.
    EXPECT_EQ(field<QComboBox>(*window, "ComboMesto")->currentText(),
              QStringLiteral("2 - неосновное место работы"));

    // A person living in a settlement: the town's columns empty.
    dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update adresses set ad_gorod_id=null, ad_gorod=null where idn=1"));
    });
    // Assigning a new window destroys the old one. The new window reads the changed row, so the
    // settlement's kind and name now fill the same two widgets.
    window = open(1);
    EXPECT_EQ(field<QComboBox>(*window, "E_Gor_Id")->currentText(), QStringLiteral("Д"));
    EXPECT_EQ(field(*window, "E_Gor")->text(), QStringLiteral("ДУБКИ"));

    // Object name and text for each line edit. The texts are UTF-16 literals, read with fromUtf16
    // so the Cyrillic arrives unchanged.
    const struct {
        const char* name;
        const char16_t* text;
    } typed[] = {{"MR_1", u"ШУЯ"},
                 {"MR_3", u"ИВАНОВСКАЯ ОБЛАСТЬ"},
                 {"P_Ser", u"24 00"},
                 {"P_Nom", u"123456"},
                 {"P_Date", u"05.04.2003"},
                 {"P_Kem", u"ОВД Г. ШУИ"},
                 {"E_Ind", u"155900"},
                 {"E_Raion", u"ШУЙСКИЙ"},
                 {"E_Gor", u"СОСНОВКА"},
                 {"E_Ul", u"ЛЕСНАЯ"},
                 {"E_Ul_Num", u"2"},
                 {"E_Dom", u"15А"},
                 {"E_Kv", u"7"},
                 {"E_Date", u"07062004"},
                 {"Ex_Prop", u"Г. КОВРОВ"}};
    // E_Date gets the digits 07062004 without dots. The reopened window reads them as 7 June 2004.
    for (const auto& t : typed)
        field(*window, t.name)->setText(QString::fromUtf16(t.text));
    // ГОРОДОК is typed as the kind of place. The check after saving expects it in the settlement's
    // columns, with the town's columns left null.
    field<QComboBox>(*window, "E_Gor_Id")->setCurrentText(QStringLiteral("ГОРОДОК"));
    field<QComboBox>(*window, "E_Ul_Id")->setCurrentText(QStringLiteral("ПЕР"));
    // Index 0 is the main job, so the save writes mesto "1".
    field<QComboBox>(*window, "ComboMesto")->setCurrentIndex(0);
    // The values are taken before save(), so the comparison is with what the window showed, not
    // with what it wrote.
    const PassportData shown = window->data();
    // After a successful save the dialog's result is Accepted.
    ASSERT_TRUE(window->save());
    EXPECT_EQ(window->result(), QDialog::Accepted);

    // The temporary window is destroyed at the end of this statement; only its data is kept.
    const PassportData reopened = open(1)->data();
    EXPECT_EQ(fieldsOf(reopened), fieldsOf(shown));
    EXPECT_EQ(reopened.registered, QDate(2004, 6, 7));
    // "ГОРОДОК" went to the settlement's columns; the town's are empty.
    EXPECT_EQ(column(QStringLiteral("select ad_pos_id || '/' || ad_pos || '/' || coalesce(ad_gorod, '-') "
                                    "from adresses where idn=?")),
              QStringLiteral("ГОРОДОК/СОСНОВКА/-"));
    EXPECT_EQ(column(QStringLiteral("select mesto from personal where idn=?")), QStringLiteral("1"));
    // The other person is untouched.
    EXPECT_EQ(column(QStringLiteral("select p_seria from pasp where idn=?"), 2), QStringLiteral("<null>"));
}

// The place of registration changed from town to settlement and back, each saved and the window
// opened again: it shows the place saved last, never a town kept from before.
TEST_F(PassportWindow, APlaceChangedBetweenTownAndSettlementReopensAsSavedLast) {
    // The kinds alternate between a town (Г) and settlements (ПГТ, Д, С). Each save therefore
    // follows a save of the other sort, in both directions.
    const struct {
        const char16_t* kind;
        const char16_t* name;
    } saved[] = {
        {u"Г", u"ШУЯ"}, {u"ПГТ", u"СОСНОВКА"}, {u"Д", u"ДУБКИ"}, {u"Г", u"КОВРОВ"}, {u"С", u"ПАЛЕХ"}};
    // The window that saves is destroyed at the end of the inner block, before the same person is
    // opened again to check the result.
    for (const auto& place : saved) {
        // Failures are labelled with the kind being saved.
        SCOPED_TRACE(QString::fromUtf16(place.kind).toStdString());
        {
            auto window = open(1);
            field<QComboBox>(*window, "E_Gor_Id")->setCurrentText(QString::fromUtf16(place.kind));
            field(*window, "E_Gor")->setText(QString::fromUtf16(place.name));
            ASSERT_TRUE(window->save());
        }
        auto reopened = open(1);
        EXPECT_EQ(field<QComboBox>(*reopened, "E_Gor_Id")->currentText(), QString::fromUtf16(place.kind));
        EXPECT_EQ(field(*reopened, "E_Gor")->text(), QString::fromUtf16(place.name));
    }
    // No message box may appear during any of the five saves or ten openings.
    EXPECT_TRUE(dialogs().messages.isEmpty()) << dialogs().messages.join(u'|').toStdString();
}

// leaveSeries is the check for leaving the series field. It refuses "2400", four digits with no
// blank, but accepts it when CheckBox1 (ignore errors) is checked, and it accepts an empty series.
TEST_F(PassportWindow, TheSeriesNeedsItsBlankUnlessErrorsAreIgnored) {
    const struct {
        const char* series;
        bool ignore;
        bool accepted;
    } cases[] = {{"2400", false, false}, {"24 00", false, true}, {"2400", true, true}, {"", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        auto window = open(1);
        // The messages are cleared after opening, so each case sees only what leaveSeries
        // reported.
        dialogs().messages.clear();
        field(*window, "P_Ser")->setText(QString::fromLatin1(c.series));
        field<QCheckBox>(*window, "CheckBox1")->setChecked(c.ignore);
        EXPECT_EQ(window->leaveSeries(), c.accepted);
        EXPECT_EQ(dialogs().messages,
                  c.accepted ? QStringList{}
                             : QStringList{QStringLiteral(
                                   "Проверьте правильность ввода серии паспорта.\r\nНеобходим")});
    }
}

// enter() is called directly for each widget, and the status bar must then show that field's hint.
// P_Date comes last and has an empty hint, which shows that an empty hint replaces the previous
// one.
TEST_F(PassportWindow, EnteringAFieldShowsItsHint) {
    passport::StandardTexts standard = passport::defaultStandardTexts();
    // The district hint quotes the standard district, so the district is set here to the text the
    // expected hint contains.
    standard.district = QStringLiteral("ШУЙСКИЙ");
    auto window = open(1, standard);
    const struct {
        const char* name;
        const char16_t* hint;
    } cases[] = {
        {"P_Ser", u"Серия паспорта: например 24 00 - обязательно пробел между цифрами!!!"},
        {"E_Raion", u"Наименование района, например: ШУЙСКИЙ, если нет - пустая строка"},
        {"E_Gor_Id", u"Сокращенное наименование города, поселка, деревни и т.п. (из классификатора)"},
        {"E_Ul_Num", u"Порядковый номер улицы (если таковой имеется), если нет - 0"},
        {"E_Fact", u"Фактическое местожительство:индекс (6 цифр) + адрес в произвольной форме"},
        {"Ex_Prop", u"Адрес прежнего места жительства - Область, Район, Насел. пункт, Улица, Дом, Квартира"},
        {"P_Date", u""},
    };
    for (const auto& c : cases) {
        window->enter(field<QWidget>(*window, c.name));
        EXPECT_EQ(window->statusBar()->currentMessage(), QString::fromUtf16(c.hint)) << c.name;
    }
}

// Texts written for employer 2 are read back in upper case and passed to the window. F3 in a field
// asks first, fills nothing when the answer is no, and fills the fields when the answer is yes.
TEST_F(PassportWindow, F3FillsTheEmployersStandardTextsWhenConfirmed) {
    // The texts are the employer's: settings of employer 2 do not change employer 1's defaults.
    passport::StandardTexts second{QStringLiteral("Палех"), QStringLiteral("Палехский"),
                                   QStringLiteral("Ивановская область"),
                                   QStringLiteral("ОВД Палехского района"), QStringLiteral("Советская")};
    // The standard texts are stored under the employer number, 2 here.
    passport::writeStandardTexts(2, second);
    EXPECT_EQ(passport::standardTexts(1).settlement, passport::defaultStandardTexts().settlement);
    const passport::StandardTexts read = passport::standardTexts(2);
    // Written as "Палех", read back as "ПАЛЕХ".
    EXPECT_EQ(read.settlement, QStringLiteral("ПАЛЕХ"));

    auto window = open(1, read);
    QLineEdit* birth = field(*window, "MR_1");
    // The next question is answered with no.
    dialogs().confirmAnswers = {false};
    QTest::keyClick(birth, Qt::Key_F3);
    EXPECT_EQ(dialogs().questions, QStringList{QStringLiteral("Добавить стнадартные поля?")});
    // Declined, so MR_1 stays empty.
    EXPECT_EQ(birth->text(), QString());

    // Accepted. Besides the five written texts in upper case, the kind, street kind and street
    // number are filled with ПГТ, УЛ and 0, none of which was among the five texts written.
    dialogs().confirmAnswers = {true};
    QTest::keyClick(birth, Qt::Key_F3);
    const PassportData d = window->data();
    EXPECT_EQ(QStringList({d.birth1, d.birth2, d.birth3, d.issuer, d.kind, d.settlement, d.streetKind,
                           d.street, d.streetNumber}),
              QStringList({QStringLiteral("ПАЛЕХ"), QStringLiteral("ПАЛЕХСКИЙ"),
                           QStringLiteral("ИВАНОВСКАЯ ОБЛАСТЬ"), QStringLiteral("ОВД ПАЛЕХСКОГО РАЙОНА"),
                           QStringLiteral("ПГТ"), QStringLiteral("ПАЛЕХ"), QStringLiteral("УЛ"),
                           QStringLiteral("СОВЕТСКАЯ"), QStringLiteral("0")}));
}

// A window opened on the all-null rows saves without turning the nulls into dates. A date that
// does not exist then refuses the whole save.
TEST_F(PassportWindow, EmptyDatesStayEmptyAndAWrongDateIsNotSaved) {
    {
        auto window = open(1);
        EXPECT_EQ(field(*window, "P_Date")->text(), QString());
        ASSERT_TRUE(window->save());
    }
    EXPECT_EQ(column(QStringLiteral("select p_date from pasp where idn=?")), QStringLiteral("<null>"));
    // ad_date held text that is no date and ex_date was never inserted. After the save both read
    // as empty text, not "<null>", unlike p_date above.
    EXPECT_EQ(column(QStringLiteral("select ad_date from adresses where idn=?")), QString());
    EXPECT_EQ(column(QStringLiteral("select ex_date from adresses where idn=?")), QString());

    auto window = open(1);
    // 31 February does not exist. The number typed together with it shows whether anything was
    // written.
    field(*window, "P_Date")->setText(QStringLiteral("31.02.2001"));
    field(*window, "P_Nom")->setText(QStringLiteral("654321"));
    dialogs().messages.clear();
    EXPECT_FALSE(window->save());
    // The refusal is exactly one message, and the dialog is not accepted.
    EXPECT_EQ(dialogs().messages.size(), 1);
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_EQ(column(QStringLiteral("select p_nomer from pasp where idn=?")),
              QString()); // as the first save left it
}

// A database error during the save becomes one message, the rollback notice followed by the
// database's error text after \r\n, and the window is not accepted.
TEST_F(PassportWindow, AFailedSaveSaysSoAndKeepsTheWindowOpen) {
    auto window = open(1);
    // Without a postcode in front, the whole text is the address, longer than its column holds.
    field(*window, "E_Fact")->setText(QString(85, u'А'));
    // The passport number is changed in the same save, so the check below can see that the
    // rollback covered the whole unit.
    field(*window, "P_Nom")->setText(QStringLiteral("654321"));
    dialogs().messages.clear();
    EXPECT_FALSE(window->save());
    EXPECT_EQ(dialogs().messages,
              QStringList{QStringLiteral("Во время выполнения проводки произошла ошибка. Совершен откат.\r\n"
                                         "Текст длиннее, чем вмещает поле базы данных.")});
    EXPECT_NE(window->result(), QDialog::Accepted);
    // The unit is whole: the passport number was not written either.
    EXPECT_EQ(column(QStringLiteral("select p_nomer from pasp where idn=?")), QStringLiteral("<null>"));
}

// TF_Adress edits the tax address line. Saving stores it in ad_pfr with the leading blanks
// removed, and creates the table for the given year and employer, here gni2031_1, when it is
// missing. A person with a row in that table also gets the line in adrmzh.
TEST_F(PassportWindow, AddressLineGoesToTheAddressAndTheYearsTaxRecordMadeWhenMissing) {
    const QString line = QStringLiteral(",155900,ИВАНОВСКАЯ ОБЛ,,СОСНОВКА Г,,,5,,");
    {
        // The numbers after the name are a year and an employer number; together they name the
        // table gni2031_1.
        TF_Adress window(dm(), 1, QStringLiteral("Иванов Пётр Ильич"), 2031, 1);
        EXPECT_EQ(window.Edit1()->text(), QStringLiteral(",153000,,,,,,,,"));
        // Leading blanks are put in front of the line, and the stored value is expected without
        // them.
        window.Edit1()->setText(QStringLiteral("  ") + line);
        window.save();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(dialogs().messages.isEmpty()) << dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select ad_pfr from adresses where idn=?")), line);
    // The table made by the save; a person with a row in it gets the line there too.
    dm().runUnitOrThrow(
        [](UnitOfWork& u) { u.exec(QStringLiteral("insert into gni2031_1(idn) values(1)")); });
    // A second window, with an empty name, saves the stored line again. This time it reaches
    // adrmzh of the row inserted just before.
    TF_Adress again(dm(), 1, QString(), 2031, 1);
    again.save();
    EXPECT_EQ(column(QStringLiteral("select adrmzh from gni2031_1 where idn=?")), line);
    // Person 2 keeps the line SetUp gave it.
    EXPECT_EQ(column(QStringLiteral("select ad_pfr from adresses where idn=?"), 2),
              QStringLiteral(",153000,,,,,,,,"));
}

// Insert adds empty rows to the grid. A save refuses a date that does not exist and writes
// nothing. Once the date is corrected, only the named rows are written, in upper case and numbered
// from 1.
TEST_F(PassportWindow, RelativesAreAddedSavedAndShownAgain) {
    {
        TF_Family window(dm(), 1, QStringLiteral("Иванов Пётр Ильич"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral(" Родственники и тп. :-)"));
        EXPECT_EQ(window.grid()->rowCount(), 0);
        // Three rows are added; the third is left without a name.
        QTest::keyClick(window.grid(), Qt::Key_Insert);
        QTest::keyClick(window.grid(), Qt::Key_Insert);
        QTest::keyClick(window.grid(), Qt::Key_Insert);
        ASSERT_EQ(window.grid()->rowCount(), 3);
        // Sets the text of an existing cell. The birth date "01032005" is typed as digits without
        // dots and is stored as 1 March 2005.
        const auto set = [&](int row, int col, const QString& text) {
            window.grid()->item(row, col)->setText(text);
        };
        set(0, 0, QStringLiteral("Иванова Мария Петровна"));
        set(0, 1, QStringLiteral("дочь"));
        set(0, 2, QStringLiteral("01032005"));
        // Column 4 is a check box; checked is stored as is_lgot "1".
        window.grid()->item(0, 4)->setCheckState(Qt::Checked);
        set(1, 0, QStringLiteral("Иванова Анна Сергеевна"));
        set(1, 1, QStringLiteral("жена"));
        set(1, 3, QStringLiteral("30.02.2012"));
        // A date that does not exist is refused and nothing is written.
        EXPECT_FALSE(window.save());
        // After the refusal the current row is the row with the bad date, index 1.
        EXPECT_EQ(window.grid()->currentRow(), 1);
        // Through column() the count reads as the text "0": the refused save left the family table
        // empty.
        EXPECT_EQ(column(QStringLiteral("select count(*) from family where idn=?")), QStringLiteral("0"));
        set(1, 3, QString());
        EXPECT_TRUE(window.save()); // the third row, without a name, is left out
    }
    // The selected columns are num, fio, typ, date_roj, date_end and is_lgot, in that order.
    const fb::Table rows = dm().Temp.fetchAll(QStringLiteral(
        "select num, fio, typ, date_roj, date_end, is_lgot from family where idn=1 order by num"));
    dm().Temp.close();
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][0].toInt(), 1);
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("ИВАНОВА МАРИЯ ПЕТРОВНА"));
    EXPECT_EQ(rows.rows[0][3].toDate(), QDate(2005, 3, 1));
    EXPECT_EQ(rows.rows[0][5].toString(), QStringLiteral("1"));
    EXPECT_EQ(rows.rows[1][0].toInt(), 2);
    // The wife's birth date was never typed and her end date was cleared before the successful
    // save, so both are null.
    EXPECT_TRUE(rows.rows[1][3].isNull());
    EXPECT_TRUE(rows.rows[1][4].isNull());

    // A new window reads the two rows back. Dates show with dots, and the relation shows in upper
    // case.
    TF_Family reopened(dm(), 1, QString());
    ASSERT_EQ(reopened.grid()->rowCount(), 2);
    EXPECT_EQ(reopened.grid()->item(0, 2)->text(), QStringLiteral("01.03.2005"));
    EXPECT_EQ(reopened.grid()->item(1, 1)->text(), QStringLiteral("ЖЕНА"));
    EXPECT_EQ(reopened.grid()->item(1, 2)->text(), QString());
    // Removing the first and saving renumbers the rest from 1.
    reopened.grid()->setCurrentCell(0, 0);
    dialogs().confirmAnswers = {true};
    QTest::keyClick(reopened.grid(), Qt::Key_Delete);
    ASSERT_TRUE(reopened.save());
    // Only one row remains; num and fio are joined in one value to show it was renumbered to 1.
    EXPECT_EQ(column(QStringLiteral("select num || fio from family where idn=?")),
              QStringLiteral("1ИВАНОВА АННА СЕРГЕЕВНА"));
}

} // namespace
