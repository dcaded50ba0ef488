#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TDM;

// Transfers: in which months of the working year one person works for one employer. The
// employer is chosen in `Org` (its place in the list is the employer number); the twelve boxes
// show and set that employer's months. One employer is shown and saved at a time, so a person
// may be flagged for two employers in the same month.
class TF_Perevod : public QDialog {
    Q_OBJECT
public:
    TF_Perevod(TDM& dm, int idn, const QString& fio, QWidget* parent = nullptr);

    // Shows the months of employer `number` (1 = the first of the list).
    void chooseEmployer(int number);
    // " Применить": saves the months of the chosen employer and closes.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDM& m_dm;
    const int m_idn;
    QLabel* m_fio;
    QComboBox* m_org;
    std::array<QCheckBox*, 12> m_months{};
    QPushButton* m_ok;
    bool m_activated = false;

    void activate();
};
