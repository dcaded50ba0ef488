#pragma once

#include "personnel/passport/passport_store.h"
#include "personnel/passport/standard_texts.h"

#include <QDialog>

class DateBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class TDM;

// The passport window: identity document, place of birth, registered, actual and previous
// address and the main-or-secondary job of one person. What is typed turns into capitals; the
// status bar shows the hint of the field entered; F3 fills the employer's standard texts;
// "Сохранить" writes everything in one unit and closes.
class TF_Pasp : public QDialog {
    Q_OBJECT
public:
    TF_Pasp(TDM& dm, int idn, const QString& name, const passport::StandardTexts& standard,
            QWidget* parent = nullptr);

    // The values the fields hold now.
    passport::PassportData data() const;
    QStatusBar* statusBar() const { return m_status; }

    // What entering and leaving a field do, as focus changes run it (tests call them the same way).
    void enter(QWidget* field);
    // False, after telling the clerk, when the series lacks its blank and the errors are not ignored.
    bool leaveSeries();
    // F3: asks, then fills the standard texts.
    void fillStandardTexts();
    bool save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    TDM& m_dm;
    int m_idn;
    passport::StandardTexts m_standard;
    QLineEdit *m_birth1, *m_birth2, *m_birth3, *m_series, *m_number, *m_issuer;
    QLineEdit *m_postcode, *m_region, *m_district, *m_settlement, *m_street, *m_streetNumber;
    QLineEdit *m_house, *m_building, *m_flat, *m_actual, *m_previousPostcode, *m_previousAddress;
    QComboBox *m_kind, *m_streetKind, *m_job;
    DateBox *m_issued, *m_registered, *m_previousDate;
    QCheckBox* m_ignoreSeries;
    QLabel* m_line;
    QStatusBar* m_status;

    void showValues(const passport::PassportData& d);
};
