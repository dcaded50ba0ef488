#pragma once

#include "personnel/kladr/classifier_lookup.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class TDM;

// The address classifier window: region, district, town, settlement and street picked from lists
// that narrow each other down, the postcode looked up, house, building and flat typed; " Сохранить"
// writes the address line of the person it was opened for (the hint is that person's too).
class TF_Kladr : public QDialog {
    Q_OBJECT
public:
    TF_Kladr(TDM& dm, int idn, QWidget* parent = nullptr);

    QComboBox* Reg() const { return m_lists[kladr::ClassifierLookup::Regions]; }
    QComboBox* Raion() const { return m_lists[kladr::ClassifierLookup::Districts]; }
    QComboBox* Gorod() const { return m_lists[kladr::ClassifierLookup::Towns]; }
    QComboBox* Nasp() const { return m_lists[kladr::ClassifierLookup::Settlements]; }
    QComboBox* Ul() const { return m_lists[kladr::ClassifierLookup::Streets]; }
    QLineEdit* Indexx() const { return m_index; }
    QLabel* Lab() const { return m_line; }
    QLabel* OldAdress() const { return m_hint; }
    // What leaving each field does, as focus changes run it (tests call it the same way).
    void leave(QWidget* field);
    void enter(QWidget* field);
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    using List = kladr::ClassifierLookup::List;
    TDM& m_dm;
    int m_idn;
    kladr::ClassifierLookup m_lookup;
    QComboBox* m_lists[kladr::ClassifierLookup::ListCount] = {};
    QLineEdit *m_house, *m_building, *m_flat, *m_index;
    QLabel *m_hint, *m_line, *m_line2;

    void show(List which);
    void leaveList(QWidget* field);
    void rebuildLines();
    QString text(List which) const;
};
