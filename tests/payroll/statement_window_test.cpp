// The statements from the main window: the payroll page's "Ведомость" asks a health-care office
// for the brigade number and saves what `veltron-cli statement --kind health` saves; the
// customer firm's accountants find the pay sheets, statement no. 3 and the statement of all brigades
// disabled.
#include "app/TF_Main.h"
#include "app/open_saved_form.h"
#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/statements/statement_forms.h"
#include "reports/ods_reader.h"
#include "reports/template_install.h"
#include "support/cli_run.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The demo connected as a health-care office on March 2012, its forms from the shipped templates.
void openHealthCareMarch(MainWindowEnv& env) {
    // A failed ASSERT inside this void helper only leaves the helper, so each caller wraps the
    // call in ASSERT_NO_FATAL_FAILURE to stop its test; the joined dialog messages show why the
    // connection failed.
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    env.window().chooseMonth(3);
    // These session fields are set after connect(), so the later steps see these values rather
    // than anything the connection left in them.
    session().InstallKind = QStringLiteral("Здравоохранение");
    session().FormsDir = shippedTemplatesDir();
}

TEST(StatementWindow, TheHealthCareStatementOfTheButtonIsTheBatchVerbs) {
    MainWindowEnv env(MainWindowEnv::Data::Demo);
    ASSERT_NO_FATAL_FAILURE(openHealthCareMarch(env));
    TF_Main& window = env.window();
    const QString out = env.home().file(QStringLiteral("formslocal"));
    // The saved form is written under FormsLocal, which is why the opened path is later checked to
    // start with out.
    Registry().write(reg::Common, QStringLiteral("FormsLocal"), out);
    // The message names the file as the other workstations reach it: under Forms.
    Registry().write(reg::Common, QStringLiteral("Forms"), QStringLiteral("/srv/forms"));
    // Picks the smallest non-null brigada1 of the people of employer 1 who have a March 2012
    // salary card, so the answer typed at the prompt has people to list.
    const int brigade = int(env.dm()
                                .Temp
                                .scalar(QStringLiteral("select first 1 p.brigada1 from personal p join zp_karta k on"
                                                       " k.idn=p.idn where k.god=2012 and k.mes=3 and k.rabotodat=1"
                                                       " and p.brigada1 is not null order by p.brigada1"))
                                .toInt());
    env.dm().Temp.close();
    ASSERT_GT(brigade, 0);
    QStringList opened;
    // The opener is swapped for one that only records paths, so nothing is launched; the previous
    // opener is kept and put back once the action has run.
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });
    env.dialogs().messages.clear();
    // The scripted input dialog answers the single "№: " prompt with this brigade value.
    env.dialogs().inputAnswers = {QString::number(brigade)};
    QWidget* page = window.page(QStringLiteral("З/п персонала"));
    ASSERT_NE(page, nullptr);
    // The action's handler runs inside trigger(), so by the next line the scripted answer has been
    // used and any saved path is in opened.
    page->findChild<QAction*>(QStringLiteral("Btn_Vedom"))->trigger();
    setSavedFormOpener(previous);
    EXPECT_EQ(env.dialogs().questions, QStringList{QStringLiteral("№: ")});
    ASSERT_EQ(opened.size(), 1) << env.dialogs().messages.join(u'|').toStdString();
    ASSERT_TRUE(opened[0].startsWith(out));
    // The announcement names the file under the Forms value instead of FormsLocal: a save at out +
    // "/x.ods" is announced as "/srv/forms/x.ods" after the fixed text and CRLF.
    const QString shown =
        QStringLiteral("Расчетная ведомость успешно сформирована:\r\n/srv/forms") + opened[0].mid(out.size());
    EXPECT_EQ(env.dialogs().messages, QStringList{shown});
    const odsread::Document windowDoc = odsread::read(opened[0]);

    const QString batchOut = env.home().file(QStringLiteral("batch"));
    // Same year, month, employer 1 and brigade as the window, the main database path from the
    // registry and the shipped templates; a separate --out directory keeps the two files apart.
    const CliRun run = runCliWith({QStringLiteral("statement"), QStringLiteral("--kind"), QStringLiteral("health"),
                                   QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"),
                                   QStringLiteral("3"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--brigade"), QString::number(brigade), QStringLiteral("--main"),
                                   Registry().readString(reg::Common, QStringLiteral("PathBase")),
                                   QStringLiteral("--forms"), shippedTemplatesDir(), QStringLiteral("--out"), batchOut});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The CLI prints the saved file's path; trimmed() drops the trailing newline before reading
    // it.
    const odsread::Document batchDoc = odsread::read(run.out.trimmed());
    const odsread::Sheet &a = windowDoc.sheets.at(0), &b = batchDoc.sheets.at(0);
    EXPECT_GT(a.text(1, 6).size(), 0); // someone is listed
    int rows = 0;
    // Scans 200 rows by columns 0 to 49; a cell present in one document must be present in the
    // other, and value, formula and text must match.
    for (int row = 0; row < 200; ++row)
        for (int c = 0; c <= 49; ++c) {
            const odsread::Cell *x = a.at(c, row), *y = b.at(c, row);
            ASSERT_EQ(x != nullptr, y != nullptr) << c << "," << row;
            if (!x)
                continue;
            EXPECT_EQ(x->value, y->value) << c << "," << row;
            EXPECT_EQ(x->formula, y->formula) << c << "," << row;
            EXPECT_EQ(x->text, y->text) << c << "," << row;
            // The bool adds 1 for each row whose column-0 cell has a value, so the EXPECT_GT below
            // rules out two equally empty sheets passing the comparison.
            rows += c == 0 && !x->value.isEmpty();
        }
    EXPECT_GT(rows, 0);
}

