/*
 * Builds and runs one employee's monthly ESN card dialog, in its commercial or health-care form.
 * Two tables tie each amount box and each funding-source box to fields of the card, stored-row,
 * year-to-date and source structs through member pointers. Because of this, one loop per direction
 * shows, collects and lays out the boxes. The constructor builds the widgets and looks up the
 * rates. Each non-spontaneous show reads the month into m_opening. Leaving a computed box
 * recomputes into m_figures, and save writes a CardRow against the row read at opening. If another
 * save wrote that row first, the user is asked whether to save over it.
 */
#include "taxes/esn_card/TF_Esn2.h"

#include "core/dialogs.h"
#include "app/enter_moves_focus.h"
#include "app/money_box.h"
#include "app/screen_fit.h"
#include "core/session.h"
#include "data/TDM.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using namespace esn;

namespace {

// The amount boxes, in the order of the form: the card's field, the stored row's column and the
// year-to-date twin (none for the contract pay; the extra days off have a twin that stays empty).
struct AmountBox {
    const char* name;
    const char* caption;
    // Member pointers let showOpening read the stored row and amounts() fill a CardAmounts in the
    // same loop over this table.
    Money CardAmounts::*card;
    Money EsnMonthAmounts::*stored;
    // A twin name without a twin member, as for DopVih, still makes a shown box. showOpening never
    // fills it, so it stays empty.
    const char* twinName;
    Money EsnYearToDate::*twin;
};

// Row i of this table is also index i of m_amounts and m_twins, because build pushes exactly one
// entry into each per row. Reordering it moves both the form and the Enter order. build, amountBox
// and isComputedBox find "Vsego", "Dogovor" and "Boln" by name, so renaming those entries changes
// behaviour.
const AmountBox kAmountBoxes[] = {
    {"Vsego", "начислено всего,   в т.ч. по договорам гражд.-прав. хар-ра", &CardAmounts::Vsego,
     &EsnMonthAmounts::Vsego, "VsegoY", &EsnYearToDate::Vsego},
    {"Dogovor", "по договорам, не обл. ФСС:", &CardAmounts::Dogovor, &EsnMonthAmounts::Dogovor, nullptr,
     nullptr},
    {"Boln", "больничные листы (все)", &CardAmounts::Boln, &EsnMonthAmounts::Boln, "BolnY",
     &EsnYearToDate::Boln},
    {"Boln2day", "2 дня за счет предприятия", &CardAmounts::Boln2day, &EsnMonthAmounts::Boln2day, "Boln2dayY",
     &EsnYearToDate::Boln2day},
    {"Pos15", "пособия по уходу до 1,5 лет", &CardAmounts::Pos15, &EsnMonthAmounts::Pos15, "Pos15Y",
     &EsnYearToDate::Pos15},
    {"Pos3", "пособия по уходу до 3 лет", &CardAmounts::Pos3, &EsnMonthAmounts::Pos3, "Pos3Y",
     &EsnYearToDate::Pos3},
    {"Rod", "выплаты по родам", &CardAmounts::Rod, &EsnMonthAmounts::Rod, "RodY", &EsnYearToDate::Rod},
    {"Srok", "ранние сроки беременности", &CardAmounts::Srok, &EsnMonthAmounts::Srok, "SrokY",
     &EsnYearToDate::Srok},
    {"Komp", "компенсация за неиспользованый отпуск при увольнении", &CardAmounts::Komp,
     &EsnMonthAmounts::Komp, "KompY", &EsnYearToDate::Komp},
    {"DopVih", "доп. выходной (дети-инв)", &CardAmounts::DopVih, &EsnMonthAmounts::DopVih, "DopVihY",
     nullptr},
    {"Vihod", "выходное пособие", &CardAmounts::Vihod, &EsnMonthAmounts::Vihod, "VihodY",
     &EsnYearToDate::Vihod},
    {"Mat", "мат. помощь (не облаг. по ЕСН до 3000 р. в год)", &CardAmounts::Mat, &EsnMonthAmounts::Mat,
     "MatY", &EsnYearToDate::Mat},
    {"Death", "материальная помощь (по смерти близких)", &CardAmounts::Death, &EsnMonthAmounts::Death,
     "DeathY", &EsnYearToDate::Death},
    {"Pens", "премия на пенсию", &CardAmounts::Pens, &EsnMonthAmounts::Pens, "PensY", &EsnYearToDate::Pens},
    {"Travm", "мат. помощь по травме", &CardAmounts::Travm, &EsnMonthAmounts::Travm, "TravmY",
     &EsnYearToDate::Travm},
};

// The health-care card's source boxes, FundingSources order: the first ten stand under the gross
// (after "из них:"), the last four under the sick pay.
struct SourceBox {
    const char* name;
    const char* caption;
    // Read twice by showOpening, once for this month and once for the earlier sources, and written
    // by sources().
    Money FundingSources::*source;
    const char* twinName;
};

// m_sources[i] matches entry i only because build calls addSources(0, 10) at Vsego before
// addSources(10, 14) at Boln, and Vsego comes first in kAmountBoxes. The commercial card makes
// none of these boxes, so m_sources stays empty there.
const SourceBox kSourceBoxes[] = {
    {"FOMC", "ФОМС", &FundingSources::FOMC, "FOMCY"},
    {"Budget", "Бюджет", &FundingSources::Budget, "BudgetY"},
    {"Plat_usl", "Платные услуги", &FundingSources::Plat_usl, "Plat_uslY"},
    {"Rod_talon", "Родовые талоны", &FundingSources::Rod_talon, "Rod_talonY"},
    {"Dispanser", "Диспансер", &FundingSources::Dispanser, "DispanserY"},
    {"Voenkomat", "Военкомат", &FundingSources::Voenkomat, "VoenkomatY"},
    {"Uchast", "Участковые", &FundingSources::Uchast, "UchastY"},
    {"Celev", "Целевые", &FundingSources::Celev, "CelevY"},
    {"Modern", "Модернизация", &FundingSources::Modern, "ModernY"},
    {"Soc_zn", "Социально-значимые", &FundingSources::Soc_zn, "Soc_znY"},
    {"Boln_fomc", "ФОМС", &FundingSources::Boln_fomc, "Boln_fomcY"},
    {"Boln_budget", "Бюджет", &FundingSources::Boln_budget, "Boln_budgetY"},
    {"Boln_plat_usl", "Платные услуги", &FundingSources::Boln_plat_usl, "Boln_plat_uslY"},
    {"Boln_DD", "Донорские дни", &FundingSources::Boln_DD, "Boln_DD_Year"},
};
// The split point of kSourceBoxes: entries 0 to 9 go under the gross, entries 10 to 13 under the
// sick pay.
constexpr size_t kPaySources = 10;

// What the two cards' windows differ in besides the sources.
struct WindowVariant {
    const char* objectName;
    const char* title;
    // Null keeps the table's own caption for Vsego, as the commercial variant does.
    const char* vsegoCaption;
    const char* dogovorCaption;
    const char* taxCaption;      // beside ST_13
    const char* withheldCaption; // beside Ud_real
    const char* taxBaseCaption;  // beside Oblag_13
    bool marksTaxpayerDeduction; // c103 turns red past the year's limit
    bool sickCalculationPayEditable; // B_S and O_S
    bool cancelAsks;                 // "Отказаться" asks before closing
    // Looked up by object name in activate. "Vsego" is an amount box; "FOMC" is a source box,
    // which exists only on the health-care card.
    const char* firstFocus;
};

// Both variants are function-local statics, so the returned reference stays valid. Any kind other
// than HealthCare gets the commercial variant.
const WindowVariant& variantOf(CardKind kind) {
    static const WindowVariant commercial{
        "F_Esn2",
        " Индивид. карточка учета сумм выплат и иных вознаграждений, ЕСН и налогового вычета",
        nullptr,
        "по договорам, не обл. ФСС:",
        "13%",
        "Реально удержано 13%",
        "Облагаемая ЗП",
        true,
        true,
        false,
        "Vsego"};
    static const WindowVariant healthCare{"F_Esn_zdrav", "-", "начислено ВСЕГО", "по договорам, не облагаемым ФСС:",
                                          "Исчисл. 13%", "Удержано 13%", "Обл. ЗП", false, false, true, "FOMC"};
    // For example, CardKind::Commercial gives "F_Esn2" and first focus on "Vsego".
    return kind == CardKind::HealthCare ? healthCare : commercial;
}

// The deduction codes a health-care card groups as "Стандартные скидки " (103 … 111); leaving
// them recomputes nothing there.
constexpr size_t kStandardDeductions = 5;

// Leading and trailing blanks are ignored, so " 12 " gives 12. Empty or non-numeric text gives 0,
// because QString::toInt returns 0 on failure.
int daysOf(const QLineEdit* box) {
    return box->text().trimmed().toInt();
}

QLineEdit* daysBox(QWidget* owner, const QString& name) {
    auto* box = new QLineEdit(owner);
    box->setObjectName(name);
    // Typing is limited to 0 to 99, and the maximum length of 2 keeps it to two digits.
    box->setValidator(new QIntValidator(0, 99, box));
    box->setMaxLength(2);
    box->setMaximumWidth(40);
    return box;
}

QSpinBox* daysSpin(QWidget* owner, const QString& name) {
    auto* spin = new QSpinBox(owner);
    spin->setObjectName(name);
    // The upper bound of 30 matches the 30-day limit that checkSickLeaveDays enforces. QSpinBox
    // clamps any setValue outside 0 to 30.
    spin->setRange(0, 30);
    return spin;
}

QLabel* redLabel(QWidget* owner, const QString& name, const QString& text) {
    auto* label = new QLabel(text, owner);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Starts hidden; activate shows it only when the working month's flag is set.
    label->hide();
    return label;
}

// A month flag that is set: any character but "0" (a flag that was never written is not set).
bool flagged(const QString& flags, int month) {
    const QChar flag = monthFlag(flags, month);
    return !flag.isNull() && flag != u'0';
}

} // namespace

