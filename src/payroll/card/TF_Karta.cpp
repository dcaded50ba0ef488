/*
 * Shows one employee's salary card, for the year, month and organisation taken from the session,
 * as an editable dialog, and posts it back. The Field tables drive both directions: buildForm
 * makes a labelled box for each entry, showCard writes the card's amounts into the boxes, and
 * gather reads the editable ones back through the member pointers. load fills m_card, its sources
 * and the stored-row snapshot. recalculate runs gather, card::recompute and both show steps
 * whenever a filtered box loses focus. save recomputes once more before posting, then deals with a
 * month closed meanwhile or a save made elsewhere.
 */
#include "payroll/card/TF_Karta.h"

#include "core/dialogs.h"
#include "app/enter_moves_focus.h"
#include "app/money_box.h"
#include "app/screen_fit.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/working_period.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The customer firm's accounting views cards but does not post them.
constexpr int kCustomerAccountingRole = 5;

// An amount field of the card: its control, caption and place in the card. Read-only fields are
// filled by the program (computed figures and mirrors that every recomputation overwrites).
struct Field {
    // This is the box's object name and its key in m_boxes. nullptr marks a whole-number row whose
    // box buildForm places separately.
    const char* name;
    const char* caption;
    // A member pointer into SalaryCard that gather and showCard go through; it is nullptr whenever
    // name is.
    Money SalaryCard::*amount;
    // A read-only field gets a display-only box: showCard writes it, gather skips it, and it gets
    // no event filter.
    bool readOnly = false;
};

// The order here is the row order of the НАЧИСЛЕНО group. The two null entries leave caption-only
// rows that buildForm later fills with the ProcPrem and RabDays boxes by matching these captions,
// so a caption changed here must change there too.
const Field kAccruals[] = {
    {"OstProshMes", "остаток с прош. месяца", &SalaryCard::OstProshMes},
    {"Sdelno", "сдельно", &SalaryCard::Sdelno},
    {"Povrem", "повременно", &SalaryCard::Povrem},
    {"Hours", "часы", &SalaryCard::Hours},
    {"ProcNV", "% НВ", &SalaryCard::ProcNV, true},
    {"SrSdelno", "ср.-сдельно", &SalaryCard::SrSdelno},
    {"Sovmesh", "совмещение", &SalaryCard::Sovmesh},
    {"GosOb", "гос. обязанн.", &SalaryCard::GosOb},
    {"KompOtp", "Комп. за неис.отпуск", &SalaryCard::KompOtp},
    {"Uchen", "ученические", &SalaryCard::Uchen},
    {"UchOtp", "учен. отпуск", &SalaryCard::UchOtp},
    {"DopVih", "доп. выходн.", &SalaryCard::DopVih},
    {nullptr, "премия, %", nullptr}, // ProcPrem, a whole number
    {"SumPrem", "сумма премии", &SalaryCard::SumPrem},
    {"Bl_pr", "Б/л предпр.", &SalaryCard::Bl_pr},
    {"BL_soc", "Б/л соц.обесп.", &SalaryCard::BL_soc},
    {"Prem_BL", "премия (БЛ)", &SalaryCard::Prem_BL},
    {"Prem_DOP", "Доп. премия 10%", &SalaryCard::Prem_DOP},
    {"ARENDA_AUTO", "исп. тр. средств", &SalaryCard::ARENDA_AUTO},
    {"Prem_Proch", "проч. премии", &SalaryCard::Prem_Proch},
    {"Noch", "ночные", &SalaryCard::Noch},
    {"SverhUr", "сверхурочные", &SalaryCard::SverhUr},
    {"Prostoy", "простой", &SalaryCard::Prostoy},
    {"Otp_tek", "отпуск (тек.мес)", &SalaryCard::Otp_tek},
    {"Otp_bud", "отпуск (послед. периоды)", &SalaryCard::Otp_bud},
    {"Vrednost", "вредность", &SalaryCard::Vrednost},
    {"Probeg", "за пробег", &SalaryCard::Probeg},
    {"Classnost", "классность", &SalaryCard::Classnost},
    {"Prem1", "премия 1", &SalaryCard::Prem1},
    {"Prem2", "премия 2", &SalaryCard::Prem2},
    {"Prazd_hours", "праздн. часы", &SalaryCard::Prazd_hours},
    {"Prazd_dni", "не раб. праздн. дни", &SalaryCard::Prazd_dni},
    {"Po_dogovoru", "по договору", &SalaryCard::Po_dogovoru},
    {nullptr, "рабочих дней", nullptr}, // RabDays, a whole number
    {"Normohours", "нормочасы", &SalaryCard::Normohours, true},
};

