#pragma once

#include "piecework/article_store.h"

#include <QDialog>

class DateBox;
class QComboBox;
class QLineEdit;
class TDM;

// The article window: a new article (1), a correction (2), a planned change that ends the
// current article the day before the new one starts (3), a copy (4). The product name, operation
// and group lists grow when a new name is typed (asked first). Saving writes one unit and a
// base-log line.
class TF_Art : public QDialog {
    Q_OBJECT
public:
    TF_Art(TDM& dm, piecework::EditMode mode, int currentIdn, QWidget* parent = nullptr);

    // Saves what the window holds; whether anything was written.
    bool save();

protected:
    void reject() override;

private:
    TDM& m_dm;
    piecework::EditMode m_mode;
    int m_current;
    QComboBox *m_naim, *m_oper, *m_group, *m_bonus;
    QLineEdit *m_norm, *m_rate, *m_rate2;
    DateBox *m_start, *m_end;

    // The id of the name typed in `box`: found, or added after the question; nullopt when
    // declined or failed (the focus goes back to the box).
    std::optional<int> resolve(QComboBox* box, piecework::NameList list, const QString& question);
};
