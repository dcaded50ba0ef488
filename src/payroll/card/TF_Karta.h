#pragma once

#include "payroll/card/salary_card_store.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

// What the card's status line says when opening moved stored figures.
// The status line after a reload that met another workstation's save.
inline const QString kCardReloadedText = QStringLiteral(
    "Карточка перечитана: жёлтым отмечены поля, где Вы ввели другое (подсказка поля показывает введённое).");
inline const QString kCardChangedSinceSaved =
    QStringLiteral("Выделенные суммы пересчитаны по текущим данным и отличаются от сохраненных.");

// "Индивидуальная Расчетная карточка": one employee's pay of the working month at the current
// employer, with the month's social-tax block and its preview. Leaving any amount field
// recomputes the bonuses, totals and preview; "Сохранить и выйти" posts the card. A failed save
// keeps the window open with everything typed, so the clerk can try again or leave.
class TF_Karta : public QDialog {
    Q_OBJECT
public:
    // The working year, month and employer are the session's. `periodText` is the working period
    // as the main window's status bar shows it.
    // Throws fb::DbError when the card's reads fail.
    TF_Karta(TDM& dm, int idn, const QString& periodText, QWidget* parent = nullptr);

    // What leaving an amount field does.
    void recalculate();
    // "Пересчитать": the piece-rate pay and the bank payments read again.
    void rereadPayments();
    // "  -- >": the amount to pay becomes the remainder carried into the next month.
    void carryPayable();
    // "Сохранить и выйти".
    void save();
    // Esc: asks before closing.
    void reject() override;

    const SalaryCard& card() const { return m_card; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM& m_dm;
    const CardKey m_key;
    SalaryCard m_card;
    CardSources m_sources;
    CardPreview m_preview;
    QMap<QString, QString> m_hints;
    CardRowsAsOpened m_storedRow; // the stored rows as opened: a save checks they are still the stored ones

    QMap<QString, QLineEdit*> m_boxes; // every amount field by control name
    QLineEdit* m_procPrem;
    QLineEdit* m_rabDays;
    QCheckBox* m_checkPrem;
    QCheckBox* m_checkPremBoln;
    QCheckBox* m_checkDop;
    QCheckBox* m_rounded;
    QLabel* m_status;
    QLabel* m_inval;
    QLabel* m_st13;
    QMap<QString, QLabel*> m_previewLabels;
    QPushButton* m_save;
    bool m_carried = false; // "  -- >" set the remainder since the last recomputation

    void buildForm(const QString& periodText);
    void load();
    void gather();       // fields → m_card
    void showCard();     // m_card → fields
    void showPreview();
    // Marks the fields whose figures differ from the stored card's.
    void markChanged(const QStringList& names);
    // Another workstation saved the card or the month's social-tax row meanwhile: save over it
    // deliberately, or reload it with what was typed shown beside the stored figures.
    void resolveChangeElsewhere(const CardPosting& posting);
    // After a save: the later months of the year whose cards are posted are named, and posted
    // again when the clerk agrees (each a posting of its own, closed months left as they are).
    void offerLaterMonths();
    void reloadKeepingTyped();
};