// These are the УДЕРЖАНО И ЗАЧТЕНО rows, and all of them are editable.
const Field kDeductions[] = {
    {"Pol_tek", "получено в течении месяца (электр.)", &SalaryCard::Pol_tek},
    {"Avans", "аванс за тек. месяц (электр.)", &SalaryCard::Avans},
    {"Pol_Kassa", "получено в кассе", &SalaryCard::Pol_Kassa},
    {"Pol_kassa_avans", "аванс получено в кассе", &SalaryCard::Pol_kassa_avans},
    {"Podoh", "подоходный (реально удержан)", &SalaryCard::Podoh},
    {"Prof", "профсоюз", &SalaryCard::Prof},
    {"Isp_dok", "по исп. докумен.", &SalaryCard::Isp_dok},
    {"Proch1", "прочие 1", &SalaryCard::Proch1},
    {"Proch2", "прочие 2", &SalaryCard::Proch2},
    {"Ostatok", "ост. за раб. с пред. месяца", &SalaryCard::Ostatok},
    {"Ud_Error", "удержано ошибочно зачисленное", &SalaryCard::Ud_Error},
};

// All of these are computed except Ost_perenos, which stays editable and is also set by the "  --
// >" button.
const Field kTotals[] = {
    {"Vsego_Doh", "Итого начислено:", &SalaryCard::Vsego_Doh, true},
    {"VsegoMonth", "За месяц:", &SalaryCard::VsegoMonth, true},
    {"Vsego_Vich", "Всего удержано:", &SalaryCard::Vsego_Vich, true},
    {"SummaVid", "Сумма к выдаче:", &SalaryCard::SummaVid, true},
    {"Ost_perenos", "Остаток на след. месяц:", &SalaryCard::Ost_perenos},
};

// The social-tax panel. The gross and the sick-pay and leave mirrors are the card's own figures,
// which every recomputation writes.
const Field kPanel[] = {
    {"Vsego", "начислено всего,   в т.ч. по договорам гражд.-прав. хар-ра", &SalaryCard::Vsego, true},
    {"VsegoY", "с начала года", &SalaryCard::VsegoY, true},
    {"Boln", "болн .листы (фсс)", &SalaryCard::Boln, true},
    {"Boln2day", "за счет предр.", &SalaryCard::Boln2day, true},
    {"Pos15", "пос. по уходу до 1,5 лет", &SalaryCard::Pos15},
    {"Pos3", "пособия по уходу до 3 лет", &SalaryCard::Pos3},
    {"Rod", "выплаты по родам", &SalaryCard::Rod},
    {"Srok", "ранние сроки беременности", &SalaryCard::Srok},
    {"Komp", "комп за неисп. отпуск", &SalaryCard::Komp, true},
    {"DopVih2", "доп. вых (дети-инв)", &SalaryCard::DopVih2, true},
    {"Vihod", "выходное пособие", &SalaryCard::Vihod},
    {"Mat", "мат. помощь (не облаг. по ЕСН до 3000 р. в год)", &SalaryCard::Mat},
    {"Death", "мат. помощь (по смерти)", &SalaryCard::Death},
    {"Pens", "премия на пенсию", &SalaryCard::Pens},
    {"Travm", "мат. помощь по травме", &SalaryCard::Travm},
    {"Dogovor", "по договорам, не обл. ФСС:", &SalaryCard::Dogovor},
};