// A statement that cannot be made says what failed: a missing template by its name and where it
// was looked for, a database refusal with its reason, which the error log keeps too. (Both used to
// show a bare "Ошибка!".)
TEST(StatementWindow, AFailedStatementSaysWhatFailedAndIsLogged) {
    MainWindowEnv env(MainWindowEnv::Data::Demo);
    ASSERT_NO_FATAL_FAILURE(openHealthCareMarch(env));
    TF_Main& window = env.window();
    // This query reads b.nomer, the brigade's number in spr_brig, not the brigada1 key, and keeps
    // it as text to type at the prompt.
    const QString brigade = env.dm()
                                .Temp
                                .scalar(QStringLiteral("select first 1 b.nomer from personal p join zp_karta k on"
                                                       " k.idn=p.idn join spr_brig b on b.idn=p.brigada1 where"
                                                       " k.god=2012 and k.mes=3 and k.rabotodat=1 order by b.nomer"))
                                .toString();
    env.dm().Temp.close();
    ASSERT_FALSE(brigade.isEmpty());
    QWidget* page = window.page(QStringLiteral("З/п персонала"));
    ASSERT_NE(page, nullptr);
    // Each call installs a do-nothing opener, clears the messages, scripts one answer, triggers
    // the statement and restores the opener, so it returns only the messages of that one run.
    const auto print = [&] {
        const SavedFormOpener previous = setSavedFormOpener([](const QString&) {});
        env.dialogs().messages.clear();
        env.dialogs().inputAnswers = {brigade};
        page->findChild<QAction*>(QStringLiteral("Btn_Vedom"))->trigger();
        setSavedFormOpener(previous);
        return env.dialogs().messages;
    };

    // A directory under the temporary home that holds no templates, so the template lookup fails
    // before any query runs.
    session().FormsDir = env.home().file(QStringLiteral("no-templates/"));
    QStringList said = print();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Нет шаблона \"") + statements::kHealthTemplate)) << said[0].toStdString();
    // Besides the template name, the message must mention "Шаблоны", the part that says where it
    // was looked for.
    EXPECT_TRUE(said[0].contains(QStringLiteral("Шаблоны"))) << said[0].toStdString();

    // Templates are restored so that the second failure can only come from the database.
    session().FormsDir = shippedTemplatesDir();
    // Dropping the travm column of esn makes the statement's database work fail; the column's name
    // must then appear both in the message and in the error log.
    ASSERT_TRUE(env.dm().runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("alter table esn drop travm")); }));
    said = print();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Ошибка! Ведомость не сформирована:"))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("TRAVM"), Qt::CaseInsensitive)) << said[0].toStdString();
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("TRAVM"), Qt::CaseInsensitive));
}

