/*
 * Shows the work periods of one employee for the session's year and employer, and edits them in a
 * panel under the list. The constructor builds the grid, the buttons and the hidden panel, and
 * reload fills the grid from staj::loadPeriods. Add and Change call openPanel, which fills the
 * fields and shows the panel. savePeriod reads the fields back through typedPeriod, writes them in
 * one unit, reloads the grid and hides the panel. m_editing and m_editedNumber carry the panel's
 * state from openPanel to savePeriod. An event filter on the panel's fields reacts to the "*" key
 * and to leaving certain fields.
 */
#include "personnel/staj/TF_Staj.h"

#include "app/date_box.h"
#include "app/enter_moves_focus.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The failure texts are handed to runUnit with the unit they belong to.
const QString kNoRights = QStringLiteral("У Вас нет прав на изменение данных!");
const QString kAddFailed = QStringLiteral("При сохранении записи стажа произошла ошибка. Совершен откат.");
const QString kChangeFailed = QStringLiteral("При сохранении стажа произошла ошибка. Совершен откат.");
const QString kDeleteFailed =
    QStringLiteral("Во время выполнения проводки произошла непредвиденная ошибка!\r\nСовершен откат.");

// Each entry gives a database column, its header caption and a width, in the order the grid shows
// them.
const QList<GridColumn> kColumns = {
    {QStringLiteral("DATE_BEGIN"), QStringLiteral("начало"), 80}, {QStringLiteral("DATE_END"), QStringLiteral("конец"), 80},
    {QStringLiteral("TERR_USL"), QStringLiteral("Терр. усл."), 70}, {QStringLiteral("OSOB_USL"), QStringLiteral("Особ.усл."), 70},
    {QStringLiteral("ITS_OSN"), QStringLiteral("ИТС-осн."), 70},   {QStringLiteral("ITS_DOP1"), QStringLiteral("мес."), 40},
    {QStringLiteral("ITS_DOP2"), QStringLiteral("дней"), 40},      {QStringLiteral("ITS_DOP3"), QStringLiteral("Дополн."), 80},
    {QStringLiteral("VIS_OSN"), QStringLiteral("Выс.-осн."), 70},  {QStringLiteral("VIS_DOP1"), QStringLiteral("часов"), 45},
    {QStringLiteral("VIS_DOP2"), QStringLiteral("минут"), 45},     {QStringLiteral("KOD_SPIS"), QStringLiteral("Код списка"), 110},
};