// The deduction fields' captions: the code and, for the children's, the monthly amount.
const char* const kDeductionCaptions[] = {"103",        "108",        "109",        "110",        "111",
                                          "114 - 1400", "115 - 1400", "116 - 3000", "117 - 3000", "118 - 2800",
                                          "119 - 2800", "120 - 6000", "121 - 6000", "122 - 2800", "123 - 2800",
                                          "124 - 6000", "125 - 6000"};

// Gives the box name of deduction i: 'c' followed by its code. eventFilter recognises deduction
// boxes by this leading 'c' and a length of 4.
QString deductionName(size_t i) { return QStringLiteral("c%1").arg(kDeductionCodes[i]); }

QLabel* namedLabel(QWidget* owner, const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text, owner);
    l->setObjectName(name);
    return l;
}

// Used for ProcPrem and RabDays. The validator keeps typed input within 0 to 9999.
QLineEdit* wholeNumberBox(QWidget* owner, const QString& name) {
    auto* b = new QLineEdit(owner);
    b->setObjectName(name);
    b->setAlignment(Qt::AlignRight);
    b->setValidator(new QIntValidator(0, 9999, b));
    b->setFixedWidth(100);
    return b;
}

// Empty or non-numeric text reads as 0, as QString::toInt returns on failure.
int wholeNumber(const QLineEdit* box) { return box->text().trimmed().toInt(); }

} // namespace

