// The page "Склад" of a signed-in warehouse clerk on the offscreen platform: articles added and
// renamed, receipts and issues with their refusals, the balance field by day, and the two forms,
// whose figures agree with the balance the page shows.
#include "app/TF_Main.h"
#include "app/date_box.h"
#include "app/open_saved_form.h"
#include "core/registry.h"
#include "core/session.h"
#include "reports/ods_reader.h"
#include "reports/template_install.h"
#include "support/main_window_env.h"
#include "warehouse/stock_store.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Finds a named descendant of type T. A missing one is recorded as a failure that names it, and
// nullptr comes back.
template <class T> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

TEST(StockPage, ReceiveIssueRenameAndPrintAsAWarehouseClerk) {
    MainWindowEnv env(MainWindowEnv::Data::Created, 4);
    const QString out = env.home().file(QStringLiteral("forms-out"));
    // Saved forms go under out, the folder that the expected paths below begin with.
    Registry().write(reg::Common, QStringLiteral("Forms"), out);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    // Templates come from the shipped folder, and the path is given with a trailing slash.
    session().FormsDir = shippedTemplatesDir() + u'/';
    QStringList opened;
    // Forms are not opened: their paths are collected in opened, and the previous opener is put
    // back at the end.
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });
    TF_Main& window = env.window();
    QWidget* page = window.page(QStringLiteral("Склад"));
    ASSERT_NE(page, nullptr);
    // When Склад is the first page, another page is made current before it, so that the switch to
    // Склад is a change of page rather than a repeat.
    window.pages()->setCurrentWidget(page == window.pages()->widget(0) ? window.pages()->widget(1) : page);
    window.pages()->setCurrentWidget(page);
    auto* grid = child<QTableWidget>(*page, "DBGrid_Sklad");
    auto* day = child<DateBox>(*page, "Sklad_Data");
    auto* balance = child<QLineEdit>(*page, "Sklad_Ost");
    EXPECT_EQ(day->date(), QDate::currentDate());
    ScriptedDialogs& dialogs = env.dialogs();
    auto click = [&](const char* name) { child<QPushButton>(*page, name)->click(); };
    TDM& dm = *window.dm();
    auto movements = [&] { return dm.Temp.scalar(QStringLiteral("select count(*) from sklad")).toInt(); };

    // An empty or cancelled name adds nothing; a name is kept without its outer blanks.
    dialogs.inputAnswers = {std::nullopt, QStringLiteral("   "), QStringLiteral("  КПБ Веленика 125/45 ")};
    click("Btn_Add");
    click("Btn_Add");
    EXPECT_EQ(grid->rowCount(), 0);
    click("Btn_Add");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("КПБ Веленика 125/45"));
    EXPECT_EQ(dialogs.asked.back().caption, QStringLiteral("Добавление Артикула Склада"));
    EXPECT_EQ(dialogs.asked.back().text,
              QStringLiteral("Введите наименование, например:\r\nКПБ Веленика 125/45"));
    EXPECT_EQ(balance->text(), QStringLiteral("0.00"));

    // On 15.03.2012 a receipt of 10 on a zero balance gives 10.00; the prompt's preset value is
    // "0".
    day->setDate(QDate(2012, 3, 15));
    dialogs.inputAnswers = {QStringLiteral("10")};
    click("Sklad_Prihod");
    EXPECT_EQ(dialogs.asked.back().caption, QStringLiteral("ПРИХОД: КПБ Веленика 125/45"));
    EXPECT_EQ(dialogs.asked.back().text, QStringLiteral("Введите кол-во (штук):"));
    EXPECT_EQ(dialogs.asked.back().value, QStringLiteral("0"));
    EXPECT_EQ(balance->text(), QStringLiteral("10.00"));

    // Cancelled, zero, negative or no whole number: nothing is written.
    const int before = int(movements());
    // Each value is refused by both buttons with one message apiece, hence two messages per value.
    for (const char* typed : {"0", "-5", "2,5", "abc"}) {
        dialogs.messages.clear();
        dialogs.inputAnswers = {QString::fromUtf8(typed)};
        click("Sklad_Prihod");
        dialogs.inputAnswers = {QString::fromUtf8(typed)};
        click("Sklad_Rashod");
        EXPECT_EQ(dialogs.messages.size(), 2) << typed;
    }
    dialogs.inputAnswers = {std::nullopt};
    click("Sklad_Prihod");
    dialogs.inputAnswers = {std::nullopt};
    click("Sklad_Rashod");
    EXPECT_EQ(movements(), before);

    // One piece more than the balance is refused; the balance itself may go.
    dialogs.messages.clear();
    // 11 is one over the balance of 10 and is refused. The second answer, 4, waits for the next
    // click, leaving 10 - 4 = 6.
    dialogs.inputAnswers = {QStringLiteral("11"), QStringLiteral("4")};
    click("Sklad_Rashod");
    EXPECT_EQ(dialogs.asked.back().caption, QStringLiteral("РАСХОД: КПБ Веленика 125/45"));
    // The answer is the quantity issued, and the prompt asks for it (it once asked for "остаток").
    EXPECT_EQ(dialogs.asked.back().text, QStringLiteral("Остаток на 15.03.2012.:10\r\nВведите количество:"));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Превышен остаток на складе! Проверьте ввод.")});
    EXPECT_EQ(movements(), before);
    click("Sklad_Rashod");
    EXPECT_EQ(balance->text(), QStringLiteral("6.00"));
    // The balance field follows the day. On 14.03 the receipt of 15.03 has not yet happened,
    // giving 0.00; on 31.03 both movements count, giving 6.00.
    day->setDate(QDate(2012, 3, 14));
    EXPECT_EQ(balance->text(), QStringLiteral("0.00"));
    day->setDate(QDate(2012, 3, 31));
    EXPECT_EQ(balance->text(), QStringLiteral("6.00"));

    // Renamed in place, still current; an empty answer keeps the name.
    dialogs.inputAnswers = {QStringLiteral(""), QStringLiteral("Наволочка 50/70")};
    click("Btn_Corr");
    click("Btn_Corr");
    EXPECT_EQ(dialogs.asked.back().value, QStringLiteral("КПБ Веленика 125/45"));
    EXPECT_EQ(grid->item(grid->currentRow(), 1)->text(), QStringLiteral("Наволочка 50/70"));

    // The forms show the balance the page shows.
    click("Btn_Print_Karta");
    ASSERT_EQ(opened.size(), 1) << dialogs.messages.join(u'|').toStdString();
    // Column 0 of the grid holds the article's idn, which the card's file name carries.
    const int articleIdn = grid->item(grid->currentRow(), 0)->text().toInt();
    // The period start is computed as the page computes it for working year 2012, and the "/" in
    // the name becomes "_" in the file name.
    const QDate from = warehouse::cardPeriodStart(session().year(), QDate(2012, 3, 31));
    EXPECT_EQ(opened.last(), out + QStringLiteral("/Склад/Карточка учета_Наволочка 50_70 (№%1) с %2 по 31.03.2012 "
                                                  "работодатель 1.ods")
                                       .arg(articleIdn)
                                       .arg(from.toString(QStringLiteral("dd.MM.yyyy"))));
    const odsread::Sheet card = odsread::read(opened.last()).sheets.at(0);
    EXPECT_EQ(card.text(2, 6), QStringLiteral("ИТОГО:"));
    // The card's total, in column 3 of row 6, equals the 6.00 that the page shows.
    EXPECT_EQ(card.at(3, 6)->value.toDouble(), balance->text().toDouble());
    // Answering no prints without zero lines, which the file name marks.
    dialogs.confirmAnswers = {false};
    click("Btn_Sklad_Ost");
    EXPECT_EQ(dialogs.questions.last(), QStringLiteral("Печатать позиции с нулевыми остатками?"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), out + QStringLiteral("/Склад/Ведомость остатков на 31.03.2012 (без нулевых) работодатель 1.ods"));
    const odsread::Sheet sheet = odsread::read(opened.last()).sheets.at(0);
    // The one article stands in the first data row, row 3, with its balance in column 2.
    EXPECT_EQ(sheet.text(1, 3), QStringLiteral("Наволочка 50/70"));
    EXPECT_EQ(sheet.at(2, 3)->value.toDouble(), balance->text().toDouble());
    setSavedFormOpener(previous);
}
