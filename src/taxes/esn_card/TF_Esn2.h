#pragma once

#include "taxes/contributions_store.h"
#include "taxes/esn_card/esn_card.h"
#include "taxes/esn_card/esn_card_store.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDM;

// " Индивид. карточка учета сумм выплат и иных вознаграждений, ЕСН и налогового вычета": one
// employee's social-tax card of the working month at the chosen employer. Leaving any amount or
// deduction box recomputes the contributions and the month's income tax; "Сохранить" (or "*")
// replaces the month's ESN row and writes the income-tax registers. A month closed for "esn" can
// be viewed and recomputed, not saved. A save that fails leaves the window open with everything
// typed, so that the user can try again or leave. The same window serves a health-care
// organisation (CardKind::HealthCare, TF_Esn_zdrav): its gross and sick pay are entered by their
// funding sources, and a table in the source file holds what else differs.
class TF_Esn2 : public QDialog {
    Q_OBJECT
public:
    // The employee of the card: the current row of the employee list.
    struct Employee {
        int idn = 0;
        QString fio;             // surname, first name and patronymic, joined by single blanks
        EmployeeForRates person; // what the rate lookup needs: sex, birth date, month flags
    };

    // The working year, month and employer are the session's. `periodText` is the working
    // period as the main window's status bar shows it.
    TF_Esn2(TDM& dm, const Employee& employee, const QString& periodText, QWidget* parent = nullptr);
    // The card of either installation (TF_Esn_zdrav is the health-care one).
    TF_Esn2(TDM& dm, const Employee& employee, const QString& periodText, esn::CardKind kind,
            QWidget* parent = nullptr);

    // Leaving an amount or deduction box.
    void recompute();
    // "Сохранить": computes once more, saves, and closes when everything was written.
    void save();
    // Esc asks before closing without saving.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM& m_dm;
    const esn::CardKind m_kind;
    const Employee m_employee;
    const int m_year;
    const int m_month;
    const int m_employer;
    const QString m_periodText;
    ContributionRates m_rates;
    esn::CardOpening m_opening;
    esn::CardFigures m_figures;

    QLabel* m_fio;
    QLabel* m_mesac;
    QLabel* m_inval;
    QLabel* m_upr;
    std::vector<QLineEdit*> m_amounts; // in the order of the amount table
    std::vector<QLineEdit*> m_twins;   // beside them; null where the kind has none
    std::vector<QLineEdit*> m_sources;     // the health-care card's sources, FundingSources order
    std::vector<QLineEdit*> m_sourceTwins; // beside them
    // The health-care card's gross and sick pay while their sources are empty: the stored row's
    // (a month posted by the salary card has no sources), or what was typed into the box since.
    Money m_grossWithoutSources;
    Money m_sickPayWithoutSources;
    std::array<QLineEdit*, 17> m_deductions{};
    QLineEdit* m_dBoln;
    QLineEdit* m_dNozp;
    QSpinBox* m_bD;
    QLineEdit* m_bS;
    QSpinBox* m_oD;
    QLineEdit* m_oS;
    QLineEdit* m_udReal;
    QLineEdit* m_stNak;
    QLineEdit* m_stStr;
    QLineEdit* m_stFcc;
    QLineEdit* m_stFfomc;
    QLineEdit* m_stTfomc;
    QLineEdit* m_oblag13;
    QLineEdit* m_st13;
    QPushButton* m_ok;
    QPushButton* m_cancel;

    void build();
    void activate();
    // Reads the month and shows it; saving stays off when it could not be read.
    void readMonth();
    void showOpening();
    esn::CardAmounts amounts() const;
    esn::FundingSources sources() const;
    bool healthCare() const { return m_kind == esn::CardKind::HealthCare; }
    // The health-care card's gross and sick pay, made again from their sources (kept as entered
    // while the sources are empty).
    void totalFromSources();
    void checkSickLeaveDays();
    // The month's row was written elsewhere since the card opened: save over it, or read it again
    // with what was typed shown in the boxes' hints.
    void resolveChangeElsewhere();
    void reloadKeepingTyped();
    bool isComputedBox(QObject* watched) const;
    QLineEdit* sourceBox(QWidget* owner, size_t index);
    QLineEdit* amountBox(const char* name) const;
};