// The key copies the session's values at opening, so the card stays on its month and organisation
// however long it is open. buildForm must run before load, because load writes into the labels and
// boxes that buildForm creates.
TF_Karta::TF_Karta(TDM& dm, int idn, const QString& periodText, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_key{idn, session().year(), session().CurrMonth, session().CurrOrg} {
    setObjectName(QStringLiteral("F_Karta"));
    setWindowTitle(QStringLiteral("Индивидуальная Расчетная карточка"));
    buildForm(periodText);
    load();
    EnterMovesFocus::install(this);
}

void TF_Karta::buildForm(const QString& periodText) {
    auto* root = new QVBoxLayout(scrolledContents(this));
    QFont bold = font();
    bold.setBold(true);

    auto* header = new QHBoxLayout;
    QLabel* fio = namedLabel(this, QStringLiteral("Lab_FIO"));
    fio->setFont(bold);
    header->addWidget(fio);
    header->addWidget(namedLabel(this, QStringLiteral("Lab_Mes"), periodText));
    header->addWidget(new QLabel(QStringLiteral("бригада:"), this));
    header->addWidget(namedLabel(this, QStringLiteral("Lab_Br")));
    // The label stays hidden until load finds the employee disabled.
    m_inval = namedLabel(this, QStringLiteral("Inval"), QStringLiteral(" инвалид! "));
    m_inval->setStyleSheet(QStringLiteral("color: white; background: red; font-weight: bold"));
    m_inval->hide();
    header->addWidget(m_inval);
    header->addStretch();
    root->addLayout(header);

    auto* columns = new QHBoxLayout;
    root->addLayout(columns);
    // New rows go after the grid's existing rows. Every named field's box is registered in m_boxes
    // under its object name, and gather, showCard, markChanged and the event filters all find
    // boxes by that name.
    auto addRows = [this](QGridLayout* grid, int column, const Field* fields, size_t count) {
        int row = grid->rowCount();
        for (size_t i = 0; i < count; ++i, ++row) {
            const Field& f = fields[i];
            grid->addWidget(new QLabel(QString::fromUtf8(f.caption), this), row, column);
            // This is a caption-only row; its whole-number box is added below.
            if (!f.name)
                continue;
            const QString name = QString::fromLatin1(f.name);
            QLineEdit* box = f.readOnly ? shownMoneyBox(this, name) : moneyBox(this, name);
            grid->addWidget(box, row, column + 1);
            m_boxes.insert(name, box);
        }
    };

    // НАЧИСЛЕНО
    auto* accruals = new QGroupBox(QStringLiteral("НАЧИСЛЕНО"), this);
    auto* ag = new QGridLayout(accruals);
    ag->setVerticalSpacing(1);
    addRows(ag, 0, kAccruals, std::size(kAccruals));
    m_procPrem = wholeNumberBox(this, QStringLiteral("ProcPrem"));
    m_rabDays = wholeNumberBox(this, QStringLiteral("RabDays"));
    // Finds the caption rows that the null entries left and puts the whole-number boxes beside
    // them, so the table order alone decides where they appear.
    for (int row = 0; row < ag->rowCount(); ++row) {
        auto* caption = qobject_cast<QLabel*>(ag->itemAtPosition(row, 0) ? ag->itemAtPosition(row, 0)->widget() : nullptr);
        if (!caption)
            continue;
        if (caption->text() == u"премия, %")
            ag->addWidget(m_procPrem, row, 1);
        else if (caption->text() == u"рабочих дней")
            ag->addWidget(m_rabDays, row, 1);
    }
    // Puts a manual-calculation checkbox in column 2 on the row of the named amount box; toggling
    // it recomputes the card. The beside box must already be in m_boxes, which holds only once the
    // accrual rows have been added.
    auto manualBox = [&](const QString& name, const QString& text, const QString& beside) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        int r = 0, c = 0, rs = 0, cs = 0;
        ag->getItemPosition(ag->indexOf(m_boxes[beside]), &r, &c, &rs, &cs);
        ag->addWidget(box, r, 2);
        connect(box, &QCheckBox::toggled, this, &TF_Karta::recalculate);
        return box;
    };
    m_checkPrem = manualBox(QStringLiteral("Check_Prem"), QStringLiteral("расчет вручную"), QStringLiteral("SumPrem"));
    m_checkPremBoln = manualBox(QStringLiteral("Check_Prem_Boln"), QStringLiteral("вручную"), QStringLiteral("Prem_BL"));
    m_checkDop = manualBox(QStringLiteral("Check_Dop"), QStringLiteral("вручную"), QStringLiteral("Prem_DOP"));
    columns->addWidget(accruals);

    // УДЕРЖАНО И ЗАЧТЕНО, then the totals and the buttons.
    auto* middle = new QVBoxLayout;
    auto* deductions = new QGroupBox(QStringLiteral("УДЕРЖАНО И ЗАЧТЕНО"), this);
    auto* dg = new QGridLayout(deductions);
    dg->setVerticalSpacing(1);
    addRows(dg, 0, kDeductions, std::size(kDeductions));
    middle->addWidget(deductions);
    auto* totals = new QWidget(this);
    auto* tg = new QGridLayout(totals);
    addRows(tg, 0, kTotals, std::size(kTotals));
    auto* carry = new QPushButton(QStringLiteral("  -- >"), this);
    carry->setObjectName(QStringLiteral("Btn_Perenos"));
    carry->setAutoDefault(false);
    // The totals start at row 0, so row 3 is the SummaVid row, whose amount this button carries.
    tg->addWidget(carry, 3, 2);
    m_rounded = new QCheckBox(QStringLiteral("округлять до 10 р."), this);
    m_rounded->setObjectName(QStringLiteral("Rounded"));
    m_rounded->setToolTip(QStringLiteral("округлять или нет Сумму к выдаче до 10 р."));
    // The checkbox spans both columns on the row after the totals.
    tg->addWidget(m_rounded, tg->rowCount(), 0, 1, 2);
    connect(m_rounded, &QCheckBox::toggled, this, &TF_Karta::recalculate);
    connect(carry, &QPushButton::clicked, this, &TF_Karta::carryPayable);
    middle->addWidget(totals);

    auto* reread = new QPushButton(QStringLiteral("Пересчитать"), this);
    reread->setObjectName(QStringLiteral("Btn_Pereschet"));
    reread->setToolTip(QStringLiteral("Пересчитать Сдельно и Получено в течении месяца"));
    m_save = new QPushButton(QStringLiteral("Сохранить и выйти"), this);
    m_save->setObjectName(QStringLiteral("Btn_Save"));
    auto* leave = new QPushButton(QStringLiteral("Выйти без сохранения"), this);
    leave->setObjectName(QStringLiteral("Btn_Exit"));
    // With autoDefault off, none of these buttons becomes the dialog's default, so Enter in a
    // field does not press one.
    for (QPushButton* b : {reread, m_save, leave}) {
        b->setAutoDefault(false);
        middle->addWidget(b);
    }
    middle->addStretch();
    connect(reread, &QPushButton::clicked, this, &TF_Karta::rereadPayments);
    connect(m_save, &QPushButton::clicked, this, &TF_Karta::save);
    // This calls QDialog::reject directly and skips this class's reject, so the button leaves
    // without asking for confirmation.
    connect(leave, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    columns->addLayout(middle);

    // РАСЧЕТ ПОДОХОДНОГО И СОЦ. НАЛОГА
    auto* panel = new QGroupBox(QStringLiteral("РАСЧЕТ ПОДОХОДНОГО И СОЦ. НАЛОГА"), this);
    auto* pg = new QGridLayout(panel);
    pg->setVerticalSpacing(1);
    addRows(pg, 0, kPanel, std::size(kPanel));
    auto* codes = new QGridLayout;
    // One money box per deduction code, registered in m_boxes under deductionName so that gather
    // and showCard reach it by index.
    for (size_t i = 0; i < kDeductionCodes.size(); ++i) {
        const QString name = deductionName(i);
        QLineEdit* box = moneyBox(this, name);
        m_boxes.insert(name, box);
        // Two codes a row: each box shows every digit an amount may have.
        codes->addWidget(new QLabel(QString::fromLatin1(kDeductionCaptions[i]), this), int(i / 2), int(i % 2) * 2);
        codes->addWidget(box, int(i / 2), int(i % 2) * 2 + 1);
    }
    pg->addLayout(codes, pg->rowCount(), 0, 1, 2);
    // The panel's long captions wrap, so that the card fits a screen 1280 pixels wide.
    for (QLabel* caption : panel->findChildren<QLabel*>())
        if (caption->text().size() > 30) {
            caption->setWordWrap(true);
            caption->setMaximumWidth(230);
        }
    // These labels show the preview figures. They are not fields, so gather never reads them and
    // they take no focus events.
    const std::pair<const char*, const char*> previews[] = {
        {"ST_Nak", "пенсия: страх."}, {"ST_str", "накоп."}, {"ST_FFOMC", "ФФОМС"},  {"ST_TFOMC", "ТФОМС"},
        {"ST_FCC", "ФCC"},            {"Oblag_13", "Облаг. 13% ЗП :"}, {"ST_13", "расчет 13%"}};
    for (const auto& [name, caption] : previews) {
        const int row = pg->rowCount();
        pg->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        QLabel* value = namedLabel(this, QString::fromLatin1(name));
        value->setFont(bold);
        pg->addWidget(value, row, 1);
        m_previewLabels.insert(value->objectName(), value);
    }
    // ST_13 is kept apart because it shows the preview's text rather than an amount.
    m_st13 = m_previewLabels.value(QStringLiteral("ST_13"));
    columns->addWidget(panel);

    m_status = namedLabel(this, QStringLiteral("ST"));
    m_status->setFrameShape(QFrame::StyledPanel);
    root->addWidget(m_status);

    // Leaving any amount field recomputes the card; entering a deduction shows its hint.
    for (QLineEdit* box : m_boxes)
        if (!box->isReadOnly())
            box->installEventFilter(this);
    // The whole-number boxes are not in m_boxes, so they get the filter separately and recompute
    // on leaving too.
    m_rabDays->installEventFilter(this);
    m_procPrem->installEventFilter(this);
}

// Replaces the card, its sources, the deduction hints and the stored-row snapshot with what
// openSalaryCard read. The snapshot is what the next posting is given, alongside the card.
void TF_Karta::load() {
    OpenedCard opened = openSalaryCard(m_dm, m_key);
    m_card = opened.card;
    m_sources = opened.sources;
    m_hints = opened.deductionHints;
    m_storedRow = opened.storedRow;

    findChild<QLabel*>(QStringLiteral("Lab_FIO"))->setText(opened.fio);
    findChild<QLabel*>(QStringLiteral("Lab_Br"))->setText(opened.brigadeLabel);
    m_inval->setVisible(opened.disabled);
    m_boxes[QStringLiteral("Prem_BL")]->setEnabled(opened.sickBonusAvailable);
    m_checkPremBoln->setEnabled(opened.sickBonusAvailable);
    // Saving is off for a closed month and for the customer accounting role. save checks this same
    // flag, so the button state is the one gate for posting.
    m_save->setEnabled(!opened.monthClosed && session().UserRole != kCustomerAccountingRole);

    showCard();
    // A stored card or a month with a social-tax row shows the preview of its figures; a new month
    // shows zeros until the first recomputation.
    if (opened.stored || opened.esnStored)
        m_preview = card::computePreview(m_card, m_sources);
    showPreview();
    // Boxes that the load reports as changed since they were saved are painted yellow.
    markChanged(opened.changedFields);
}

// Recolours every box in m_boxes: yellow for a listed name, the dialog's base colour otherwise, so
// an earlier mark is cleared. The status line is set only when something is listed; an empty list
// leaves its text as it was.
void TF_Karta::markChanged(const QStringList& names) {
    for (QLineEdit* box : m_boxes) {
        const bool changed = names.contains(box->objectName());
        box->setProperty("changed", changed);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, changed ? QColor(Qt::yellow) : this->palette().color(QPalette::Base));
        box->setPalette(palette);
    }
    if (!names.isEmpty())
        m_status->setText(kCardChangedSinceSaved);
}

