#pragma once

#include "personnel/employee_store.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class DateBox;
class TDM;

// What the correction asks when another workstation corrected the same person meanwhile.
inline const QString kPersonChangedElsewhere = QStringLiteral(
    "Данные работника изменили на другом рабочем месте после того, как Вы открыли карточку.\r\n"
    "OK - сохранить Ваши значения поверх; Отмена - перечитать карточку (введённое Вами будет "
    "показано в подсказках полей).");

// The employee card: adds a person to the working year of the employer, or corrects the
// personal data and the year's month flags of one. While adding it looks for the same person
// already in the database (by names and date of birth, and by insurance number) and offers to
// carry one found by number into the working year instead.
class TF_Pers : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Adding, Correcting };

    // `idn`: when correcting, the person; when adding, the person the list stood on (the base
    // log files the adding under it).
    TF_Pers(TDM& dm, Mode mode, int idn, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // The IDN the caption announces for a new person.
    int newIdn() const { return m_newIdn; }
    // The person added, corrected or carried into the working year; 0 while nothing was saved.
    int savedIdn() const { return m_savedIdn; }

    // "Добавить работника" / "Сохранить изменения".
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc and "Отказаться от записи" ask before leaving without saving.
    void reject() override;

private:
    TDM& m_dm;
    const Mode m_mode;
    const int m_idn;
    int m_newIdn = 0;
    int m_savedIdn = 0;
    bool m_activated = false;
    // The stored values as the correction opened them: its save checks they are still stored.
    std::optional<NewEmployee> m_opened;

    QLineEdit* m_fam;
    QLineEdit* m_ima;
    QLineEdit* m_otch;
    DateBox* m_dateRoj;
    QComboBox* m_pol;
    QLineEdit* m_pfr;
    QLineEdit* m_inn;
    QLineEdit* m_dogNom;
    QComboBox* m_dogVip;
    DateBox* m_dogDate;
    std::array<QCheckBox*, 12> m_invalid{};
    std::array<QCheckBox*, 12> m_uprNalog{};
    std::array<QLineEdit*, 12> m_ijdiv{};
    QPushButton* m_save;
    QPushButton* m_cancel;

    void build();
    void activate();
    void fill(const NewEmployee& person);
    NewEmployee fields() const;
    QString typedInsuranceNumber() const;
    QString typedInn() const;

    // What leaving (or entering) a field does.
    void leavePatronymic();
    void leaveBirthDate();
    void leaveInsuranceNumber();
    void enterInn();
    void leaveInn();
    void leavePaymentKind();
    void leaveDependants(int month);

    bool validate();
    void add();
    void correct();
    // Another workstation corrected the person since the card opened: save over it, or reload
    // with what was typed shown in the fields' hints.
    void resolveChangeElsewhere();
    void reloadKeepingTyped();
    void carry(int idn);
    // Moves the focus as the card's rules do: no leaving rule runs for the field left this way.
    void moveFocus(QWidget* target);
};
