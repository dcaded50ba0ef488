// The page "Суммы ЕСН": the social-tax totals of the report period chosen in `ComboPer`.
#include "app/TF_Main.h"

#include "app/page_helpers.h"
#include "core/session.h"
#include "data/period_totals_store.h"
#include "data/working_period.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

namespace {

// Ties a box's object name and caption to the PeriodTotals member it shows. showPeriodTotals walks
// the same table, finds each box by name and reads the member through the pointer, so an entry
// added here is both laid out and filled.
struct TotalsField {
    const char* name;
    const char* caption;
    Money PeriodTotals::*member;
};

// The boxes of the page, in the order they stand.
const TotalsField kFields[] = {
    {"Zp", "З/п всего", &PeriodTotals::Zp},
    {"Baza", "База для ЕСН", &PeriodTotals::Baza},
    {"Baza_1900_vsego", "до 1966 гр: начислено", &PeriodTotals::Baza_1900_vsego},
    {"Baza_1900_vich", "до 1966 гр: вычеты", &PeriodTotals::Baza_1900_vich},
    {"Baza_1900_obl", "до 1966 гр: база", &PeriodTotals::Baza_1900_obl},
    {"Baza_1966_vsego", "после 1966: начислено", &PeriodTotals::Baza_1966_vsego},
    {"Baza_1966_vich", "после 1966: вычеты", &PeriodTotals::Baza_1966_vich},
    {"Baza_1966_obl", "после 1966: база", &PeriodTotals::Baza_1966_obl},
    {"Boln", "Больничные", &PeriodTotals::Boln},
    {"Boln2day", "Больничные (2 дня)", &PeriodTotals::Boln2day},
    {"Pos15", "Пособие до 1,5 лет", &PeriodTotals::Pos15},
    {"Pos3", "Пособие до 3 лет", &PeriodTotals::Pos3},
    {"Rod", "Пособие по родам", &PeriodTotals::Rod},
    {"Srok", "Пособие (ранние сроки)", &PeriodTotals::Srok},
    {"Komp", "Компенсация неисп. отпуска", &PeriodTotals::Komp},
    {"Vihod", "Выходное пособие", &PeriodTotals::Vihod},
    {"Death", "Пособие на погребение", &PeriodTotals::Death},
    {"Pens", "Пенсии", &PeriodTotals::Pens},
    {"Mat", "Мат. помощь", &PeriodTotals::Mat},
    {"Travm", "Травма", &PeriodTotals::Travm},
    {"DopVih", "Доп. выходные", &PeriodTotals::DopVih},
    {"All_vich", "Всего вычетов (без комп. неисп. отпуска)", &PeriodTotals::All_vich},
    {"FCC_vsego", "Начислено пособий за счет ФСС", &PeriodTotals::FCC_vsego},
    {"ZP_inv", "ЗП инвалидов", &PeriodTotals::ZP_inv},
    {"ZP_stol", "ЗП столовой", &PeriodTotals::ZP_stol},
    {"s14", "ПФР страх. (до 1966)", &PeriodTotals::s14},
    {"s12", "ПФР страх. (после 1966)", &PeriodTotals::s12},
    {"nak2", "ПФР накоп.", &PeriodTotals::nak2},
    {"s11", "ПФР страх. (3 гр.)", &PeriodTotals::s11},
    {"nak3", "ПФР накоп. (3 гр.)", &PeriodTotals::nak3},
    {"Str", "страховая часть", &PeriodTotals::Str},
    {"Nak", "накопительная часть", &PeriodTotals::Nak},
    {"SumTr", "всего трудовой пенсии", &PeriodTotals::SumTr},
    {"fed14", "Федеральный бюджет", &PeriodTotals::fed14},
    {"n28", "ПФР и бюджет", &PeriodTotals::n28},
    {"FFOMC", "ФФОМС", &PeriodTotals::FFOMC},
    {"TFOMC", "ТФОМС", &PeriodTotals::TFOMC},
    {"SumMedStrah", "всего 3,6%", &PeriodTotals::SumMedStrah},
    {"FCC", "ФСС", &PeriodTotals::FCC},
    {"FCC_NPiPS", "ФСС НИиПЗ", &PeriodTotals::FCC_NPiPS},
    {"Podoh", "Удержано подоходного налога", &PeriodTotals::Podoh},
};

// The rate captions, with the texts they have until the working year's rates are read, each
// beside the box it rates.
const struct {
    const char* name;
    const char* text;
    // Names the kFields entry whose row gets this rate label. A name matching no entry means the
    // label is never created.
    const char* beside;
} kRateLabels[] = {
    {"LabOldMan", "14 %", "s14"},   {"Lab_S_1", "12 %", "s12"},          {"Lab_N_1", "2 %", "nak2"},
    {"Lab_S_2", "11 %", "s11"},     {"Lab_N_2", "3 %", "nak3"},          {"Lab_FCC", "ФСС (4 %)", "FCC"},
    {"Lab_FFOMC", "ФФОМС (0,2 %)", "FFOMC"}, {"Lab_TFOMC", "ТФОМС (3,4 %)", "TFOMC"}, {"Lab_FedB", "14 %", "fed14"},
    {"Lab_FCC_NP", "ФСС НПиПЗ (1,7 %)", "FCC_NPiPS"}, {"Lab_OMC", "всего 3,6%", "SumMedStrah"},
};

} // namespace