void TF_Karta::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus starts on the working-days box each time the card is shown.
    m_rabDays->setFocus();
}

bool TF_Karta::eventFilter(QObject* watched, QEvent* event) {
    // Leaving any filtered box recomputes the whole card, the whole-number boxes included.
    if (event->type() == QEvent::FocusOut) {
        recalculate();
    } else if (event->type() == QEvent::FocusIn) {
        const QString name = watched->objectName();
        // Deduction boxes have four-character names starting with 'c'. c103 has its own fixed
        // hint; the others show the hint load read, or an empty line when there is none.
        if (name.size() == 4 && name.startsWith(u'c'))
            m_status->setText(name == u"c103" ? kTaxpayerDeductionHint : m_hints.value(name));
    }
    return QDialog::eventFilter(watched, event);
}

// Read-only fields are skipped, so the computed figures in m_card stay as the last recomputation
// left them.
void TF_Karta::gather() {
    auto read = [this](const Field* fields, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (fields[i].name && !fields[i].readOnly)
                m_card.*fields[i].amount = boxAmount(m_boxes.value(QString::fromLatin1(fields[i].name)));
    };
    read(kAccruals, std::size(kAccruals));
    read(kDeductions, std::size(kDeductions));
    read(kTotals, std::size(kTotals));
    read(kPanel, std::size(kPanel));
    for (size_t i = 0; i < kDeductionCodes.size(); ++i)
        m_card.deductions[i] = boxAmount(m_boxes.value(deductionName(i)));
    m_card.ProcPrem = wholeNumber(m_procPrem);
    m_card.RabDays = wholeNumber(m_rabDays);
    m_card.Check_Prem = m_checkPrem->isChecked();
    m_card.Check_Prem_Boln = m_checkPremBoln->isChecked();
    m_card.Check_Dop = m_checkDop->isChecked();
    m_card.Rounded = m_rounded->isChecked();
}