TF_Esn2::TF_Esn2(TDM& dm, const Employee& employee, const QString& periodText, QWidget* parent)
    : TF_Esn2(dm, employee, periodText, CardKind::Commercial, parent) {}

TF_Esn2::TF_Esn2(TDM& dm, const Employee& employee, const QString& periodText, CardKind kind, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_kind(kind), m_employee(employee), m_year(session().year()),
      m_month(session().CurrMonth), m_employer(session().CurrOrg), m_periodText(periodText) {
    const WindowVariant& v = variantOf(m_kind);
    setObjectName(QString::fromLatin1(v.objectName));
    setWindowTitle(QString::fromUtf8(v.title));
    // Widgets must exist before anything reads or shows the month, since showOpening indexes the
    // vectors build fills.
    build();
    try {
        // An exception here leaves m_rates default-constructed. Per contributions_store.h, a
        // missing rate row gives zero rates without throwing and shows missingRatesMessage itself.
        m_rates = FindContributionRates(m_dm, m_employee.person, m_year, session().Org.typeNalog);
    } catch (const std::exception& error) {
        // Without rates every contribution computes as zero; the card can still be looked at.
        Dialogs::current().message(QString::fromUtf8(error.what()));
    }
    // Reached both when the lookup returns and when it throws a std::exception.
    m_dm.Temp.close();
}

void TF_Esn2::build() {
    m_fio = new QLabel(this);
    m_fio->setObjectName(QStringLiteral("FIO"));
    QFont bold = m_fio->font();
    bold.setBold(true);
    m_fio->setFont(bold);
    m_mesac = new QLabel(this);
    m_mesac->setObjectName(QStringLiteral("Mesac"));
    m_inval = redLabel(this, QStringLiteral("Inval"), QStringLiteral(" инвалид! "));
    m_upr = redLabel(this, QStringLiteral("Upr"), QStringLiteral(" упрощенное налогообл. "));

    // The controls are made in the order Enter walks through them.
    auto* amountsGrid = new QGridLayout;
    // Column 2 holds the year-to-date twins; row 0 is their heading.
    amountsGrid->addWidget(new QLabel(QStringLiteral("с начала года"), this), 0, 2);
    int row = 1;
    const WindowVariant& v = variantOf(m_kind);
    // Captures row by reference, so each source row lands directly below the amount row that
    // triggered it. The twin is taken with back() because sourceBox has just pushed it.
    const auto addSources = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            amountsGrid->addWidget(new QLabel(QString::fromUtf8(kSourceBoxes[i].caption), this), row, 0,
                                   Qt::AlignRight);
            amountsGrid->addWidget(sourceBox(this, i), row, 1);
            amountsGrid->addWidget(m_sourceTwins.back(), row, 2);
            ++row;
        }
    };
    for (const AmountBox& kind : kAmountBoxes) {
        const bool contract = qstrcmp(kind.name, "Dogovor") == 0;
        const bool gross = qstrcmp(kind.name, "Vsego") == 0;
        // The contract pay always takes the variant's caption. The gross takes it only when it is
        // non-null. For example, commercial Vsego has a null vsegoCaption and keeps the table
        // caption, while health-care Vsego shows "начислено ВСЕГО".
        const char* caption = contract ? v.dogovorCaption : gross && v.vsegoCaption ? v.vsegoCaption : kind.caption;
        amountsGrid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        QLineEdit* box = moneyBox(this, QString::fromLatin1(kind.name));
        amountsGrid->addWidget(box, row, 1);
        m_amounts.push_back(box);
        QLineEdit* twin = nullptr;
        if (kind.twinName) {
            twin = shownMoneyBox(this, QString::fromLatin1(kind.twinName));
            amountsGrid->addWidget(twin, row, 2);
        }
        // A null is pushed too, so m_twins stays index-aligned with kAmountBoxes.
        m_twins.push_back(twin);
        ++row;
        if (!healthCare())
            continue;
        if (gross) {
            // The gross is made of its sources (and the contract pay below them).
            amountsGrid->addWidget(new QLabel(QStringLiteral("из них:"), this), row++, 0);
            addSources(0, kPaySources);
        } else if (qstrcmp(kind.name, "Boln") == 0) {
            // The sick-pay sources (ФОМС, Бюджет, Платные услуги, Донорские дни) go under Boln.
            addSources(kPaySources, std::size(kSourceBoxes));
        }
    }

    m_dBoln = daysBox(this, QStringLiteral("D_boln"));
    m_dNozp = daysBox(this, QStringLiteral("D_nozp"));
    m_bD = daysSpin(this, QStringLiteral("B_D"));
    m_bS = moneyBox(this, QStringLiteral("B_S"));
    m_oD = daysSpin(this, QStringLiteral("O_D"));
    m_oS = moneyBox(this, QStringLiteral("O_S"));
    // The health-care card shows the stored figures of the sick-leave and vacation calculations
    // and writes them back unchanged.
    m_bS->setReadOnly(!v.sickCalculationPayEditable);
    m_oS->setReadOnly(!v.sickCalculationPayEditable);
    auto* days = new QGridLayout;
    days->addWidget(new QLabel(QStringLiteral("кол-во дней по нетрудоспобоности"), this), 0, 0);
    days->addWidget(m_dBoln, 0, 1);
    days->addWidget(new QLabel(QStringLiteral("кол-во дней отпуска без сохр. ЗП"), this), 1, 0);
    days->addWidget(m_dNozp, 1, 1);
    days->addWidget(new QLabel(QStringLiteral("расчет больн. листа:"), this), 2, 0);
    days->addWidget(m_bD, 2, 1);
    days->addWidget(m_bS, 2, 2);
    days->addWidget(new QLabel(QStringLiteral("расчет отпуска:"), this), 3, 0);
    days->addWidget(m_oD, 3, 1);
    days->addWidget(m_oS, 3, 2);

    // The health-care card sets the standard deductions 103 … 111 apart from the others.
    auto* deductionsGroup = new QGroupBox(QStringLiteral("Скидки на 13%"), this);
    auto* deductionsGrid = new QGridLayout(deductionsGroup);
    QGroupBox* standardGroup = nullptr;
    QGridLayout* standardGrid = nullptr;
    if (healthCare()) {
        standardGroup = new QGroupBox(QStringLiteral("Стандартные скидки "), this);
        standardGrid = new QGridLayout(standardGroup);
        deductionsGroup->setTitle(QString());
    }
    // One box per deduction code, at the same index as in kDeductionCodes, laid out in columns of
    // nine. Commercial example: i 0 to 8 fill columns 0 and 1, and i 9 to 16 fill columns 2 and 3,
    // rows 0 to 7.
    for (size_t i = 0; i < kDeductionCodes.size(); ++i) {
        const QString code = QString::number(kDeductionCodes[i]);
        // Only the health-care card has standardGroup, so on the commercial card no code counts as
        // standard.
        const bool standard = standardGroup && i < kStandardDeductions;
        QGroupBox* group = standard ? standardGroup : deductionsGroup;
        QGridLayout* grid = standard ? standardGrid : deductionsGrid;
        // Positions restart at zero in the second group. For example, i = 5 gives at 0 (row 0),
        // and i = 14 gives at 9 (row 0, column 2).
        const size_t at = standardGroup && !standard ? i - kStandardDeductions : i;
        m_deductions[i] = moneyBox(group, QStringLiteral("c") + code);
        const int r = int(at % 9);
        const int c = int(at / 9) * 2;
        grid->addWidget(new QLabel(code, group), r, c);
        grid->addWidget(m_deductions[i], r, c + 1);
    }
    // Created here but placed last in the results grid, as the only editable box there.
    m_udReal = moneyBox(this, QStringLiteral("Ud_real"));

    m_stNak = shownMoneyBox(this, QStringLiteral("ST_Nak"));
    m_stStr = shownMoneyBox(this, QStringLiteral("ST_str"));
    m_stFcc = shownMoneyBox(this, QStringLiteral("ST_FCC"));
    m_stFfomc = shownMoneyBox(this, QStringLiteral("ST_FFOMC"));
    m_stTfomc = shownMoneyBox(this, QStringLiteral("ST_TFOMC"));
    m_oblag13 = shownMoneyBox(this, QStringLiteral("Oblag_13"));
    m_st13 = shownMoneyBox(this, QStringLiteral("ST_13"));
    auto* results = new QGridLayout;
    // Each caption sits in column 0 beside its computed box. The income-tax captions come from the
    // variant.
    const std::pair<const char*, QLineEdit*> shown[] = {
        {"пенсия: страх.", m_stNak}, {"накоп.", m_stStr},          {"ФСС", m_stFcc}, {"ФФОМС", m_stFfomc},
        {"ТФОМС", m_stTfomc},        {v.taxBaseCaption, m_oblag13}, {v.taxCaption, m_st13}};
    int at = 0;
    for (const auto& [caption, box] : shown) {
        results->addWidget(new QLabel(QString::fromUtf8(caption), this), at, 0);
        results->addWidget(box, at, 1);
        ++at;
    }
    // The withheld tax goes on the row after the last shown pair.
    results->addWidget(new QLabel(QString::fromUtf8(v.withheldCaption), this), at, 0);
    results->addWidget(m_udReal, at, 1);

    m_ok = new QPushButton(QStringLiteral("Сохранить"), this);
    m_ok->setObjectName(QStringLiteral("Btn_Ok"));
    // Without auto-default, Enter in a box does not press Сохранить or Отказаться; EnterMovesFocus
    // handles it instead.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TF_Esn2::save);
    m_cancel = new QPushButton(QStringLiteral("Отказаться"), this);
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    m_cancel->setAutoDefault(false);
    // The commercial button closes at once. Esc still reaches the reject override, which always
    // asks before closing.
    if (v.cancelAsks)
        connect(m_cancel, &QPushButton::clicked, this, &TF_Esn2::reject);
    else
        connect(m_cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });

    auto* header = new QHBoxLayout;
    header->addWidget(m_fio);
    header->addWidget(m_inval);
    header->addWidget(m_upr);
    header->addStretch();
    header->addWidget(m_mesac);

    auto* right = new QVBoxLayout;
    right->addLayout(days);
    if (standardGroup)
        right->addWidget(standardGroup);
    right->addWidget(deductionsGroup);
    right->addLayout(results);
    right->addStretch();

    auto* body = new QHBoxLayout;
    // The amounts start at the top, level with the days beside them.
    auto* left = new QVBoxLayout;
    left->addLayout(amountsGrid);
    left->addStretch();
    body->addLayout(left);
    body->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(scrolledContents(this));
    layout->addLayout(header);
    layout->addLayout(body);
    layout->addLayout(buttons);

    // Applies to every child present now; all boxes, including the source boxes, are already made.
    EnterMovesFocus::install(this);
    // Installed after the Enter filter, so this one sees the keys first: "*" saves, and leaving
    // an amount or deduction box recomputes.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TF_Esn2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show caused by the program re-reads the month. A spontaneous show from the window
    // system, such as restoring a minimized window, keeps what was typed.
    if (!event->spontaneous())
        activate();
}