// The cells of two saved forms' first sheets agree.
void expectSameCells(const QString& one, const QString& other, int rows, int columns) {
    // Unlike the first test's loop, formulas are not compared; a presence mismatch ends the helper
    // at once through ASSERT_EQ.
    const odsread::Document a = odsread::read(one), b = odsread::read(other);
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c) {
            const odsread::Cell *x = a.sheets.at(0).at(c, row), *y = b.sheets.at(0).at(c, row);
            ASSERT_EQ(x != nullptr, y != nullptr) << c << "," << row;
            if (x) {
                EXPECT_EQ(x->value, y->value) << c << "," << row;
                EXPECT_EQ(x->text, y->text) << c << "," << row;
            }
        }
}

TEST(StatementWindow, ThePersonnelPagePrintsTheTimesheetTheBatchVerbPrints) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 3); // the personnel office
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    window.chooseMonth(3);
    session().FormsDir = shippedTemplatesDir();
    const QString out = env.home().file(QStringLiteral("formslocal"));
    Registry().write(reg::Common, QStringLiteral("FormsLocal"), out);
    QWidget* page = window.page(QStringLiteral("Отдел кадров"));
    ASSERT_NE(page, nullptr);
    auto* number = page->findChild<QSpinBox*>(QStringLiteral("Spin_BrigTabel"));
    auto* print = page->findChild<QToolButton*>(QStringLiteral("Btn_PrintTabel"));
    ASSERT_NE(number, nullptr);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->toolTip(), QStringLiteral("Печать Табеля на выбранную бригаду на текущий месяц"));
    // Brigade number 1 in the spin box; the expected file name below carries it as "бригада №1".
    number->setValue(1);
    QStringList opened;
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });
    // Confirm answers are used in order: the first click is cancelled, the second goes ahead.
    env.dialogs().confirmAnswers = {false, true};
    print->click();
    EXPECT_TRUE(opened.isEmpty()) << "Cancel prints nothing";
    print->click();
    setSavedFormOpener(previous);
    // Both clicks asked the same question, so the cancelled click did not skip the confirmation.
    EXPECT_EQ(env.dialogs().questions, (QStringList{QStringLiteral("Печатать Табель на выбранную бригаду и месяц?"),
                                                    QStringLiteral("Печатать Табель на выбранную бригаду и месяц?")}));
    ASSERT_EQ(opened.size(), 1);
    // The name carries 2012_3, employer 1 and brigade №1 followed by a space; what follows the
    // space is not checked.
    EXPECT_TRUE(opened[0].startsWith(out + QStringLiteral("/Табель 2012_3 работодатель 1 бригада №1 ")))
        << opened[0].toStdString();

    const QString batchOut = env.home().file(QStringLiteral("batch"));
    const CliRun run = runCliWith({QStringLiteral("statement"), QStringLiteral("--kind"), QStringLiteral("timesheet"),
                                   QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"),
                                   QStringLiteral("3"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--brigade"), QStringLiteral("1"), QStringLiteral("--main"),
                                   Registry().readString(reg::Common, QStringLiteral("PathBase")),
                                   QStringLiteral("--forms"), shippedTemplatesDir(), QStringLiteral("--out"), batchOut});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The same sheet, the title with its period included.
    expectSameCells(opened[0], run.out.trimmed(), 100, 57);
}