// Writes every named field, read-only ones included. Signals are blocked while the checkboxes are
// set, because toggled calls recalculate, which would gather and recompute halfway through
// showing.
void TF_Karta::showCard() {
    auto show = [this](const Field* fields, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (fields[i].name)
                showAmount(m_boxes.value(QString::fromLatin1(fields[i].name)), m_card.*fields[i].amount);
    };
    show(kAccruals, std::size(kAccruals));
    show(kDeductions, std::size(kDeductions));
    show(kTotals, std::size(kTotals));
    show(kPanel, std::size(kPanel));
    for (size_t i = 0; i < kDeductionCodes.size(); ++i)
        showAmount(m_boxes.value(deductionName(i)), m_card.deductions[i]);
    m_procPrem->setText(QString::number(m_card.ProcPrem));
    m_rabDays->setText(QString::number(m_card.RabDays));
    const QSignalBlocker b1(m_checkPrem), b2(m_checkPremBoln), b3(m_checkDop), b4(m_rounded);
    m_checkPrem->setChecked(m_card.Check_Prem);
    m_checkPremBoln->setChecked(m_card.Check_Prem_Boln);
    m_checkDop->setChecked(m_card.Check_Dop);
    m_rounded->setChecked(m_card.Rounded);
}

void TF_Karta::showPreview() {
    m_previewLabels[QStringLiteral("ST_Nak")]->setText(m_preview.pensionInsurance.toString(2));
    m_previewLabels[QStringLiteral("ST_str")]->setText(m_preview.pensionFunded.toString(2));
    m_previewLabels[QStringLiteral("ST_FFOMC")]->setText(m_preview.contributions.FFOMC.toString(2));
    m_previewLabels[QStringLiteral("ST_TFOMC")]->setText(m_preview.contributions.TFOMC.toString(2));
    m_previewLabels[QStringLiteral("ST_FCC")]->setText(m_preview.contributions.FCC.toString(2));
    m_previewLabels[QStringLiteral("Oblag_13")]->setText(m_preview.taxBase.toString(2));
    m_st13->setText(m_preview.taxText);
    QLineEdit* c103 = m_boxes.value(QStringLiteral("c103"));
    QPalette palette = c103->palette();
    // c103 is painted red while the preview marks it and reset otherwise; the "marked" property
    // mirrors the same state.
    palette.setColor(QPalette::Base, m_preview.mark103 ? QColor(Qt::red) : this->palette().color(QPalette::Base));
    c103->setPalette(palette);
    c103->setProperty("marked", m_preview.mark103);
}