void TF_Esn2::activate() {
    m_fio->setText(m_employee.fio);
    m_mesac->setText(m_periodText);
    // Both flags are read for the card's month only, from the employee's yearly flag strings.
    m_inval->setVisible(flagged(m_employee.person.isInvalid, m_month));
    m_upr->setVisible(flagged(m_employee.person.uprNalog, m_month));
    // Reading overwrites every box. Focus is set afterwards, so the first box gets focus on the
    // fresh values.
    readMonth();
    if (auto* first = findChild<QLineEdit*>(QString::fromLatin1(variantOf(m_kind).firstFocus)))
        first->setFocus();
}

void TF_Esn2::readMonth() {
    try {
        // If this throws, m_opening keeps its previous contents and the boxes keep their text.
        m_opening = openCard(m_dm, m_employee.idn, m_year, m_month, m_employer, m_kind);
        // Shown before recomputing, because recompute reads its inputs from the boxes.
        showOpening();
        // A month already closed opens read-only for saving, but it still recomputes.
        m_ok->setEnabled(!m_opening.closed);
        recompute();
    } catch (const std::exception& error) {
        // What the card would save was never read: saving now could wipe the stored month.
        Dialogs::current().message(QString::fromUtf8(error.what()));
        m_ok->setEnabled(false);
    }
    // Closed whether the read succeeded or was caught.
    m_dm.Temp.close();
}

