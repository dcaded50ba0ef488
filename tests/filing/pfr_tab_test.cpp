// The tab "Отчет в ПФР" on the main window: its controls and their first values, the button
// writing the report into the settings' export folder with the closing message, and the batch
// command writing the same files byte for byte.
#include "app/page_helpers.h"
#include "core/registry.h"
#include "filing/export_folder.h"
#include "filing/pfr/pfr_export.h"
#include "filing/pfr/pfr_layouts.h"
#include "pfr_fixture.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/main_window_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Looks a control up by object name. A missing one records a non-fatal failure and comes back
// null, so callers assert before using it.
template <typename T> T* control(QWidget* page, const char* name) {
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST(PfrTab, TheButtonWritesWhatTheBatchCommandWrites) {
    MainWindowEnv env(MainWindowEnv::Data::Created, 1);
    const QString windowDir = env.home().file(QStringLiteral("window")),
                  batchDir = env.home().file(QStringLiteral("batch"));
    // Written before connect, so the window already knows the export folder when its tab is built.
    Registry().write(reg::Common, QStringLiteral("ExportDBF"), windowDir);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    // The 2014 data are added after connecting, into the database the window uses.
    pfrfix::addYear2014(env.dm());

    QWidget* page = env.window().findChild<QWidget*>(QStringLiteral("Tab_PFR"));
    ASSERT_NE(page, nullptr);
    auto* year = control<QSpinBox>(page, "ExportYear");
    auto* period = control<QComboBox>(page, "Period_export_PFR");
    auto* isYear = control<QCheckBox>(page, "isYear");
    auto* formats = control<QGroupBox>(page, "Gr_Format");
    auto* button = control<QPushButton>(page, "ExportPFR");
    ASSERT_TRUE(year && period && isYear && formats && button);

    // Showing the tab takes the working year.
    tabsOf(page)->setCurrentWidget(page);
    // The year comes from the environment's working year, not from the 2014 data in the database.
    EXPECT_EQ(year->value(), 2012);
    QStringList periods;
    for (int i = 0; i < period->count(); ++i)
        periods << period->itemText(i);
    EXPECT_EQ(periods, (QStringList{"1 полугодие", "2 полугодие", "1 квартал", "2 квартал", "3 квартал",
                                    "4 квартал"}));
    EXPECT_EQ(period->currentText(), u"1 полугодие");
    EXPECT_EQ(isYear->text(), u"в целом   или за");
    EXPECT_FALSE(isYear->isChecked());
    EXPECT_EQ(formats->title(), u" в формате ");
    const struct {
        const char* name;
        const char* caption;
    } radios[] = {{"RB_4", "4 (старый)"},
                  {"c", "5 (новый)"},
                  {"RB_6_4", "СЗВ-6-4"},
                  {"RB_from_2014", "СЗВ c 2014 года"}};
    for (const auto& r : radios) {
        auto* radio = control<QRadioButton>(formats, r.name);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->text(), QString::fromUtf8(r.caption));
        // Of the four radios only "RB_from_2014" starts checked. The format-5 radio is named "c".
        EXPECT_EQ(radio->isChecked(), QByteArray(r.name) == "RB_from_2014") << r.name;
    }
    // The caption names the folder the tables go to.
    EXPECT_EQ(button->text(), QStringLiteral("Экспорт -> ") +
                                  QDir::toNativeSeparators(QDir(filing::exportFolder()).filePath(QStringLiteral("*.dbf"))));

    // Format 4 is refused for a year it does not serve.
    year->setValue(2014);
    // Format 4 with year 2014 must be refused with a message naming the years it serves, and
    // nothing may be written.
    control<QRadioButton>(formats, "RB_4")->click();
    button->click();
    ASSERT_EQ(env.dialogs().messages.size(), 1);
    EXPECT_TRUE(env.dialogs().messages[0].contains(u"2004 и 2005"))
        << env.dialogs().messages[0].toStdString();
    EXPECT_EQ(dbfread::filesIn(windowDir), QStringList());

    // Format 5 of the first half-year: the files and the totals with the employees left out.
    env.dialogs().messages.clear();
    // 31500.00 is Алексеева's S12 for January to June (4400+4500+4600+3000+3000+3000 = 22500) plus
    // Васильева's S11 for six months (6 × 1500 = 9000). July is outside h1, and the 1000 each of
    // Григорьев and Егоров is not counted since both are left out.
    control<QRadioButton>(formats, "c")->click();
    button->click();
    ASSERT_EQ(env.dialogs().messages.size(), 1);
    EXPECT_TRUE(env.dialogs().messages[0].startsWith(QStringLiteral(
        "Выполнен экпорт данных со следующими результатами:\r\n\r\n      страховая часть = 31500.00")))
        << env.dialogs().messages[0].toStdString();
    EXPECT_TRUE(env.dialogs().messages[0].contains(u"Егоров Егор Егорович - нет адреса"));

    const CliRun run = runCliWith({"export-pfr", "--year", "2014", "--period", "h1", "--format", "5",
                                   "--employer", "1", "--out", batchDir});
    // Written, with employees whose data need mending: exit 1.
    ASSERT_EQ(run.code, 1) << run.err.toStdString();
    // The funded share is Алексеева's N2 for the half-year (1320+1350+1380+900+900+900 = 6750)
    // plus Васильева's N3 (6 × 300 = 1800) = 8550.
    EXPECT_TRUE(run.out.contains(u"insurance share 31500.00, funded share 8550.00")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"left out: Егоров Егор Егорович (IDN 6): нет адреса"))
        << run.out.toStdString();
    // The size floor keeps two empty or missing files from comparing equal. The output must also
    // name each file's full path.
    for (const QString& name : pfr::filesOf(pfr::Format::New5)) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray fromWindow = dbfread::bytesOf(QDir(windowDir).filePath(name));
        EXPECT_GT(fromWindow.size(), 100);
        EXPECT_EQ(dbfread::bytesOf(QDir(batchDir).filePath(name)), fromWindow);
        EXPECT_TRUE(run.out.contains(QDir(batchDir).filePath(name)));
    }

    // The whole year through both, in the 2014 layout of the second half-year.
    env.dialogs().messages.clear();
    // The whole year, with h2 chosen and the 2014 layout, through the window and then the batch
    // command. Each writes into the same folder as its format-5 run before.
    isYear->setChecked(true);
    period->setCurrentIndex(1);
    control<QRadioButton>(formats, "RB_from_2014")->click();
    button->click();
    ASSERT_EQ(env.dialogs().messages.size(), 1);
    EXPECT_TRUE(env.dialogs().messages[0].startsWith(QStringLiteral("Выполнен экспорт данных")));
    ASSERT_EQ(runCliWith({"export-pfr", "--year", "2014", "--period", "h2", "--format", "2014",
                          "--whole-year", "--employer", "1", "--out", batchDir})
                  .code,
              1);
    for (const QString& name : pfr::filesOf(pfr::Format::From2014))
        EXPECT_EQ(dbfread::bytesOf(QDir(batchDir).filePath(name)),
                  dbfread::bytesOf(QDir(windowDir).filePath(name)))
            << name.toStdString();
    // Both folders now hold what the format-5 run and the 2014 run left there, so their file lists
    // must match too.
    EXPECT_EQ(dbfread::filesIn(batchDir), dbfread::filesIn(windowDir));

    // Refusals and wrong command lines.
    const CliRun refused = runCliWith({"export-pfr", "--year", "2014", "--period", "h1", "--format", "4",
                                       "--employer", "1", "--out", batchDir});
    // A refused format is exit 1 with the reason on standard error, like a written report with
    // employees left out.
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(u"2004 и 2005")) << refused.err.toStdString();
    // Command-line errors exit 2: no period here, then an unknown period "h3", an unknown format
    // "7", and a repeated --whole-year.
    EXPECT_EQ(runCliWith({"export-pfr", "--year", "2014", "--format", "5", "--employer", "1"}).code, 2);
    EXPECT_EQ(
        runCliWith({"export-pfr", "--year", "2014", "--period", "h3", "--format", "5", "--employer", "1"})
            .code,
        2);
    EXPECT_EQ(
        runCliWith({"export-pfr", "--year", "2014", "--period", "h1", "--format", "7", "--employer", "1"})
            .code,
        2);
    EXPECT_EQ(runCliWith({"export-pfr", "--year", "2014", "--period", "h1", "--format", "5", "--employer",
                          "1", "--whole-year", "--whole-year"})
                  .code,
              2);
}

} // namespace
