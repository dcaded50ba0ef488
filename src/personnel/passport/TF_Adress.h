#pragma once

#include <QDialog>

class QLineEdit;
class TDM;

// The address line for the pension fund and the tax office typed by hand: "Сохранить" writes it to
// ADRESSES.AD_PFR and to the tax-office record of the working year in one unit; the window closes
// whatever the outcome. "Отказаться" closes.
class TF_Adress : public QDialog {
    Q_OBJECT
public:
    TF_Adress(TDM& dm, int idn, const QString& name, int year, int employer, QWidget* parent = nullptr);

    QLineEdit* Edit1() const { return m_edit; }
    void save();

private:
    TDM& m_dm;
    int m_idn, m_year, m_employer;
    QLineEdit* m_edit;
};
