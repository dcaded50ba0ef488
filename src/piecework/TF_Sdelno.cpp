/*
 * Lets the user type one employee's daily piece counts for the session's working month, one
 * article at a time, priced at that article's rate. m_key names the stored row: employee, year,
 * month, employer and article. Choosing an article sets m_key.article and loads the stored card,
 * or an empty one. While the user types, totals are recomputed leniently, with an unreadable day
 * counting as zero. save parses strictly, stops at the first bad day, writes through saveOutput
 * and logs only a written card. A closed month or UserRole 5 disables both save buttons from the
 * start.
 */
#include "piecework/TF_Sdelno.h"

#include "app/enter_moves_focus.h"
#include "core/dialogs.h"
#include "core/machine.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/helpers/month_checks.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace piecework {
namespace {

// Shown when saveOutput reports the month closed at the moment of saving, even if it was open when
// the window opened.
const QString kMonthClosedText = QStringLiteral("Выработка этого месяца закрыта для редактирования.");

// Read-only fields for computed values; NoFocus keeps Tab and Enter focus moves from ever landing
// on them.
QLineEdit* shown(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace
} // namespace piecework

using namespace piecework;

TF_Sdelno::TF_Sdelno(TDM& dm, int idn, const QString& period, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("F_Sdelno"));
    setWindowTitle(QStringLiteral("Выработка"));
    const Session& s = session();
    // The article slot starts at 0; showArticle fills it from the combo.
    m_key = {idn, s.year(), s.CurrMonth, s.CurrOrg, 0};
    const OutputEmployee employee = readOutputEmployee(dm, idn, s.CurrOrg);
    m_fio = employee.fio;
    // This brigade number appears in the header, and loadArticles uses it again to pick articles
    // for older periods.
    const int brigade = rateBrigade(employee.brigade);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* fio = new QLabel(m_fio, this);
    fio->setObjectName(QStringLiteral("Lab_FIO"));
    auto* month = new QLabel(period, this);
    month->setObjectName(QStringLiteral("Lab_Mes"));
    auto* br = new QLabel(QStringLiteral("%1 (1=1..5)").arg(brigade), this);
    br->setObjectName(QStringLiteral("Lab_Br"));
    head->addWidget(fio, 1);
    head->addWidget(month);
    head->addWidget(br);
    layout->addLayout(head);