void TF_Esn2::showOpening() {
    const std::optional<EsnMonthAmounts>& stored = m_opening.stored;
    for (size_t i = 0; i < std::size(kAmountBoxes); ++i) {
        // With no stored row, every amount shows 0.00 while its twin still shows the earlier
        // year-to-date figure.
        m_amounts[i]->setText((stored ? (*stored).*kAmountBoxes[i].stored : Money()).toString(2));
        if (m_twins[i] && kAmountBoxes[i].twin)
            m_twins[i]->setText((m_opening.earlier.*kAmountBoxes[i].twin).toString(2));
    }
    // The kept gross and sick pay are reset from the stored row on every read, dropping anything
    // typed before.
    m_grossWithoutSources = stored ? stored->Vsego : Money();
    m_sickPayWithoutSources = stored ? stored->Boln : Money();
    // Loops zero times on the commercial card.
    for (size_t i = 0; i < m_sources.size(); ++i) {
        m_sources[i]->setText((m_opening.sources.*kSourceBoxes[i].source).toString(2));
        m_sourceTwins[i]->setText((m_opening.earlierSources.*kSourceBoxes[i].source).toString(2));
    }
    for (size_t i = 0; i < m_deductions.size(); ++i)
        m_deductions[i]->setText(m_opening.deductions[i].toString(2));
    m_udReal->setText(m_opening.udReal.toString(2));
    // With no stored row, the day boxes are left empty rather than showing 0.
    m_dBoln->setText(stored ? QString::number(stored->DaysBoln) : QString());
    m_dNozp->setText(stored ? QString::number(stored->DaysNoZp) : QString());
    m_bD->setValue(stored ? stored->D_B : 0);
    m_bS->setText((stored ? stored->S_B : Money()).toString(2));
    m_oD->setValue(stored ? stored->D_O : 0);
    m_oS->setText((stored ? stored->S_O : Money()).toString(2));
}