// A maxLength of 0 or less leaves QLineEdit's default limit in place.
QLineEdit* line(QWidget* owner, const char* name, int maxLength = 0) {
    auto* e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The box is editable, so a value outside the list can be typed. Index -1 leaves it empty until
// fillFields sets a text.
QComboBox* combo(QWidget* owner, const char* name, const QStringList& items) {
    auto* c = new QComboBox(owner);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

// With auto-default off, no button becomes the dialog's default when it has focus, so Enter does
// not press a button.
QPushButton* button(QWidget* owner, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// An empty or non-integer text gives 0: " 12 " gives 12, and "1,5" gives 0.
int wholeNumber(const QLineEdit* e) { return e->text().trimmed().toInt(); }

} // namespace

// m_scope is fixed from the session when the dialog is built. Every read and write of this dialog
// uses that person, year and employer.
TF_Staj::TF_Staj(TDM& dm, int idn, const QString& reportingPeriod, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_scope{idn, session().year(), session().CurrOrg},
      m_reportingPeriod(reportingPeriod) {
    setObjectName(QStringLiteral("F_Staj"));
    setWindowTitle(u'"' + session().Org.shortName.trimmed() + QStringLiteral("\" : ") + session().CurrYear +
                   QStringLiteral(" год: стаж - ") + staj::employeeName(dm, idn));
    auto* column = new QVBoxLayout(this);

    m_model.setColumns(kColumns);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(&m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab leaves the list
    m_grid->verticalHeader()->setVisible(false);
    column->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* ins = button(this, "Btn_Ins", QStringLiteral("Добавить запись"));
    m_change = button(this, "Btn_Change", QStringLiteral("Изменить запись"));
    auto* del = button(this, "Btn_Delete", QStringLiteral(" Удалить запись"));
    auto* lgot = button(this, "Btn_Lgot", QStringLiteral("Льготный стаж"));
    lgot->setEnabled(false);
    m_ok = button(this, "Btn_OK", QStringLiteral("Сохранить и выйти"));
    for (QPushButton* b : {ins, m_change, del, lgot, m_ok})
        buttons->addWidget(b);
    column->addLayout(buttons);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel_Edit"));
    auto* form = new QGridLayout(m_panel);
    m_begin = new DateBox(m_panel);
    m_begin->setObjectName(QStringLiteral("DateEdit1"));
    m_end = new DateBox(m_panel);
    m_end->setObjectName(QStringLiteral("DateEdit2"));
    m_terr = line(m_panel, "E_Terr", 7);
    m_osob = combo(m_panel, "Combo_OSOB", staj::specialConditionCodes());
    m_its = line(m_panel, "ITS", 7);
    m_kolDays = line(m_panel, "E_KOL_DAYS", 4);
    m_itsMes = line(m_panel, "E_ITS_MES", 2);
    m_itsDays = line(m_panel, "E_ITS_DAYS", 2);
    m_deti = combo(m_panel, "Combo_Deti", staj::additionalGrounds());
    m_kod = combo(m_panel, "Combo_Kod", staj::specialListCodes());
    m_visOsn = line(m_panel, "E_VIS_OSN", 7);
    m_visHour = line(m_panel, "E_VIS_HOUR", 2);
    m_visMin = line(m_panel, "E_VIS_MIN", 2);
    m_podr = combo(m_panel, "Podr", staj::departments());
    m_prof = combo(m_panel, "Prof", staj::professions());
    // The caption is left empty here because openPanel sets it each time, so Add and Change show
    // different texts.
    m_save = button(m_panel, "Btn_Save_Staj", QString());
    auto* cancel = button(m_panel, "Btn_Cancel", QStringLiteral(" Отказаться от записи стажа"));
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), m_panel); };
    int r = 0;
    form->addWidget(label("Начало стажа"), r, 0);
    form->addWidget(m_begin, r, 1);
    form->addWidget(label("Конец стажа"), r, 2);
    form->addWidget(m_end, r++, 3);
    form->addWidget(label("Территориальные условия"), r, 0);
    form->addWidget(m_terr, r, 1);
    form->addWidget(label("Особые условия"), r, 2);
    form->addWidget(m_osob, r++, 3);
    form->addWidget(label("ИТС основание"), r, 0);
    form->addWidget(m_its, r, 1);
    form->addWidget(label("Количество рабочих дней в периоде"), r, 2);
    form->addWidget(m_kolDays, r++, 3);
    auto* service = new QHBoxLayout;
    service->addWidget(label("Льготный стаж:   месяцев"));
    service->addWidget(m_itsMes);
    service->addWidget(label("дней"));
    service->addWidget(m_itsDays);
    form->addLayout(service, r, 0, 1, 2);
    form->addWidget(label("ИТС дополнение"), r, 2);
    form->addWidget(m_deti, r++, 3);
    form->addWidget(label("КПС:"), r, 0);
    form->addWidget(m_kod, r, 1);
    form->addWidget(label("Выслуга лет -  основание"), r, 2);
    form->addWidget(m_visOsn, r++, 3);
    auto* years = new QHBoxLayout;
    years->addWidget(label("Выслуга:"));
    years->addWidget(m_visHour);
    years->addWidget(m_visMin);
    form->addLayout(years, r++, 0, 1, 2);
    form->addWidget(label("Подразделение:"), r, 0);
    form->addWidget(m_podr, r, 1);
    form->addWidget(label("Профессия:"), r, 2);
    form->addWidget(m_prof, r++, 3);
    form->addWidget(m_save, r, 1);
    form->addWidget(cancel, r, 3);
    column->addWidget(m_panel);
    // The panel stays hidden until openPanel. Several handlers below act only while it is visible.
    m_panel->setVisible(false);

    connect(ins, &QPushButton::clicked, this, &TF_Staj::addPeriod);
    connect(m_change, &QPushButton::clicked, this, &TF_Staj::changePeriod);
    connect(del, &QPushButton::clicked, this, &TF_Staj::deletePeriod);
    connect(m_ok, &QPushButton::clicked, this, &TF_Staj::saveAndClose);
    connect(m_save, &QPushButton::clicked, this, &TF_Staj::savePeriod);
    connect(cancel, &QPushButton::clicked, this, &TF_Staj::cancelEdit);
    // Any change of a field, typed or picked from the calendar, lets the period be saved.
    const auto enableSave = [this] { m_save->setEnabled(true); };
    for (DateBox* d : {m_begin, m_end})
        connect(d, &DateBox::changed, this, enableSave);
    for (QLineEdit* e : {m_terr, m_its, m_kolDays, m_itsMes, m_itsDays, m_visOsn, m_visHour, m_visMin})
        connect(e, &QLineEdit::textEdited, this, enableSave);
    for (QComboBox* c : {m_osob, m_deti, m_kod, m_podr, m_prof})
        connect(c, &QComboBox::currentTextChanged, this, enableSave);
    // Leaving some fields acts, and "*" in any field offers to save.
    for (QWidget* w : m_panel->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
            w->installEventFilter(this);
    EnterMovesFocus::install(this);

    // The grid is filled before focus is set, and the dialog opens with focus on the Change
    // button.
    reload();
    m_change->setFocus();
}

// The current row is read after the load and before setTable replaces the model's rows, then
// clamped to the new size. For example, row 4 selected and 4 rows left after a delete selects row
// 3. With no current index the first row is selected.
void TF_Staj::reload() {
    const fb::Table periods = staj::loadPeriods(m_dm, m_scope);
    const int keep = currentRow();
    m_model.setTable(periods);
    if (m_model.rowCount() > 0)
        m_grid->selectRow(std::clamp(keep, 0, m_model.rowCount() - 1));
}

int TF_Staj::currentRow() const {
    // With no current index, the first row counts as current whenever the list has rows. -1 means
    // the list is empty, and every caller returns on it.
    const QModelIndex i = m_grid->selectionModel() ? m_grid->selectionModel()->currentIndex() : QModelIndex();
    return i.isValid() ? i.row() : (m_model.rowCount() > 0 ? 0 : -1);
}

// The user name must match exactly, case included. Any other user sees the no-rights message and
// nothing is changed.
bool TF_Staj::mayChange() const {
    const QString user = session().UserName;
    if (user == u"Admin" || user == u"Kadry")
        return true;
    Dialogs::current().message(kNoRights);
    return false;
}

void TF_Staj::addPeriod() {
    if (!mayChange())
        return;
    // lastEnd is the end of the last grid row, in the order loadPeriods returns, and stays empty
    // when there are no periods. newPeriodDates derives the new dates from it, the year, the
    // employer, the reporting period and today's date.
    std::optional<QDate> lastEnd;
    if (!periods().rows.empty())
        lastEnd = staj::periodAt(periods(), int(periods().rows.size()) - 1).end;
    staj::WorkPeriod fresh;
    std::tie(fresh.begin, fresh.end) = staj::newPeriodDates(lastEnd, m_scope.year, m_scope.employer,
                                                            m_reportingPeriod, QDate::currentDate());
    openPanel(Editing::Adding, fresh, QStringLiteral(" Добавить запись о стаже"));
}

void TF_Staj::changePeriod() {
    if (!mayChange())
        return;
    const int row = currentRow();
    if (row < 0)
        return;
    // openPanel keeps the row's period number in m_editedNumber, so the change is written to that
    // record and not added as a new one.
    openPanel(Editing::Changing, staj::periodAt(periods(), row), QStringLiteral(" Сохранить и выйти"));
}

void TF_Staj::deletePeriod() {
    if (!mayChange())
        return;
    const int row = currentRow();
    if (row < 0)
        return;
    const staj::WorkPeriod p = staj::periodAt(periods(), row);
    if (!Dialogs::current().confirm(QStringLiteral("Внимание, откат будет невозможен!"),
                                    QStringLiteral("Удалить запись о периоде ") + p.begin.toString(u"dd.MM.yyyy") +
                                        u' ' + p.end.toString(u"dd.MM.yyyy") + u'?'))
        return;
    // The delete is made by the period's number, not by its grid row. The grid is reloaded whether
    // or not the unit succeeded.
    m_dm.runUnit([&](UnitOfWork& unit) { staj::removePeriod(unit, m_scope, p.number); }, kDeleteFailed);
    reload();
}

void TF_Staj::openPanel(Editing editing, const staj::WorkPeriod& period, const QString& saveCaption) {
    m_editing = editing;
    m_editedNumber = period.number;
    fillFields(period);
    m_save->setText(saveCaption);
    // Save is disabled after fillFields on purpose. setCurrentText on the combo boxes emits
    // currentTextChanged, which would otherwise enable Save before the clerk changed anything.
    m_save->setEnabled(false);
    m_panel->setVisible(true);
    m_begin->setFocus();
}

void TF_Staj::closePanel() {
    // With m_editing back at None, a later savePeriod, for example through "*", writes nothing.
    m_editing = Editing::None;
    m_panel->setVisible(false);
    m_ok->setFocus();
}

void TF_Staj::cancelEdit() { closePanel(); }

void TF_Staj::fillFields(const staj::WorkPeriod& p) {
    // Zero is shown as an empty field, and wholeNumber reads an empty field back as 0, so zeros
    // survive an edit unchanged.
    const auto number = [](int n) { return n ? QString::number(n) : QString(); };
    m_begin->setDate(p.begin);
    m_end->setDate(p.end);
    m_terr->setText(p.terrUsl);
    m_osob->setCurrentText(p.osobUsl);
    m_its->setText(p.itsOsn);
    // A period does not store its working days. The field starts empty and only feeds
    // workingDaysLeft.
    m_kolDays->clear();
    m_itsMes->setText(number(p.itsDop1));
    m_itsDays->setText(number(p.itsDop2));
    m_deti->setCurrentText(p.itsDop3);
    m_kod->setCurrentText(p.kodSpis);
    m_visOsn->setText(p.visOsn);
    m_visHour->setText(number(p.visDop1));
    m_visMin->setText(number(p.visDop2));
    m_podr->setCurrentText(p.podr);
    m_prof->setCurrentText(p.prof);
}

// m_editedNumber supplies the number, which is the edited record on Change. Texts are trimmed, and
// numeric fields go through wholeNumber.
staj::WorkPeriod TF_Staj::typedPeriod() const {
    staj::WorkPeriod p;
    p.number = m_editedNumber;
    p.begin = m_begin->date();
    p.end = m_end->date();
    p.terrUsl = m_terr->text().trimmed();
    p.osobUsl = m_osob->currentText().trimmed();
    p.itsOsn = m_its->text().trimmed();
    p.itsDop1 = wholeNumber(m_itsMes);
    p.itsDop2 = wholeNumber(m_itsDays);
    p.itsDop3 = m_deti->currentText().trimmed();
    p.visOsn = m_visOsn->text().trimmed();
    p.visDop1 = wholeNumber(m_visHour);
    p.visDop2 = wholeNumber(m_visMin);
    p.kodSpis = m_kod->currentText().trimmed();
    p.podr = m_podr->currentText().trimmed();
    p.prof = m_prof->currentText().trimmed();
    return p;
}

bool TF_Staj::savePeriod() {
    // Nothing is written without an open panel, or when either date box's checkTyped check fails.
    // The panel and the typed values stay.
    if (m_editing == Editing::None || !m_begin->checkTyped() || !m_end->checkTyped())
        return false;
    const staj::WorkPeriod p = typedPeriod();
    // The missing-department message is only a notice. Saving goes on unless periodRefusal gives a
    // reason.
    if (staj::lacksDepartment(p))
        Dialogs::current().message(staj::kNoDepartment);
    // A refusal reason is shown, and focus returns to the start date with the edit kept.
    if (const auto why = staj::periodRefusal(p)) {
        Dialogs::current().message(*why);
        m_begin->setFocus();
        return false;
    }
    bool saved = false;
    if (m_editing == Editing::Adding)
        saved = m_dm.runUnit([&](UnitOfWork& unit) { staj::addPeriod(unit, m_scope, p); }, kAddFailed);
    else
        saved = m_dm.runUnit([&](UnitOfWork& unit) { staj::changePeriod(unit, m_scope, p); }, kChangeFailed);
    // A failed unit leaves the panel open with the fields as typed, so the clerk can try again or
    // cancel.
    if (!saved)
        return false;
    reload();
    closePanel();
    return true;
}

void TF_Staj::saveAndClose() {
    // A period changed in the open panel is saved first: closing never drops the clerk's edit. A
    // refused or failed save keeps the window, and the edit, open.
    if (m_panel->isVisible() && m_save->isEnabled() && !savePeriod())
        return;
    accept();
}

void TF_Staj::endLeft() {
    // The dates are compared only when both are valid. An empty or partly typed date is left to
    // savePeriod to judge.
    const QDate b = m_begin->date(), e = m_end->date();
    if (b.isValid() && e.isValid() && b > e) {
        Dialogs::current().message(staj::kStartAfterEnd);
        // Focus moves on a zero-delay timer, so it happens after the focus change in progress has
        // finished and is not overridden by it.
        QTimer::singleShot(0, m_begin, qOverload<>(&QWidget::setFocus));
    }
}

void TF_Staj::specialConditionsLeft() {
    // A non-empty code moves focus to the department box. An empty code clears both department and
    // profession.
    if (!m_osob->currentText().trimmed().isEmpty()) {
        QTimer::singleShot(0, m_podr, qOverload<>(&QWidget::setFocus));
        return;
    }
    m_podr->setCurrentText(QString());
    m_prof->setCurrentText(QString());
}

void TF_Staj::workingDaysLeft() {
    bool number = false;
    // Text that is not a number, including an empty field, leaves the service fields as they are.
    // A number replaces both fields with preferentialService's months and days.
    const int days = m_kolDays->text().trimmed().toInt(&number);
    if (!number)
        return;
    const staj::ServiceSpan span = staj::preferentialService(days);
    // setText does not emit textEdited, so this fill alone does not enable Save.
    m_itsMes->setText(QString::number(span.months));
    m_itsDays->setText(QString::number(span.days));
}

bool TF_Staj::eventFilter(QObject* watched, QEvent* event) {
    // While the panel shows, "*" is swallowed in every filtered field and so can never be typed
    // into a text.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == u"*" && m_panel->isVisible()) {
        askToSave();
        return true;
    }
    if (event->type() == QEvent::FocusOut && m_panel->isVisible()) {
        // The focus-out checks run only while the panel is visible. The event is still passed on,
        // so the field loses focus as usual.
        if (watched == m_end)
            endLeft();
        else if (watched == m_osob)
            specialConditionsLeft();
        else if (watched == m_kolDays)
            workingDaysLeft();
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Staj::askToSave() {
    // The click goes through savePeriod, so the same checks, messages and refusals apply.
    if (Dialogs::current().confirm(QStringLiteral("Сохранить?"), QStringLiteral("Внимание!")))
        m_save->click(); // nothing while no field has changed
}

void TF_Staj::keyPressEvent(QKeyEvent* event) {
    // This sees "*" only when the key reaches the dialog itself, from a widget that left it
    // unhandled.
    if (event->text() == u"*" && m_panel->isVisible()) {
        askToSave();
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes
}