    auto* articleLine = new QHBoxLayout;
    articleLine->addWidget(new QLabel(QStringLiteral("для расценки"), this));
    m_article = new QComboBox(this);
    m_article->setObjectName(QStringLiteral("Combo_Art"));
    m_article->setMinimumWidth(420);
    articleLine->addWidget(m_article, 1);
    layout->addLayout(articleLine);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("День"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("сделано"), this), 1, 0);
    // Days 1 to 16 fill rows 0–1 in columns 1–16, and later days fill rows 2–3 from column 1. For
    // example, day 20 puts its label at row 2 and its field at row 3, both in column 4.
    // m_days[d-1] is always the field for day d.
    for (int d = 1; d <= kDays; ++d) {
        const int row = d <= 16 ? 0 : 2;
        const int column = d <= 16 ? d : d - 16;
        grid->addWidget(new QLabel(QString::number(d), this), row, column, Qt::AlignHCenter);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("v%1").arg(d));
        e->setMaximumWidth(56);
        grid->addWidget(e, row + 1, column);
        connect(e, &QLineEdit::editingFinished, this, [this] { recompute(); });
        m_days.push_back(e);
    }
    layout->addLayout(grid);

    auto* sums = new QHBoxLayout;
    m_total = shown(this, "Itogo");
    m_rate = shown(this, "Rasc");
    m_pay = shown(this, "Sdel");
    m_norm = shown(this, "NormaVir");
    sums->addWidget(new QLabel(QStringLiteral("Итого, шт.:"), this));
    sums->addWidget(m_total);
    sums->addWidget(new QLabel(QStringLiteral("Стоимость"), this));
    sums->addWidget(m_rate);
    sums->addWidget(new QLabel(QStringLiteral("р."), this));
    sums->addWidget(new QLabel(QStringLiteral("Сдельно"), this));
    sums->addWidget(m_pay);
    sums->addWidget(new QLabel(QStringLiteral("Норма выр., мин"), this));
    sums->addWidget(m_norm);
    layout->addLayout(sums);

    auto* buttons = new QHBoxLayout;
    m_go = new QPushButton(QStringLiteral("Сохранить и продолжить"), this);
    m_go->setObjectName(QStringLiteral("Bt_Go"));
    m_end = new QPushButton(QStringLiteral("Сохранить и выйти"), this);
    m_end->setObjectName(QStringLiteral("Bt_End"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Bt_Cancel"));
    // With autoDefault off none of the buttons becomes the default, so Enter in a day field never
    // triggers a save.
    for (QPushButton* b : {m_go, m_end, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // After a save, or a declined zero card, "continue" returns to the article list and "exit"
    // closes. Only on Kept do both stay put with the typed text intact.
    connect(m_go, &QPushButton::clicked, this, [this] {
        if (save() != Outcome::Kept)
            m_article->setFocus();
    });
    connect(m_end, &QPushButton::clicked, this, [this] {
        if (save() != Outcome::Kept)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Switching article reloads the stored card for the new article, replacing whatever was typed
    // for the previous one.
    connect(m_article, &QComboBox::currentIndexChanged, this, [this] { showArticle(); });

    // The articles are loaded before the month check; the check takes m_key.employer as the
    // employer.
    loadArticles();
    const bool closed = IsMonthClosed(dm, QStringLiteral("sdelno"), m_key.year, m_key.month, m_key.employer);
    m_go->setEnabled(!closed && s.UserRole != 5);
    m_end->setEnabled(!closed && s.UserRole != 5);
    EnterMovesFocus::install(this);
    m_article->setFocus();
}

// Valid only because loadArticles adds combo items in m_articles order. An index of -1 (empty
// list) gives nullptr.
const piecework::Article* TF_Sdelno::chosen() const {
    const int i = m_article->currentIndex();
    return i >= 0 && size_t(i) < m_articles.size() ? &m_articles[size_t(i)] : nullptr;
}

// The employee is read again here to get the brigade for outputArticles; the group comes from
// currentArticleGroup().
void TF_Sdelno::loadArticles() {
    const OutputEmployee e = readOutputEmployee(m_dm, m_key.idn, m_key.employer);
    m_articles = outputArticles(m_dm, m_key.year, m_key.month, currentArticleGroup(), rateBrigade(e.brigade));
    // The blocker stops clear and addItem from calling showArticle once per item; showArticle is
    // called once at the end instead.
    const QSignalBlocker block(m_article);
    m_article->clear();
    for (const Article& a : m_articles)
        m_article->addItem(articleItemText(a.idn, a.naim, a.operationName, a.rasc));
    m_article->setCurrentIndex(m_articles.empty() ? -1 : 0);
    showArticle();
}

// With no article, m_key.article becomes 0, an empty OutputCard is shown and the rate and norm
// fields are blanked.
void TF_Sdelno::showArticle() {
    const Article* a = chosen();
    m_key.article = a ? a->idn : 0;
    const std::optional<OutputCard> stored = a ? readOutput(m_dm, m_key) : std::nullopt;
    const OutputCard card = stored.value_or(OutputCard{});
    for (int d = 0; d < kDays; ++d)
        m_days[size_t(d)]->setText(piecesText(card.days[size_t(d)]));
    m_total->setText(piecesText(card.total));
    m_pay->setText(card.pay.toString(2));
    m_rate->setText(a ? a->rasc.toString(4) : QString());
    // The norm is rounded to whole roubles with halves away from zero, so 12.5 shows as 13, then
    // printed with no decimals.
    m_norm->setText(a ? a->norma.rounded(Money::Step::Rouble, Money::Halves::AwayFromZero).toString(0) : QString());
}

// The strict parse: the first unreadable day gets a message and the focus, and nothing after it is
// checked.
std::optional<piecework::OutputCard> TF_Sdelno::typedCard() {
    DayPieces days{};
    for (int d = 0; d < kDays; ++d) {
        const std::optional<MilliPieces> p = parsePieces(m_days[size_t(d)]->text());
        if (!p) {
            Dialogs::current().message(
                QStringLiteral("День %1: введите число штук (до трех знаков после запятой).").arg(d + 1));
            m_days[size_t(d)]->setFocus();
            return std::nullopt;
        }
        days[size_t(d)] = *p;
    }
    const Article* a = chosen();
    // With no article the card is priced at a zero Money rate.
    return pricedCard(days, a ? a->rasc : Money());
}

// The lenient parse used while typing. For days "5", "x" and "3", the "x" counts as zero pieces,
// so totals keep updating without interrupting the user.
void TF_Sdelno::recompute() {
    DayPieces days{};
    for (int d = 0; d < kDays; ++d)
        days[size_t(d)] = parsePieces(m_days[size_t(d)]->text()).value_or(0);
    const Article* a = chosen();
    const OutputCard c = pricedCard(days, a ? a->rasc : Money());
    m_total->setText(piecesText(c.total));
    m_pay->setText(c.pay.toString(2));
}

// Steps run in this order: article check, strict parse, show the parsed sums, zero-pay question,
// write, log, zero-pieces notice. Declined means the user refused to save a zero-pay card; the
// button handlers treat it like Saved.
TF_Sdelno::Outcome TF_Sdelno::save() {
    if (!chosen()) {
        Dialogs::current().message(QStringLiteral("Не выбран артикул: выработка не сохранена."));
        return Outcome::Kept;
    }
    const std::optional<OutputCard> card = typedCard();
    if (!card)
        return Outcome::Kept;
    m_total->setText(piecesText(card->total));
    m_pay->setText(card->pay.toString(2));
    if (card->pay.isZero() &&
        !Dialogs::current().confirm(QStringLiteral("Сохраняется выработка за месяц = 0 шт.? \r\n Вы уверены, что "
                                                   "следует сохранить?"),
                                    QStringLiteral("Внимание!")))
        return Outcome::Declined;
    // One timestamp and one computer name serve both saveOutput and the log text, so the two
    // always agree.
    const QDateTime now = QDateTime::currentDateTime();
    const QString computer = ComputerName();
    switch (saveOutput(m_dm, m_key, *card, computer, now)) {
    case MonthWrite::Written:
        break;
    case MonthWrite::MonthClosed:
        Dialogs::current().message(kMonthClosedText);
        return Outcome::Kept;
    case MonthWrite::Failed:
        return Outcome::Kept; // the rollback was said; what was typed stays
    }
    // The stamp's trailing space plus " - " gives a double space before the name in the log.
    const QString stamp = now.toString(QStringLiteral("dd.MM.yyyy hh-mm-ss "));
    appendProductionLog({stamp + QStringLiteral(" - ") + m_fio + QStringLiteral(" - для : "),
                         m_article->currentText() + QStringLiteral(" записано :"),
                         outputLogText(m_key, *card, computer, now)});
    // This runs after the write, so a card with no pieces and no pay is already stored. The user
    // is only told, and a second log line marks it.
    if (card->total == 0 && card->pay.isZero()) {
        Dialogs::current().message(
            QStringLiteral("Проверьте заполнение карты выработки:\r\n Итого(шт.) = 0\r\nКарта сохранена."));
        appendProductionLog({stamp + QStringLiteral(" - ") + m_fio + QStringLiteral(" - : записано с 0 шт. выработки.")});
    }
    return Outcome::Saved;
}

// Both the Cancel button and Esc (QDialog's Esc calls reject) go through this question. accept()
// from "Save and exit" does not.
void TF_Sdelno::reject() {
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"), QStringLiteral("Внимание!")))
        QDialog::reject();
}