TEST(StatementWindow, TheBrigadeTypedIsTheNumberOfTheEmployersList) {
    // The demo's second employer numbers its brigades 1-3 under the keys 5-7. The health-care
    // statement's prompt and the timesheet's box took the number typed for the key: "1" listed
    // the first employer's brigade of key 1, none of whom is the second employer's, and an empty
    // statement was saved and announced.
    MainWindowEnv env(MainWindowEnv::Data::Demo);
    ASSERT_NO_FATAL_FAILURE(openHealthCareMarch(env));
    TF_Main& window = env.window();
    // Switches to employer 2 in the session directly, without connecting again.
    session().CurrOrg = 2;
    session().CurrOrgCode = QStringLiteral("2");
    const QString out = env.home().file(QStringLiteral("formslocal"));
    Registry().write(reg::Common, QStringLiteral("FormsLocal"), out);
    // With Forms equal to FormsLocal, the announced path is the saved path.
    Registry().write(reg::Common, QStringLiteral("Forms"), out);
    // The key of employer 2's brigade number 1; the ASSERT_NE below makes sure typing "1" cannot
    // reach it through the key.
    const int key = int(env.dm().Temp.scalar(QStringLiteral("select idn from spr_brig where rabotodat=2 and nomer=1")).toInt());
    // Surname of the first of that brigade's people in surname, name, patronymic and idn order;
    // the statement's first listed line must start with it.
    const QString first =
        env.dm()
            .Temp
            .scalar(QStringLiteral("select first 1 trim(p.fam) from personal p join zp_karta k on k.idn=p.idn where"
                                   " k.god=2012 and k.mes=3 and k.rabotodat=2 and p.brigada2=? order by p.fam, p.ima, p.otch, p.idn"),
                    {key})
            .toString();
    env.dm().Temp.close();
    ASSERT_NE(key, 1);
    ASSERT_FALSE(first.isEmpty());

    QStringList opened;
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });
    QAction* statement = window.page(QStringLiteral("З/п персонала"))->findChild<QAction*>(QStringLiteral("Btn_Vedom"));
    const struct {
        const char* typed;
        const char* said; // empty: saved and announced
    } cases[] = {{"1", ""}, {"9", "У работодателя нет бригады №9. Ведомость не сформирована."}};
    for (const auto& c : cases) {
        env.dialogs().messages.clear();
        opened.clear();
        env.dialogs().inputAnswers = {QString::fromLatin1(c.typed)};
        statement->trigger();
        // A non-empty said string marks the refused case: no file, and exactly that message.
        if (*c.said) {
            EXPECT_TRUE(opened.isEmpty()) << c.typed;
            EXPECT_EQ(env.dialogs().messages, QStringList{QString::fromUtf8(c.said)});
            continue;
        }
        ASSERT_EQ(opened.size(), 1) << env.dialogs().messages.join(u'|').toStdString();
        const odsread::Document doc = odsread::read(opened[0]);
        EXPECT_TRUE(doc.sheets.at(0).text(1, 6).startsWith(first)) << doc.sheets.at(0).text(1, 6).toStdString();
        // The cell at (3, 1) must read "1", the number typed, not the key found above.
        EXPECT_EQ(doc.sheets.at(0).at(3, 1)->value, QStringLiteral("1"));
    }

    // The personnel page's timesheet of brigade "1" of the second employer.
    QWidget* kadry = window.page(QStringLiteral("Отдел кадров"));
    // When this page is absent the timesheet half is skipped rather than failed.
    if (kadry) {
        opened.clear();
        kadry->findChild<QSpinBox*>(QStringLiteral("Spin_BrigTabel"))->setValue(1);
        env.dialogs().confirmAnswers = {true};
        kadry->findChild<QToolButton*>(QStringLiteral("Btn_PrintTabel"))->click();
        ASSERT_EQ(opened.size(), 1) << env.dialogs().messages.join(u'|').toStdString();
        EXPECT_TRUE(opened[0].contains(QStringLiteral("работодатель 2 бригада №1 "))) << opened[0].toStdString();
        // The title cell of the timesheet must end with the brigade number typed, not its key.
        EXPECT_TRUE(odsread::read(opened[0]).sheets.at(0).text(0, 0).endsWith(QStringLiteral("Бригада № 1")));
    }
    setSavedFormOpener(previous);
}

