#pragma once

#include "piecework/article_store.h"
#include "piecework/output_store.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDM;

// "Выработка": one employee's output of the working month, article by article. The pieces of
// each day are typed, totalled and priced at the article's rate; saving replaces the month's row
// of this employer and appends its audit row in one unit, and only a committed save is logged
// and said. A failed save keeps the window and what was typed.
class TF_Sdelno : public QDialog {
    Q_OBJECT
public:
    // The employee `idn` for the session's working year, month and employer; `period` is the text
    // of the main window's first status panel.
    TF_Sdelno(TDM& dm, int idn, const QString& period, QWidget* parent = nullptr);

    // The card as typed: nullopt, after saying which day, when a day is not a number.
    std::optional<piecework::OutputCard> typedCard();

protected:
    void reject() override;

private:
    TDM& m_dm;
    piecework::OutputKey m_key;
    QString m_fio;
    std::vector<piecework::Article> m_articles;
    QComboBox* m_article;
    std::vector<QLineEdit*> m_days;
    QLineEdit *m_total, *m_rate, *m_pay, *m_norm;
    QPushButton *m_go, *m_end;

    const piecework::Article* chosen() const;
    void loadArticles();
    void showArticle();
    void recompute();
    // Saves; whether the card was saved (or the user chose not to save a zero card).
    enum class Outcome { Saved, Declined, Kept };
    Outcome save();
};