CardAmounts TF_Esn2::amounts() const {
    CardAmounts a;
    for (size_t i = 0; i < std::size(kAmountBoxes); ++i)
        a.*kAmountBoxes[i].card = boxAmount(m_amounts[i]);
    for (size_t i = 0; i < m_deductions.size(); ++i)
        a.deductions[i] = boxAmount(m_deductions[i]);
    return a;
}

FundingSources TF_Esn2::sources() const {
    FundingSources f;
    for (size_t i = 0; i < m_sources.size(); ++i)
        f.*kSourceBoxes[i].source = boxAmount(m_sources[i]);
    return f;
}

// Must be called in kSourceBoxes order, so m_sources and m_sourceTwins stay aligned with the
// table.
QLineEdit* TF_Esn2::sourceBox(QWidget* owner, size_t index) {
    QLineEdit* box = moneyBox(owner, QString::fromLatin1(kSourceBoxes[index].name));
    m_sources.push_back(box);
    m_sourceTwins.push_back(shownMoneyBox(owner, QString::fromLatin1(kSourceBoxes[index].twinName)));
    return box;
}

// A linear search by table name. It returns null for a name the table lacks; the names passed in
// this file are all in the table.
QLineEdit* TF_Esn2::amountBox(const char* name) const {
    for (size_t i = 0; i < std::size(kAmountBoxes); ++i)
        if (qstrcmp(kAmountBoxes[i].name, name) == 0)
            return m_amounts[i];
    return nullptr;
}