TEST(StatementWindow, TheGroupingOfTheSocialTaxPageIsTheBatchVerbs) {
    MainWindowEnv env(MainWindowEnv::Data::Demo);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    QWidget* page = window.page(QStringLiteral("Суммы ЕСН"));
    ASSERT_NE(page, nullptr);
    auto* button = page->findChild<QPushButton*>(QStringLiteral("Btn_GrBuh"));
    ASSERT_NE(button, nullptr);
    session().FormsDir = shippedTemplatesDir();
    const QString out = env.home().file(QStringLiteral("formslocal"));
    Registry().write(reg::Common, QStringLiteral("FormsLocal"), out);
    QStringList opened;
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });
    env.dialogs().messages.clear();
    // Month 0 means no month is chosen: the click only warns, and the later equality check on
    // opened confirms it saved nothing.
    session().CurrMonth = 0;
    button->click();
    EXPECT_EQ(env.dialogs().messages, QStringList{QStringLiteral("Сначала определитесь с месяцем данных!")});
    window.chooseMonth(3);
    button->click();
    setSavedFormOpener(previous);
    // Exactly one file was opened, named from employer 1, year 2012 and month 3.
    ASSERT_EQ(opened, QStringList{out + QStringLiteral("/группировка по бух.статьям - 1_2012_3.ods")});
    // After saving, panel 2 must no longer show the progress text.
    EXPECT_NE(window.panel(2), QStringLiteral("Формирование отчета...")) << "the panel is given back";

    const QString batchOut = env.home().file(QStringLiteral("batch"));
    const CliRun run = runCliWith({QStringLiteral("statement"), QStringLiteral("--kind"), QStringLiteral("grouping"),
                                   QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"),
                                   QStringLiteral("3"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--main"), Registry().readString(reg::Common, QStringLiteral("PathBase")),
                                   QStringLiteral("--forms"), shippedTemplatesDir(), QStringLiteral("--out"), batchOut});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    expectSameCells(opened[0], run.out.trimmed(), 30, 8);
    // The groups' gross is the month's gross of the employer.
    const odsread::Document doc = odsread::read(opened[0]);
    double gross = 0;
    // Sums column 1 of rows 2 to 29; only cells typed "float" count, so header and text cells add
    // zero.
    for (int row = 2; row < 30; ++row) {
        const odsread::Cell* c = doc.sheets.at(0).at(1, row);
        gross += c && c->valueType == u"float" ? c->value.toDouble() : 0.0;
    }
    const double stored = env.dm()
                              .Temp.scalar(QStringLiteral("select sum(vsego) from esn where god=2012 and mes=3 and rabotodat=1"))
                              .toDouble();
    env.dm().Temp.close();
    EXPECT_GT(stored, 0.0);
    // The tolerance of 0.01 absorbs the rounding of summing floating values.
    EXPECT_NEAR(gross, stored, 0.01);
}

TEST(StatementWindow, TheCustomerFirmPrintsNoPaySheetsNorTheStatementOfAll) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 5);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    QWidget* page = env.window().page(QStringLiteral("Сдельщики"));
    ASSERT_NE(page, nullptr);
    // These three buttons must exist and be disabled, while the two checked below stay enabled.
    for (const char* name : {"Btn_Listki", "Btn_VedomAll", "Btn_Vedom3"}) {
        auto* button = page->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
    for (const char* name : {"Btn_VedomSdel", "Btn_Vedom2"})
        EXPECT_TRUE(page->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) << name;
}

} // namespace