// Assumes the page already has a layout. Adds to it, in order, the period combo, a right-aligned
// button row and the scrolling grid of totals.
void TF_Main::buildEsnTotalsPage(QWidget* page) {
    auto* period = new QComboBox(page);
    period->setObjectName(QStringLiteral("ComboPer"));
    period->addItems(reportPeriodEntries());
    // No period is selected at first, so every box shows "0" until the user picks an entry.
    // textActivated fires only on the user's choice, not on this call.
    period->setCurrentIndex(-1);
    page->layout()->addWidget(period);

    // The button that prints the page's totals (connected by the social-tax subsystem).
    auto* buttons = new QWidget(page);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch();
    auto* print = new QPushButton(QStringLiteral("  Суммы с этой страницы"), buttons);
    print->setObjectName(QStringLiteral("Btn_SumPage"));
    buttonRow->addWidget(print);
    page->layout()->addWidget(buttons);

    // The forty-one totals are taller than the page on a 768-pixel screen: they scroll, and the
    // main window keeps its size.
    auto* area = new QScrollArea(page);
    area->setObjectName(QStringLiteral("ScrollEsn"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* boxes = new QWidget(area);
    area->setWidget(boxes);
    auto* grid = new QGridLayout(boxes);
    // With 41 fields, (41 + 1) / 2 = 21 rows, so the first 21 fields fill the left group and the
    // other 20 fill the right one.
    const int perColumn = (int(std::size(kFields)) + 1) / 2;
    int i = 0;
    for (const TotalsField& f : kFields) {
        auto* box = new QLineEdit(QStringLiteral("0"), boxes);
        box->setObjectName(QString::fromLatin1(f.name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        // Each group takes three grid columns: caption, box and rate. For example, field 25 (s14)
        // lands in row 25 % 21 = 4 of column 25 / 21 * 3 = 3.
        const int column = (i / perColumn) * 3;
        auto* caption = new QLabel(QString::fromUtf8(f.caption), boxes);
        caption->setBuddy(box); // hidden with its box when the year has no third age group
        grid->addWidget(caption, i % perColumn, column);
        grid->addWidget(box, i % perColumn, column + 1);
        // The working year's rate beside the contribution it rates (set when the page is shown).
        for (const auto& l : kRateLabels)
            if (qstrcmp(l.beside, f.name) == 0) {
                auto* rate = new QLabel(QString::fromUtf8(l.text), boxes);
                rate->setObjectName(QString::fromLatin1(l.name));
                grid->addWidget(rate, i % perColumn, column + 2);
            }
        ++i;
    }
    page->layout()->addWidget(area);
    // The lambda captures the page, so the totals are written into this page's boxes and not into
    // whichever tab is current.
    connect(period, &QComboBox::textActivated, this, [this, page](const QString& entry) { showPeriodTotals(page, entry); });
}

// Does nothing without an open database. The chosen entry, the session's working year and the
// current employer select the totals.
void TF_Main::showPeriodTotals(QWidget* page, const QString& entry) {
    if (!m_dm || !m_dm->Database.isOpen())
        return;
    std::optional<PeriodTotals> totals;
    try {
        totals = periodTotalsForEntry(*m_dm, entry, session().year(), session().CurrOrg);
    } catch (const fb::DbError& e) {
        showReadFailure(QStringLiteral("суммы ЕСН за период"), e);
        return;
    }
    // Without totals for the entry, the boxes also keep what they showed before.
    if (!totals)
        return;
    for (const TotalsField& f : kFields)
        if (auto* box = page->findChild<QLineEdit*>(QString::fromLatin1(f.name)))
            box->setText(((*totals).*(f.member)).toString(2));
    repaint();
}