// Rewrites both the gross and the sick-pay boxes each time. The gross is made by healthCareGross
// from the sources, the contract box and the kept gross; the sick pay is made from the sources and
// the kept sick pay.
void TF_Esn2::totalFromSources() {
    const FundingSources f = sources();
    QLineEdit* gross = amountBox("Vsego");
    QLineEdit* sickPay = amountBox("Boln");
    gross->setText(healthCareGross(f, boxAmount(amountBox("Dogovor")), m_grossWithoutSources).toString(2));
    sickPay->setText(healthCareSickPay(f, m_sickPayWithoutSources).toString(2));
}

void TF_Esn2::checkSickLeaveDays() {
    // For example, 20 sick days leave 10. A sick-leave calculation of 12 days fails and shows the
    // message; 10 days passes.
    if (30 - daysOf(m_dBoln) >= m_bD->value())
        return;
    Dialogs::current().message(
        QStringLiteral("Количество дней не может быть больше чем \"30-кол-во дней по нетрудоспособности\""));
    // Deferred, so focus returns to B_D after the focus change that triggered the check has
    // finished.
    QTimer::singleShot(0, m_bD, [this] { m_bD->setFocus(); });
}

void TF_Esn2::recompute() {
    // Only the amount boxes, opening data, rates and session values go in. On the health-care card
    // the gross box already holds the sum from its sources, because eventFilter calls
    // totalFromSources first.
    m_figures = computeCard(amounts(), m_opening.earlier, m_opening.earlierTax, m_rates, m_year, m_month,
                            session().Org.idnEsn);
    const Contributions& c = m_figures.contributions;
    m_stNak->setText(pensionInsuranceText(c));
    m_stStr->setText(pensionFundedText(c));
    m_stFcc->setText(c.FCC.toString(2));
    m_stFfomc->setText(c.FFOMC.toString(2));
    m_stTfomc->setText(c.TFOMC.toString(2));
    m_oblag13->setText(m_figures.monthTaxBase.toString(2));
    m_st13->setText(m_figures.computedTax);
    // The taxpayer's own deduction ends once the year's income passes the limit: the box turns
    // red to say so; its amount is left to the user.
    if (!variantOf(m_kind).marksTaxpayerDeduction)
        return;
    // The first deduction box is the one that can be marked.
    QLineEdit* c103 = m_deductions.front();
    QPalette palette = c103->palette();
    palette.setColor(QPalette::Base, m_figures.taxpayerDeductionMarked
                                         ? QColor(Qt::red)
                                         : this->palette().color(QPalette::Base));
    c103->setPalette(palette);
}