// Every recomputation clears the carried flag, so a remainder set by "  -- >" counts as carried
// only until the next recomputation.
void TF_Karta::recalculate() {
    gather();
    m_preview = card::recompute(m_card, m_sources);
    m_carried = false;
    showCard();
    showPreview();
}

// Replaces the piece-rate figures read from the database without recomputing. The totals follow on
// the next box left or on save.
void TF_Karta::rereadPayments() {
    gather();
    applyPieceRateFigures(m_card, m_sources, readPieceRateFigures(m_dm, m_key));
    showCard();
}

// Copies the payable sum into next month's remainder; m_carried lets save keep this value over its
// own recomputation.
void TF_Karta::carryPayable() {
    gather();
    m_card.Ost_perenos = m_card.SummaVid;
    m_carried = true;
    showCard();
}

void TF_Karta::save() {
    // This guards every call, including the retry from resolveChangeElsewhere, so a closed month
    // or a viewing role never posts.
    if (!m_save->isEnabled())
        return;
    // The posting stores the card's own computation of what the fields hold, whether or not the
    // last field was left (a value put into a field without typing marks nothing as edited). The
    // one figure kept as shown is a remainder that "  -- >" set since the last recomputation.
    const bool carried = m_carried;
    const Money carriedRemainder = m_card.Ost_perenos;
    recalculate();
    // For example, SummaVid is 12 340 and "  -- >" sets Ost_perenos to 12 340. The recomputation
    // in save may write another remainder, and 12 340 is put back before posting.
    if (carried) {
        m_card.Ost_perenos = carriedRemainder;
        showCard();
    }
    const CardPosting posting = postOpenedSalaryCard(m_dm, m_key, m_card, m_preview, m_storedRow);
    // A save made elsewhere is settled first, before the outcome of this posting is looked at.
    if (posting.changedElsewhere || posting.esnChangedElsewhere) {
        resolveChangeElsewhere(posting);
        return;
    }
    switch (posting.outcome) {
    // Later months are offered for reposting before the dialog closes.
    case MonthWrite::Written:
        offerLaterMonths();
        accept();
        return;
    case MonthWrite::MonthClosed:
        // Closed on another workstation while the card was open: it can still be read, not saved.
        m_save->setEnabled(false);
        Dialogs::current().message(kCardMonthClosed);
        return;
    case MonthWrite::Failed:
        // Told already; the card stays as typed: the clerk may try again or leave.
        return;
    }
}

