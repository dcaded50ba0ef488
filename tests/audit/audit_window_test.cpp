// The audit's window on the payroll page and its form: a month saved through the salary card and
// then the social-tax card unchanged is clean; the grid and the saved form show the findings.
#include "app/TF_Main.h"
#include "audit/TF_Audit.h"
#include "audit/audit_report.h"
#include "core/session.h"
#include "payroll/card/salary_card_opener.h"
#include "reports/ods/document.h"
#include "reports/pdf_export.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "support/main_window_env.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `work` on the next modal window that `open` shows.
bool onNextModal(const std::function<void()>& open, const std::function<void(QDialog&)>& work) {
    bool opened = false;
    // The timer is queued before open() and fires inside the modal's own event loop. A dialog
    // still visible after `work` is rejected, so open() returns. If no modal window is active when
    // the timer fires, `opened` stays false.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        work(*dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    open();
    // When open() shows no modal, the queued timer has not yet run; processing events here lets it
    // run before `opened` is read.
    QApplication::processEvents();
    return opened;
}

QLineEdit* box(QWidget& w, const char* name) {
    // A missing box records a failure, but the null pointer is still returned, and callers use it
    // unchecked.
    auto* b = w.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_TRUE(b) << name;
    return b;
}

// The findings the window's grid shows, one line each.
QStringList gridLines(QTableWidget& grid) {
    // Cells are joined with '|'. Each cell must have an item, since item() is dereferenced.
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.item(row, column)->text();
        lines << cells.join(u'|');
    }
    return lines;
}

} // namespace

TEST(AuditWindow, AMonthSavedByTheSalaryCardThenTheSocialTaxCardIsClean) {
    // Demo data, signed in as role 2, which keeps the payroll page. May is chosen, and the current
    // staff row gives the employee.
    MainWindowEnv env(MainWindowEnv::Data::Demo, 2);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    QWidget* payroll = window.page(QStringLiteral("З/п персонала"));
    ASSERT_NE(payroll, nullptr);
    window.pages()->setCurrentWidget(payroll);
    window.chooseMonth(5);
    const int idn = int(window.Personal().field(QStringLiteral("IDN")).toInt());
    ASSERT_GT(idn, 0);

    // The salary card: an amount and the vehicle-use compensation typed, saved.
    ASSERT_TRUE(onNextModal([&] { openSalaryCardOf(window, idn); }, [&](QDialog& card) {
        // Typing a new amount and a vehicle compensation changes May's pay. Btn_Save must close
        // the card, which shows the save went through.
        box(card, "Povrem")->setText(QStringLiteral("4321.55"));
        box(card, "ARENDA_AUTO")->setText(QStringLiteral("500"));
        card.findChild<QPushButton*>(QStringLiteral("Btn_Save"))->click();
        EXPECT_FALSE(card.isVisible());
    }));
    // After the refresh the grid is positioned on the same employee again, so Return on it opens
    // that person's social-tax card.
    window.RefreshPersonal();
    ASSERT_TRUE(window.Personal().locate(QStringLiteral("IDN"), idn));
    // The social-tax card of the same month, saved as it opened.
    ASSERT_TRUE(onNextModal(
        [&] { QTest::keyClick(payroll->findChild<QTableView*>(QStringLiteral("DBGrid1")), Qt::Key_Return); },
        [&](QDialog& card) {
            card.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
            EXPECT_FALSE(card.isVisible());
        }));

    QAction* button = payroll->findChild<QAction*>(QStringLiteral("Btn_Audit"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(onNextModal([&] { button->trigger(); }, [&](QDialog& dialog) {
        auto& audit = dynamic_cast<TF_Audit&>(dialog);
        auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("Grid_Audit"));
        auto* month = dialog.findChild<QComboBox*>(QStringLiteral("Combo_Month"));
        ASSERT_TRUE(grid && month);
        // The whole year: May's new pay leaves the later months' cumulative tax behind, and only that.
        EXPECT_FALSE(audit.result().clean());
        EXPECT_EQ(grid->rowCount(), int(audit.result().findings.size()));
        for (const audit::Finding& f : audit.result().findings) {
            EXPECT_EQ(f.idn, idn);
            EXPECT_GT(f.month, 5);
            EXPECT_EQ(f.what, QStringLiteral("ND_DOXN ОПЛ NALUD"));
        }
        // May itself, as both windows left it, is clean.
        month->setCurrentIndex(month->findData(5));
        // Choosing May by the combo box's item data and pressing Run audits that month alone.
        dialog.findChild<QPushButton*>(QStringLiteral("Btn_Run"))->click();
        EXPECT_EQ(grid->rowCount(), 0) << gridLines(*grid).join(u'\n').toStdString();
        EXPECT_TRUE(audit.result().clean());
        EXPECT_GT(audit.result().employeeMonths, 0);
        // The summary label must read exactly what summaryText gives for the same result.
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label_Summary"))->text(),
                  audit::summaryText(audit.result()));
    }));
    // The whole sequence must show no message box.
    EXPECT_TRUE(env.dialogs().messages.isEmpty()) << env.dialogs().messages.join(u'|').toStdString();
}