void TF_Esn2::save() {
    // Guards the "*" path as well as the button, so a closed or unread month is never saved.
    if (!m_ok->isEnabled())
        return;
    // The contributions and the tax are those of the amounts as they are now.
    recompute();
    CardRow row;
    row.idn = m_employee.idn;
    row.year = m_year;
    row.month = m_month;
    row.employer = m_employer;
    row.amounts = amounts();
    row.contributions = m_figures.contributions;
    row.daysBoln = daysOf(m_dBoln);
    row.daysNoZp = daysOf(m_dNozp);
    row.sickDays = m_bD->value();
    row.sickPay = boxAmount(m_bS);
    row.vacationDays = m_oD->value();
    row.vacationPay = boxAmount(m_oS);
    row.udReal = boxAmount(m_udReal);
    row.computedTax = m_figures.computedTax;
    // The commercial card leaves row.sources default.
    if (healthCare())
        row.sources = sources();
    bool changedElsewhere = false;
    // The row read at opening is passed as the one this save replaces. A change detected elsewhere
    // takes precedence over the write result.
    const MonthWrite written = saveOpenedCard(m_dm, row, m_opening.storedRow, changedElsewhere);
    if (changedElsewhere) {
        resolveChangeElsewhere();
        return;
    }
    switch (written) {
    case MonthWrite::Written:
        accept();
        return;
    case MonthWrite::MonthClosed:
        // Closed on another workstation while the card was open: it can still be read, not saved.
        m_ok->setEnabled(false);
        Dialogs::current().message(kEsnMonthClosed);
        return;
    case MonthWrite::Failed:
        // Told already; the window stays with everything typed.
        return;
    }
}

