#pragma once

#include "taxes/pension_shares/pension_shares.h"

#include <QDialog>

#include <array>

class PageHost;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TDM;

// "  Распределение взносов в ПФР по лицевым счетам пропорционально ЗП": the pension contributions
// the employer transferred in each month of a year (insurance part and funded part), and the
// report that spreads them over the employees. It opens on the working year with that year's
// stored sums; leaving the year box loads the sums of the year typed (every box cleared first).
// Both save buttons replace the year's twelve rows in one unit; when that fails the window stays
// open and no report is made.
class TF_PFR_vznos : public QDialog {
    Q_OBJECT
public:
    // `formsDir` holds the templates, `outDir` ("FormsLocal") receives the report.
    TF_PFR_vznos(TDM& dm, int employer, int workingYear, const QString& formsDir, const QString& outDir,
                 QWidget* parent = nullptr);

    // Leaving `God`.
    void loadYear();
    // "Сохранить и выйти".
    void saveAndClose();
    // "Сохранить и рассчитать": saves, builds the report and names the saved file.
    void saveAndReport();

    // The year the boxes belong to (the one last loaded); 0 when `God` holds no year.
    int year() const { return m_loadedYear; }

protected:
    // Esc asks before closing without saving ("Выйти без сохранения" does not).
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool save();
    pfrshares::YearTransfers boxes() const;

    TDM& m_dm;
    const int m_employer;
    const QString m_formsDir, m_outDir;
    int m_loadedYear = 0;

    QLineEdit* m_god;
    std::array<QLineEdit*, 12> m_s{};
    std::array<QLineEdit*, 12> m_n{};
    QCheckBox* m_check1;
    QCheckBox* m_check2;
    QPushButton* m_btEnd;
    QPushButton* m_save;
    QPushButton* m_btCancel;
};

// Connects the main menu's item "Расчет взносов в ПФР в пропорции ЗП и перечисленным суммам" to
// the window, for the working year and employer.
void attachPensionShares(PageHost& host);