// The form holds the period, the summary and the grid's rows, written back and read again.
TEST(AuditForm, TheSavedFormHoldsTheFindings) {
    TempHome home;
    // The audit template is copied from the shipped templates into the templates subfolder of a
    // temporary forms folder, where writeAuditForm takes it from.
    const QString formsDir = home.file(QStringLiteral("forms"));
    QDir().mkpath(formsDir + u'/' + kTemplatesFolder);
    ASSERT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + audit::kAuditTemplate),
                            formsDir + u'/' + kTemplatesFolder + u'/' + audit::kAuditTemplate));
    audit::AuditResult result;
    result.employeeMonths = 7;
    // Two findings: a March contribution, and a whole-year PERS_EXT finding with month 0 whose
    // stored value is kMissing.
    result.findings = {
        {12, QStringLiteral("Иванова Анна Петровна"), 3, audit::Check::Contributions, QStringLiteral("ESN.FCC"),
         QStringLiteral("101.23"), QStringLiteral("100.00")},
        {15, QStringLiteral("Петров Иван Ильич"), 0, audit::Check::Structure, QStringLiteral("PERS_EXT"),
         audit::kMissing, QStringLiteral("есть")}};
    const audit::AuditRequest request{2012, 3, 3, 1};

    const ReportResult saved = audit::writeAuditForm(result, request, formsDir);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    // The file is named after the request's year and first month.
    EXPECT_EQ(saved.paths.first(), formsDir + QStringLiteral("/Самопроверка_2012_3.ods"));
    ods::Document doc = ods::Document::open(saved.paths.first());
    EXPECT_EQ(doc.cellByName(QStringLiteral("period")).text(), QStringLiteral("2012 год, месяц 3, работодатель 1"));
    EXPECT_EQ(doc.cellByName(QStringLiteral("summary")).text(),
              QStringLiteral("Проверено работнико-месяцев: 7, расхождений: 2"));
    ods::Sheet sheet = doc.sheet(0);
    // The first finding fills row index 4. Its cells are the IDN and name joined by two spaces,
    // the month, the check's title, the label, and the stored and expected figures.
    const QStringList first{QStringLiteral("12  Иванова Анна Петровна"), QStringLiteral("3"),
                            QStringLiteral("Взносы"), QStringLiteral("ESN.FCC"), QStringLiteral("101.23"),
                            QStringLiteral("100.00")};
    for (int column = 0; column < first.size(); ++column)
        EXPECT_EQ(sheet.cell(column, 4).text(), first[column]) << column;
    EXPECT_EQ(sheet.cell(1, 5).text(), QString()); // a finding of the whole year has no month
    // The second finding is on the next row. Row index 6 stays empty because there are only two
    // findings.
    EXPECT_EQ(sheet.cell(3, 5).text(), QStringLiteral("PERS_EXT"));
    EXPECT_EQ(sheet.cell(0, 6).text(), QString());

    // The PDF is made through LibreOffice, so this part is skipped when no LibreOffice program is
    // found.
    if (libreOfficeProgram().isEmpty())
        GTEST_SKIP() << "no LibreOffice for the PDF";
    const ReportResult pdf = audit::writeAuditPdf(result, request, formsDir);
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.paths.first(), formsDir + QStringLiteral("/Самопроверка_2012_3.pdf"));
    QFile file(pdf.paths.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A real PDF begins with these five header bytes.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}