void TF_Esn2::resolveChangeElsewhere() {
    // On yes, the stored row is read again and save runs again. A further change in between asks
    // once more, through the same path.
    if (Dialogs::current().confirm(kEsnChangedElsewhere)) {
        // Saving over it is a choice made knowing of the other save: the row as stored now is the
        // one this save replaces (a third save meanwhile is asked about again).
        m_opening.storedRow = readStoredRow(m_dm, esnRowKey(m_employee.idn, m_year, m_month, m_employer));
        save();
        return;
    }
    // On no, the month is read again and nothing is saved.
    reloadKeepingTyped();
}

void TF_Esn2::reloadKeepingTyped() {
    QList<QLineEdit*> boxes;
    // Read-only boxes are skipped; their text is computed or shown, not typed.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (!box->isReadOnly())
            boxes << box;
    QHash<QLineEdit*, QString> typed;
    for (QLineEdit* box : boxes)
        typed.insert(box, box->text());
    readMonth();
    for (QLineEdit* box : boxes) {
        const QString entered = typed.value(box);
        // For example, typed 1000.00 but reread 900.00 shows 900.00 with the hint "Вы ввели:
        // 1000.00". A box that matches has its hint cleared. If readMonth fails, the boxes keep
        // their text and no hint appears.
        box->setToolTip(box->text() != entered ? QStringLiteral("Вы ввели: ") + entered : QString());
    }
}

void TF_Esn2::reject() {
    // Reached by Esc, and on the health-care card also by Отказаться.
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?")))
        QDialog::reject();
}

bool TF_Esn2::isComputedBox(QObject* watched) const {
    // Leaving the contract pay or a standard deduction of the health-care card recomputes nothing.
    for (size_t i = 0; i < m_amounts.size(); ++i)
        if (watched == m_amounts[i])
            return !(healthCare() && qstrcmp(kAmountBoxes[i].name, "Dogovor") == 0);
    // Source boxes always recompute. Boxes in none of the three lists, such as the day boxes and
    // Ud_real, never do.
    for (QLineEdit* box : m_sources)
        if (watched == box)
            return true;
    for (size_t i = 0; i < m_deductions.size(); ++i)
        if (watched == m_deductions[i])
            return !(healthCare() && i < kStandardDeductions);
    return false;
}

bool TF_Esn2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == u"*") {
        // The first letter of the question is a Latin C, as the office has always seen it.
        if (m_ok->isEnabled() && Dialogs::current().confirm(QStringLiteral("Cохранить?")))
            save();
        // "*" is consumed in every child, even when saving is off, so it is never typed into a
        // box.
        return true;
    }
    if (event->type() == QEvent::FocusOut && isComputedBox(watched)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // The text is normalised to two decimals before anything reads it again.
        box->setText(boxAmount(box).toString(2));
        if (healthCare()) {
            // A gross or sick pay typed while its sources are empty is the amount kept; with
            // sources it gives way to their sum.
            const FundingSources f = sources();
            // Example: all pay sources are empty and 5000 is typed into the gross. 5000 becomes
            // the kept gross, and totalFromSources rebuilds the gross from it. Once a source has
            // an amount, a typed gross is not kept, and the next rebuild replaces it.
            if (box == amountBox("Vsego") && !hasPaySources(f))
                m_grossWithoutSources = boxAmount(box);
            if (box == amountBox("Boln") && !hasSickPaySources(f))
                m_sickPayWithoutSources = boxAmount(box);
            totalFromSources();
        }
        recompute();
    }
    // The sick-leave day check runs only on the health-care card.
    if (event->type() == QEvent::FocusOut && healthCare() && watched == m_bD)
        checkSickLeaveDays();
    // Every other event is passed on, so the Enter filter and the widgets still receive it.
    return QDialog::eventFilter(watched, event);
}