void TF_Karta::offerLaterMonths() {
    // The later months carry this month's remainder and count its income and tax in their
    // year-to-date tax: posted before this change, they are out of date until posted again.
    const std::vector<int> later = laterPostedMonths(m_dm, m_key);
    // Nothing to offer when no later month is posted.
    if (later.empty())
        return;
    QStringList names;
    for (int month : later)
        names << monthName(month);
    if (!Dialogs::current().confirm(kLaterMonthsPosted.arg(names.join(QStringLiteral(", "))),
                                    QStringLiteral("Внимание!")))
        return;
    // Reposts the later months and shows what became of each.
    Dialogs::current().message(laterMonthsText(repostLaterMonths(m_dm, m_key)));
}

void TF_Karta::resolveChangeElsewhere(const CardPosting& posting) {
    // The card's question names the last write; the social-tax row has its own fixed question.
    const QString question = posting.changedElsewhere
                                 ? kCardChangedElsewhere.arg(describeLastWrite(posting.lastWrite))
                                 : kCardEsnChangedElsewhere;
    if (Dialogs::current().confirm(question)) {
        // Saving over it is a choice made knowing of the other save: the rows as stored now are
        // the ones this save replaces (a third save meanwhile is asked about again).
        m_storedRow = readCardRows(m_dm, m_key);
        // This retries with the fresh snapshot as the rows being replaced. It goes through the
        // whole save again, recomputation included.
        save();
        return;
    }
    // Declining reloads the card as it is now stored and keeps what was typed visible as
    // differences.
    reloadKeepingTyped();
}

void TF_Karta::reloadKeepingTyped() {
    // The typed text of every editable box is remembered by name before load overwrites the boxes.
    QMap<QString, QString> typed;
    for (QLineEdit* box : m_boxes)
        if (!box->isReadOnly())
            typed.insert(box->objectName(), box->text());
    load();
    m_carried = false;
    QStringList differing;
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        QLineEdit* box = m_boxes.value(it.key());
        // The comparison is by text, so a box whose reloaded text differs from what was typed is
        // marked, and it also counts when only the formatting differs.
        const bool differs = box->text() != it.value();
        if (differs)
            differing << it.key();
        // The tooltip shows what was typed in a differing box; an equal box loses any earlier
        // tooltip.
        box->setToolTip(differs ? QStringLiteral("Вы ввели: ") + it.value() : QString());
    }
    markChanged(differing);
    // This is set after markChanged, so it replaces the changed-since-saved text.
    m_status->setText(kCardReloadedText);
}

// Escape and any other call of reject ask first; only the exit button skips the question.
void TF_Karta::reject() {
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"), QStringLiteral("Внимание!")))
        QDialog::reject();
}
